/*
 * Builds, combines and takes apart 4x4 transforms in double precision, converting from and to the
 * float ZelMatrix4 at either end. The factories and operators start from an identity result and
 * overwrite what they need, so untouched elements keep their identity values. Inverse and MultT
 * read just the upper three rows and take the bottom row as 0, 0, 0, 1, while the products and the
 * sum work on the full 16 elements. RotationQuaternion recovers what Rotation builds, after
 * dividing out the scale.
 */
#include "ZelAffineMatrix.h"

#include "ZelMatrix4.h"

#include <cmath>

ZelAffineMatrix::ZelAffineMatrix()
{
    // Elements 0, 5, 10 and 15 form the diagonal.
    for (int i = 0; i < 16; ++i)
        m_ad[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

ZelAffineMatrix::ZelAffineMatrix(const ZelMatrix4& m)
{
    for (int i = 0; i < 16; ++i)
        m_ad[i] = static_cast<double>(m[i]);
}

ZelAffineMatrix ZelAffineMatrix::Translation(double dX, double dY, double dZ)
{
    ZelAffineMatrix m;
    m.m_ad[12] = dX;
    m.m_ad[13] = dY;
    m.m_ad[14] = dZ;
    return m;
}

ZelAffineMatrix ZelAffineMatrix::Scaling(double dX, double dY, double dZ)
{
    ZelAffineMatrix m;
    m.m_ad[0] = dX;
    m.m_ad[5] = dY;
    m.m_ad[10] = dZ;
    return m;
}

ZelAffineMatrix ZelAffineMatrix::Rotation(double x, double y, double z, double w)
{
    ZelAffineMatrix m;
    // The signs suit column vectors: a quarter turn about z, (0, 0, s, s) with s = sqrt(0.5),
    // gives At(1, 0) = 1 and At(0, 1) = -1, so the x axis turns onto y. The length is not checked,
    // and a quaternion that is not unit does not give a pure rotation.
    m.At(0, 0) = 1.0 - 2.0 * (y * y + z * z);
    m.At(0, 1) = 2.0 * (x * y - z * w);
    m.At(0, 2) = 2.0 * (x * z + y * w);
    m.At(1, 0) = 2.0 * (x * y + z * w);
    m.At(1, 1) = 1.0 - 2.0 * (x * x + z * z);
    m.At(1, 2) = 2.0 * (y * z - x * w);
    m.At(2, 0) = 2.0 * (x * z - y * w);
    m.At(2, 1) = 2.0 * (y * z + x * w);
    m.At(2, 2) = 1.0 - 2.0 * (x * x + y * y);
    return m;
}

ZelAffineMatrix ZelAffineMatrix::operator*(const ZelAffineMatrix& b) const
{
    ZelAffineMatrix out;
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 4; ++r)
        {
            double d = 0.0;
            for (int k = 0; k < 4; ++k)
                d += At(r, k) * b.At(k, c);
            out.At(r, c) = d;
        }
    }
    return out;
}

ZelAffineMatrix ZelAffineMatrix::operator+(const ZelAffineMatrix& b) const
{
    ZelAffineMatrix out;
    for (int i = 0; i < 16; ++i)
        out.m_ad[i] = m_ad[i] + b.m_ad[i];
    return out;
}

ZelAffineMatrix ZelAffineMatrix::operator*(double d) const
{
    ZelAffineMatrix out;
    for (int i = 0; i < 16; ++i)
        out.m_ad[i] = m_ad[i] * d;
    return out;
}

ZelAffineMatrix ZelAffineMatrix::Inverse() const
{
    // Cofactors of the upper 3x3.
    const double a = At(0, 0), b = At(0, 1), c = At(0, 2);
    const double d = At(1, 0), e = At(1, 1), f = At(1, 2);
    const double g = At(2, 0), h = At(2, 1), i = At(2, 2);
    const double c00 = e * i - f * h, c01 = -(d * i - f * g), c02 = d * h - e * g;
    const double dDet = a * c00 + b * c01 + c * c02;
    ZelAffineMatrix out;
    // The result is still the identity here, which is what a zero, infinite or NaN determinant
    // returns.
    if (dDet == 0.0 || !std::isfinite(dDet))
        return out;
    const double dInv = 1.0 / dDet;
    out.At(0, 0) = c00 * dInv;
    out.At(0, 1) = (c * h - b * i) * dInv;
    out.At(0, 2) = (b * f - c * e) * dInv;
    out.At(1, 0) = c01 * dInv;
    out.At(1, 1) = (a * i - c * g) * dInv;
    out.At(1, 2) = (c * d - a * f) * dInv;
    out.At(2, 0) = c02 * dInv;
    out.At(2, 1) = (b * g - a * h) * dInv;
    out.At(2, 2) = (a * e - b * d) * dInv;
    // Undoing p -> A * p + t needs -(inverse of A) * t, so the 3x3 part must be finished first. A
    // scaling by 2 with a translation of 6 in x inverts to 0.5 and -3.
    for (int r = 0; r < 3; ++r)
        out.At(r, 3) = -(out.At(r, 0) * m_ad[12] + out.At(r, 1) * m_ad[13] + out.At(r, 2) * m_ad[14]);
    return out;
}

