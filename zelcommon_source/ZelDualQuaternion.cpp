/*
 * Holds a rigid transform as two quaternions so that several transforms can be blended by weighted
 * sums. The usual path is to build one from each matrix, scale and add them into a zero value,
 * call Normalize, then Deform points. Deform relies on a real part of length one, so Normalize
 * must come first after any blending.
 */
#include "ZelDualQuaternion.h"

#include "ZelAffineMatrix.h"

#include <cmath>

namespace
{
// Quaternion product a * b, (x, y, z, w).
void Product(const double a[4], const double b[4], double out[4])
{
    // Computed into locals first, so out may be the same array as a or b.
    const double x = a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1];
    const double y = a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0];
    const double z = a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3];
    const double w = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}
} // namespace

ZelDualQuaternion::ZelDualQuaternion()
{
    for (int i = 0; i < 4; ++i)
        m_adReal[i] = m_adDual[i] = 0.0;
}

ZelDualQuaternion::ZelDualQuaternion(const ZelAffineMatrix& m)
{
    m.RotationQuaternion(m_adReal);
    const ZelVector3d t = m.GetTranslation();
    const double adTranslation[4] = {t.x, t.y, t.z, 0.0};
    // Dual is half of t * real. With no rotation and translation (2, 0, 0), the product is (2, 0,
    // 0, 0) and the dual part (1, 0, 0, 0).
    Product(adTranslation, m_adReal, m_adDual);
    for (double& d : m_adDual)
        d *= 0.5;
}

ZelDualQuaternion ZelDualQuaternion::operator*(double d) const
{
    ZelDualQuaternion out;
    for (int i = 0; i < 4; ++i)
    {
        out.m_adReal[i] = m_adReal[i] * d;
        out.m_adDual[i] = m_adDual[i] * d;
    }
    return out;
}

ZelDualQuaternion& ZelDualQuaternion::operator+=(const ZelDualQuaternion& b)
{
    for (int i = 0; i < 4; ++i)
    {
        m_adReal[i] += b.m_adReal[i];
        m_adDual[i] += b.m_adDual[i];
    }
    return *this;
}

ZelDualQuaternion& ZelDualQuaternion::operator-=(const ZelDualQuaternion& b)
{
    for (int i = 0; i < 4; ++i)
    {
        m_adReal[i] -= b.m_adReal[i];
        m_adDual[i] -= b.m_adDual[i];
    }
    return *this;
}

double ZelDualQuaternion::RealDot(const ZelDualQuaternion& b) const
{
    // q and -q are the same rotation, so a negative result means that subtracting b blends the
    // nearer of its two forms.
    return m_adReal[0] * b.m_adReal[0] + m_adReal[1] * b.m_adReal[1] + m_adReal[2] * b.m_adReal[2] +
           m_adReal[3] * b.m_adReal[3];
}

bool ZelDualQuaternion::Normalize()
{
    const double dLength = std::sqrt(RealDot(*this));
    // Written as a negated comparison so that NaN fails too; an infinite length is refused as
    // well, and both parts stay unchanged.
    if (!(dLength > 0.0) || !std::isfinite(dLength))
        return false;
    for (int i = 0; i < 4; ++i)
    {
        // Both parts shrink by the same factor, which restores the translation: real (0, 0, 0, 2)
        // and dual (2, 0, 0, 0) become (0, 0, 0, 1) and (1, 0, 0, 0), a shift of 2 along x.
        m_adReal[i] /= dLength;
        m_adDual[i] /= dLength;
    }
    return true;
}

ZelVector3d ZelDualQuaternion::Deform(const ZelVector3d& p) const
{
    // Rotation: p + 2w (q x p) + 2 q x (q x p).
    const double qx = m_adReal[0], qy = m_adReal[1], qz = m_adReal[2], qw = m_adReal[3];
    const double cx = qy * p.z - qz * p.y, cy = qz * p.x - qx * p.z, cz = qx * p.y - qy * p.x;
    const double ccx = qy * cz - qz * cy, ccy = qz * cx - qx * cz, ccz = qx * cy - qy * cx;
    const ZelVector3d rotated(p.x + 2.0 * (qw * cx + ccx), p.y + 2.0 * (qw * cy + ccy),
                              p.z + 2.0 * (qw * cz + ccz));
    // Translation: 2 dual conj(real).
    const double adConjugate[4] = {-qx, -qy, -qz, qw};
    double adTranslation[4];
    Product(m_adDual, adConjugate, adTranslation);
    // The w term is ignored; a blended sum can leave it non-zero, but it has no part in the shift.
    return rotated + ZelVector3d(2.0 * adTranslation[0], 2.0 * adTranslation[1], 2.0 * adTranslation[2]);
}
