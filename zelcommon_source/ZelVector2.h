#pragma once

#include <cmath>

// Two floats: a texture coordinate or a point in a plane. The 2D companion of
// ZelVector3 with the same operations and the same fixed operation order.
struct ZelVector2
{
    float x = 0.0f;
    float y = 0.0f;

    ZelVector2() = default;
    ZelVector2(float fX, float fY) : x(fX), y(fY) {}

    // Two consecutive floats of a packed array (texture coordinates).
    static ZelVector2 Load(const float* p) { return ZelVector2(p[0], p[1]); }
    void Store(float* p) const
    {
        p[0] = x;
        p[1] = y;
    }
};

inline ZelVector2 operator+(const ZelVector2& a, const ZelVector2& b)
{
    return ZelVector2(a.x + b.x, a.y + b.y);
}

inline ZelVector2 operator-(const ZelVector2& a, const ZelVector2& b)
{
    return ZelVector2(a.x - b.x, a.y - b.y);
}

inline ZelVector2 operator*(const ZelVector2& a, float s)
{
    return ZelVector2(a.x * s, a.y * s);
}

inline ZelVector2 operator*(float s, const ZelVector2& a)
{
    return ZelVector2(s * a.x, s * a.y);
}

inline float Dot(const ZelVector2& a, const ZelVector2& b)
{
    return a.x * b.x + a.y * b.y;
}

inline float LengthSquared(const ZelVector2& a)
{
    return Dot(a, a);
}

inline float Length(const ZelVector2& a)
{
    return std::sqrt(Dot(a, a));
}

inline float DistanceSquared(const ZelVector2& a, const ZelVector2& b)
{
    return LengthSquared(a - b);
}

// a at t = 0, b at t = 1 (up to the rounding of b - a).
inline ZelVector2 Lerp(const ZelVector2& a, const ZelVector2& b, float t)
{
    return a + (b - a) * t;
}
