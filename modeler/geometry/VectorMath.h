#pragma once

// Small inline helpers on three-float vectors stored as plain arrays, the form
// node-skin positions, normals and plane caches take.
namespace VectorMath
{
inline void Sub(const float* a, const float* b, float* pOut)
{
    pOut[0] = a[0] - b[0];
    pOut[1] = a[1] - b[1];
    pOut[2] = a[2] - b[2];
}

inline float Dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline void Cross(const float* a, const float* b, float* pOut)
{
    const float x = a[1] * b[2] - a[2] * b[1];
    const float y = a[2] * b[0] - a[0] * b[2];
    const float z = a[0] * b[1] - a[1] * b[0];
    pOut[0] = x;
    pOut[1] = y;
    pOut[2] = z;
}

inline float LengthSquared(const float* a)
{
    return Dot(a, a);
}

inline float DistanceSquared(const float* a, const float* b)
{
    const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return Dot(d, d);
}

// Weighted sum w0 a + w1 b + w2 c of n consecutive floats.
inline void Blend(const float* a, const float* b, const float* c, float w0, float w1, float w2, int n, float* pOut)
{
    for (int k = 0; k < n; ++k)
        pOut[k] = w0 * a[k] + w1 * b[k] + w2 * c[k];
}
} // namespace VectorMath
