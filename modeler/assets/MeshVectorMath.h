#pragma once

#include "ZelVector3.h"

#include <cmath>

// TO BE REPLACED: the vector arithmetic the mesh code needs, until ZelVector3
// carries its own operators. Names, meanings and the order of float
// operations are those of ZelVector3's arithmetic, so when it lands this
// header and the "using namespace MeshVectorMath;" lines go and nothing else
// changes (the two sets would be ambiguous side by side, so the switch cannot
// be missed).
namespace MeshVectorMath
{
inline ZelVector3 operator+(const ZelVector3& a, const ZelVector3& b)
{
    return ZelVector3(a.x + b.x, a.y + b.y, a.z + b.z);
}

inline ZelVector3 operator-(const ZelVector3& a, const ZelVector3& b)
{
    return ZelVector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

inline ZelVector3 operator-(const ZelVector3& a)
{
    return ZelVector3(-a.x, -a.y, -a.z);
}

inline ZelVector3 operator*(const ZelVector3& a, float s)
{
    return ZelVector3(a.x * s, a.y * s, a.z * s);
}

inline ZelVector3 operator/(const ZelVector3& a, float s)
{
    return ZelVector3(a.x / s, a.y / s, a.z / s);
}

inline float Dot(const ZelVector3& a, const ZelVector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Right-handed: Cross(x axis, y axis) is the z axis.
inline ZelVector3 Cross(const ZelVector3& a, const ZelVector3& b)
{
    return ZelVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline float LengthSquared(const ZelVector3& a)
{
    return Dot(a, a);
}

inline float Length(const ZelVector3& a)
{
    return std::sqrt(Dot(a, a));
}

// Unit length; a vector whose length is zero stays zero.
inline ZelVector3 Normalised(const ZelVector3& a)
{
    const float fLength = Length(a);
    if (fLength == 0.0f)
        return ZelVector3();
    return a / fLength;
}

// Angle between two directions in degrees: 0 when either is zero or the
// cosine rounds to 1 or above, 180 when it rounds to -1 or below.
inline float AngleDegrees(const ZelVector3& a, const ZelVector3& b)
{
    const float fLengths = Length(a) * Length(b);
    if (fLengths == 0.0f)
        return 0.0f;
    const float fCos = Dot(a, b) / fLengths;
    if (fCos >= 1.0f)
        return 0.0f;
    if (fCos <= -1.0f)
        return 180.0f;
    return std::acos(fCos) * 57.295776f;
}
} // namespace MeshVectorMath
