#pragma once

#include "ZelVector3.h"

// How far a growing spine has grown at this compute and how fast it moves.
struct SpineGrowthInput
{
    float m_fFraction = 1.0f; // of the part's length; 1 or more: fully grown
    float m_fSpeed = 0.0f;    // the growth speed scale
    float m_fSlope = 1.0f;    // of the speed curve at the fraction
    float m_fRate = 0.0f;     // the model's branch growth rate
    ZelVector3 m_vOffset;     // every sample's velocity moves by this
};
