#pragma once

#include "tree/CompilerWindCurve.h"

// The wind parameters of one branch level.
struct SCompilerWindBranchLevel
{
    float m_afDistance[kCompilerWindCurvePoints] = {};
    float m_afDirectionAdherence[kCompilerWindCurvePoints] = {};
    float m_afWhip[kCompilerWindCurvePoints] = {};
    float m_fTurbulence = 0.0f;
    float m_fTwitch = 0.0f;
    float m_fTwitchFrequencyScale = 0.0f;
};
