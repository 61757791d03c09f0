/*
 * Rotates row-major matrices in place about the Y or Z axis. Each rotation builds its matrix from
 * the cosine and sine of an angle in radians, and PreMultiply puts it on the left of the caller's
 * matrix. The rotation therefore mixes the rows of the matrix, and with row vectors it acts before
 * the transform already there.
 */
#include "Core/CoordSysBase.h"

#include <cmath>
#include <cstring>

namespace Verdaxion
{

namespace
{

// pMatrix = pRotation * pMatrix for n x n row-major matrices.
template <int N>
void PreMultiply(float* pMatrix, const float* pRotation)
{
    // The product needs its own buffer: each column of pMatrix is read again for every result row,
    // so writing in place would spoil later sums.
    float afResult[N * N];
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
        {
            float fSum = 0.0f;
            for (int k = 0; k < N; ++k)
                fSum += pRotation[i * N + k] * pMatrix[k * N + j];
            afResult[i * N + j] = fSum;
        }
    std::memcpy(pMatrix, afResult, sizeof(afResult));
}

} // namespace

void CCoordSysBase::RotateY3x3(float* pMatrix, float fAngle)
{
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    // At a quarter turn (c = 0, s = 1, up to rounding) row 0 becomes the negated old row 2, row 2
    // the old row 0, and row 1 stays.
    const float afRotation[9] = { c, 0.0f, -s,
                                  0.0f, 1.0f, 0.0f,
                                  s, 0.0f, c };
    PreMultiply<3>(pMatrix, afRotation);
}

void CCoordSysBase::RotateY4x4(float* pMatrix, float fAngle)
{
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    // The 3x3 rotation padded with identity, so the matrix's last row is left unchanged.
    const float afRotation[16] = { c, 0.0f, -s, 0.0f,
                                   0.0f, 1.0f, 0.0f, 0.0f,
                                   s, 0.0f, c, 0.0f,
                                   0.0f, 0.0f, 0.0f, 1.0f };
    PreMultiply<4>(pMatrix, afRotation);
}

void CCoordSysBase::RotateZ3x3(float* pMatrix, float fAngle)
{
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    // At a quarter turn row 0 becomes the old row 1 and row 1 the negated old row 0; row 2 stays.
    const float afRotation[9] = { c, s, 0.0f,
                                  -s, c, 0.0f,
                                  0.0f, 0.0f, 1.0f };
    PreMultiply<3>(pMatrix, afRotation);
}

void CCoordSysBase::RotateZ4x4(float* pMatrix, float fAngle)
{
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    const float afRotation[16] = { c, s, 0.0f, 0.0f,
                                   -s, c, 0.0f, 0.0f,
                                   0.0f, 0.0f, 1.0f, 0.0f,
                                   0.0f, 0.0f, 0.0f, 1.0f };
    PreMultiply<4>(pMatrix, afRotation);
}

} // namespace Verdaxion
