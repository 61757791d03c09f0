#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

#include <cmath>

// Every axis r of the frame becomes r R for the rotation about the unit
// model-space axis k: each axis turns about k by the angle.
inline void RotateFrameInModelSpace(ZelMatrix3& frame, const ZelVector3& k, float fAngleDegrees)
{
    const float fRadians = fAngleDegrees * 0.017453292f;
    const float c = std::cos(fRadians);
    const float s = std::sin(fRadians);
    const float t = 1.0f - c;
    const float r[3][3] = {{k.x * k.x * t + c, k.x * k.y * t + k.z * s, k.x * k.z * t - k.y * s},
                           {k.x * k.y * t - k.z * s, k.y * k.y * t + c, k.y * k.z * t + k.x * s},
                           {k.x * k.z * t + k.y * s, k.y * k.z * t - k.x * s, k.z * k.z * t + c}};
    for (int nAxis = 0; nAxis < 3; ++nAxis)
    {
        float* p = frame.m_af + 3 * nAxis;
        const float a[3] = {p[0], p[1], p[2]};
        for (int j = 0; j < 3; ++j)
            p[j] = a[0] * r[0][j] + a[1] * r[1][j] + a[2] * r[2][j];
    }
}
