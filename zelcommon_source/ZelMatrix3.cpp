/*
 * Rotates, orthonormalises and inverts a 3x3 matrix in place. Rotations about the matrix's own x,
 * y and z axes share one helper that mixes just two columns, while a rotation about a free axis
 * builds a full matrix and multiplies by it. Orthonormalising and inverting are handed to shared
 * routines.
 */
#include "ZelMatrix3.h"

#include "ZelLu.h"
#include "ZelMatrix4.h"

#include <cmath>

namespace
{
// Replaces columns a and b by c * a + s * b and -s * a + c * b: the product
// with an elementary rotation in the plane of those two axes.
void RotatePlane(float* m, int a, int b, float fAngleDegrees)
{
    const float fRadians = fAngleDegrees * ZelMatrix4::DEG_TO_RAD;
    const float s = std::sin(fRadians);
    const float c = std::cos(fRadians);
    for (int r = 0; r < 3; ++r)
    {
        // Both old values are read before either is overwritten, because each new one needs both.
        const float fA = m[a * 3 + r];
        const float fB = m[b * 3 + r];
        m[a * 3 + r] = c * fA + s * fB;
        m[b * 3 + r] = -s * fA + c * fB;
    }
}
}

void ZelMatrix3::SetIdentity()
{
    for (int i = 0; i < 9; ++i)
        m_af[i] = (i % 4 == 0) ? 1.0f : 0.0f;
}

// The axis must have unit length, as it is used as given: (0, 0, 2) at 90 degrees would make r[8]
// 4 and stretch the third column.
void ZelMatrix3::RotateAxis(const ZelVector3& axis, float fAngleDegrees)
{
    const float fRadians = fAngleDegrees * ZelMatrix4::DEG_TO_RAD;
    const float s = std::sin(fRadians);
    const float c = std::cos(fRadians);
    const float t = 1.0f - c;
    const float x = axis.x;
    const float y = axis.y;
    const float z = axis.z;

    float r[9];  // R in the same storage order
    r[0] = x * x * t + c;
    r[1] = x * y * t + z * s;
    r[2] = x * z * t - y * s;
    r[3] = x * y * t - z * s;
    r[4] = y * y * t + c;
    r[5] = y * z * t + x * s;
    r[6] = x * z * t + y * s;
    r[7] = y * z * t - x * s;
    r[8] = z * z * t + c;

    // A result column can draw on all three old columns, so m_af must stay intact until the whole
    // product is formed.
    float aResult[9];
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            aResult[col * 3 + row] = At(row, 0) * r[col * 3 + 0] + At(row, 1) * r[col * 3 + 1] + At(row, 2) * r[col * 3 + 2];
    for (int i = 0; i < 9; ++i)
        m_af[i] = aResult[i];
}

void ZelMatrix3::RotateX(float fAngleDegrees)
{
    RotatePlane(m_af, 1, 2, fAngleDegrees);
}

// The pair is (2, 0), not (0, 2): swapping the two would turn the other way.
void ZelMatrix3::RotateY(float fAngleDegrees)
{
    RotatePlane(m_af, 2, 0, fAngleDegrees);
}

void ZelMatrix3::RotateZ(float fAngleDegrees)
{
    RotatePlane(m_af, 0, 1, fAngleDegrees);
}

void ZelMatrix3::Orthonormalize()
{
    ZelVector3 a = ZelVector3::Load(m_af);
    ZelVector3 b = ZelVector3::Load(m_af + 3);
    ZelVector3 c = ZelVector3::Load(m_af + 6);
    Orthonormalise(a, b, c);
    a.Store(m_af);
    b.Store(m_af + 3);
    c.Store(m_af + 6);
}

bool ZelMatrix3::Invert()
{
    return LuInvert(m_af, 3);
}
