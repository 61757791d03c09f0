#pragma once

#include <cmath>

// Three floats: a point or a direction. The arithmetic below is the one
// vector vocabulary of the framework and the modeler; it is inline because
// skin, octree and fitting loops call it per vertex. Each operation keeps a
// fixed order of float operations (x, y, z in turn, sums left to right), so
// results do not depend on where it is called from.
struct ZelVector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    ZelVector3() = default;
    ZelVector3(float fX, float fY, float fZ) : x(fX), y(fY), z(fZ) {}

    // Three consecutive floats of a packed array (vertex positions, normals,
    // plane caches).
    static ZelVector3 Load(const float* p) { return ZelVector3(p[0], p[1], p[2]); }
    void Store(float* p) const
    {
        p[0] = x;
        p[1] = y;
        p[2] = z;
    }

    ZelVector3& operator+=(const ZelVector3& b)
    {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    ZelVector3& operator-=(const ZelVector3& b)
    {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    ZelVector3& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
};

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

inline ZelVector3 operator*(float s, const ZelVector3& a)
{
    return ZelVector3(s * a.x, s * a.y, s * a.z);
}

// Component-wise division (not a multiplication by 1 / s, which rounds
// differently).
inline ZelVector3 operator/(const ZelVector3& a, float s)
{
    return ZelVector3(a.x / s, a.y / s, a.z / s);
}

inline bool operator==(const ZelVector3& a, const ZelVector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline bool operator!=(const ZelVector3& a, const ZelVector3& b)
{
    return !(a == b);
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

inline float DistanceSquared(const ZelVector3& a, const ZelVector3& b)
{
    return LengthSquared(a - b);
}

inline float Distance(const ZelVector3& a, const ZelVector3& b)
{
    return Length(a - b);
}

// Unit length. A vector without a direction (zero, or so short that its
// length rounds to zero) gives the zero vector: callers building frames and
// leaf cards rely on that instead of getting NaN.
inline ZelVector3 Normalised(const ZelVector3& a)
{
    const float fLength = Length(a);
    if (fLength == 0.0f)
        return ZelVector3();
    return a / fLength;
}

// a at t = 0, b at t = 1 (up to the rounding of b - a).
inline ZelVector3 Lerp(const ZelVector3& a, const ZelVector3& b, float t)
{
    return a + (b - a) * t;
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

// Modified Gram-Schmidt: a is normalised, b made perpendicular to a and
// normalised, c made perpendicular to both and normalised. A vector left
// without a direction becomes zero. Shared by the 3x3 and 4x4 matrices.
inline void Orthonormalise(ZelVector3& a, ZelVector3& b, ZelVector3& c)
{
    a = Normalised(a);
    b -= a * Dot(b, a);
    b = Normalised(b);
    c -= a * Dot(c, a);
    c -= b * Dot(c, b);
    c = Normalised(c);
}
