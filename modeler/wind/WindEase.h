#pragma once

#include <cmath>

// The logistic step the wind eases its transitions and gusts with:
// e(0) = 0.00247, e(0.5) = 0.5, e(1) = 0.99753, not clamped to 0 and 1.
inline float WindEase(float x)
{
    return 1.0f / (1.0f + std::exp(-(12.0f * x - 6.0f)));
}

// The step blended with the straight line: k = 0 is the pure step, k = 0.5
// half line, half step.
inline float WindBlendEase(float x, float k)
{
    const float e = WindEase(x);
    return (x - e) * k + e;
}
