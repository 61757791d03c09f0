#pragma once

#include "wind/WindFrameValues.h"

// The wind's shader constants of one frame: the wind time register
// (t, cos t + 1, sin t + 1, 1 while the wind switch is on) and the wind
// simulation's output record that follows it.
struct WindShaderConstants
{
    float m_afTime[4] = {0.0f, 2.0f, 1.0f, 0.0f};
    WindFrameValues m_sFrame;
};
