#pragma once

#include "tree/CompilerWindCurve.h"

// The wind parameters of one leaf wind group.
struct SCompilerWindLeafGroup
{
    float m_afRippleDistance[kCompilerWindCurvePoints] = {};
    float m_afTumbleFlip[kCompilerWindCurvePoints] = {};
    float m_afTumbleTwist[kCompilerWindCurvePoints] = {};
    float m_afTumbleDirectionAdherence[kCompilerWindCurvePoints] = {};
    float m_afTwitchThrow[kCompilerWindCurvePoints] = {};
    float m_fTwitchSharpness = 0.0f;
    float m_fRollMaxScale = 0.0f;
    float m_fRollMinScale = 0.0f;
    float m_fRollSpeed = 0.0f;
    float m_fRollSeparation = 0.0f;
    float m_fLeewardScalar = 0.0f;
};
