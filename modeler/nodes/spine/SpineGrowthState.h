#pragma once

#include "ZelVector3.h"

#include <cstdint>

// Where a spine node stands in the growth animation: set when its start is
// resolved and by the skeleton growth, read by the meshing and by the
// children it places.
struct SpineGrowthState
{
    int32_t m_nGrowthAge = 0;
    float m_fGrowthRadiusFactor = 1.0f;
    float m_fGrowthRadius = 0.0f;
    ZelVector3 m_vGrowthOffset;
    float m_fGrowthFactor = 0.0f;
};
