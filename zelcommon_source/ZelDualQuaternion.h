#pragma once

#include "ZelVector3d.h"

class ZelAffineMatrix;

// A rigid transform as a dual quaternion of doubles: the real part is the
// rotation, the dual part half the translation times the rotation.
// Quaternions are stored (x, y, z, w).
class ZelDualQuaternion
{
public:
    ZelDualQuaternion(); // all zero: the start of a weighted sum
    // The rotation and translation of an affine matrix (scaling dropped).
    explicit ZelDualQuaternion(const ZelAffineMatrix& m);

    ZelDualQuaternion operator*(double d) const;
    ZelDualQuaternion& operator+=(const ZelDualQuaternion& b);
    ZelDualQuaternion& operator-=(const ZelDualQuaternion& b);
    // Dot product of the real parts.
    double RealDot(const ZelDualQuaternion& b) const;
    // Divides both parts by the real part's length; false (unchanged) when
    // that length is zero.
    bool Normalize();
    // The point rotated and then translated by a normalised dual quaternion.
    ZelVector3d Deform(const ZelVector3d& p) const;

    const double* Real() const { return m_adReal; }
    const double* Dual() const { return m_adDual; }

private:
    double m_adReal[4];
    double m_adDual[4];
};
