#pragma once

#include "ZelVector3.h"

#include <cmath>

// Degrees between two directions: 0 when either has no length. The cosine
// goes through acos in double precision, as the leaf's turns have always
// measured it.
inline float DegreesBetween(const ZelVector3& a, const ZelVector3& b)
{
    constexpr double kDegreesPerRadian = 57.29577951308232;
    const float fLengths = Length(a) * Length(b);
    if (fLengths == 0.0f)
        return 0.0f;
    const float c = Dot(a, b) / fLengths;
    if (c >= 1.0f)
        return 0.0f;
    if (c <= -1.0f)
        return 180.0f;
    return static_cast<float>(std::acos(static_cast<double>(c)) * kDegreesPerRadian);
}