ZelVector3d ZelAffineMatrix::MultT(const ZelVector3d& p) const
{
    return ZelVector3d(m_ad[0] * p.x + m_ad[4] * p.y + m_ad[8] * p.z + m_ad[12],
                       m_ad[1] * p.x + m_ad[5] * p.y + m_ad[9] * p.z + m_ad[13],
                       m_ad[2] * p.x + m_ad[6] * p.y + m_ad[10] * p.z + m_ad[14]);
}

void ZelAffineMatrix::RotationQuaternion(double adOut[4]) const
{
    double r[3][3];
    for (int col = 0; col < 3; ++col)
    {
        const double dLength =
            std::sqrt(At(0, col) * At(0, col) + At(1, col) * At(1, col) + At(2, col) * At(2, col));
        // A column of zero length has no direction, so the matching identity column stands in and
        // the division by 0 is avoided.
        for (int row = 0; row < 3; ++row)
            r[row][col] = dLength > 0.0 ? At(row, col) / dLength : (row == col ? 1.0 : 0.0);
    }
    const double dTrace = r[0][0] + r[1][1] + r[2][2];
    double x, y, z, w;
    // Each branch divides by s, four times the component it derives from the diagonal, so the
    // choice keeps s well away from 0. The identity has trace 3, giving s = 4 and w = 1; a half
    // turn about x has trace -1 and takes the next branch with s = 4, x = 1 and w = 0.
    if (dTrace > 0.0)
    {
        const double s = 2.0 * std::sqrt(dTrace + 1.0);
        w = 0.25 * s;
        x = (r[2][1] - r[1][2]) / s;
        y = (r[0][2] - r[2][0]) / s;
        z = (r[1][0] - r[0][1]) / s;
    }
    else if (r[0][0] > r[1][1] && r[0][0] > r[2][2])
    {
        const double s = 2.0 * std::sqrt(1.0 + r[0][0] - r[1][1] - r[2][2]);
        w = (r[2][1] - r[1][2]) / s;
        x = 0.25 * s;
        y = (r[0][1] + r[1][0]) / s;
        z = (r[0][2] + r[2][0]) / s;
    }
    else if (r[1][1] > r[2][2])
    {
        const double s = 2.0 * std::sqrt(1.0 + r[1][1] - r[0][0] - r[2][2]);
        w = (r[0][2] - r[2][0]) / s;
        x = (r[0][1] + r[1][0]) / s;
        y = 0.25 * s;
        z = (r[1][2] + r[2][1]) / s;
    }
    else
    {
        const double s = 2.0 * std::sqrt(1.0 + r[2][2] - r[0][0] - r[1][1]);
        w = (r[1][0] - r[0][1]) / s;
        x = (r[0][2] + r[2][0]) / s;
        y = (r[1][2] + r[2][1]) / s;
        z = 0.25 * s;
    }
    // Unit columns need not be perpendicular, as under shear, so the result is normalised again.
    // The negated test below also catches NaN and then answers with the identity rotation.
    const double dLength = std::sqrt(x * x + y * y + z * z + w * w);
    if (!(dLength > 0.0) || !std::isfinite(dLength))
    {
        adOut[0] = adOut[1] = adOut[2] = 0.0;
        adOut[3] = 1.0;
        return;
    }
    adOut[0] = x / dLength;
    adOut[1] = y / dLength;
    adOut[2] = z / dLength;
    adOut[3] = w / dLength;
}

ZelMatrix4 ZelAffineMatrix::ToFloat() const
{
    ZelMatrix4 out;
    for (int i = 0; i < 16; ++i)
        out[i] = static_cast<float>(m_ad[i]);
    return out;
}
