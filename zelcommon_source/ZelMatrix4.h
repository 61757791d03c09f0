#pragma once

#include "ZelAxisAngle.h"
#include "ZelQuaternion.h"
#include "ZelVector3.h"

// Single-precision 4x4 matrix in OpenGL order: row r, column c is element
// c * 4 + r, the translation is in elements 12-14, points are column vectors.
// Every in-place operation post-multiplies (this = this * X) like the GL
// matrix stack. Angles are in degrees.
class ZelMatrix4
{
public:
    static constexpr float DEG_TO_RAD = 0.017453292f;
    static constexpr float RAD_TO_DEG = 57.295776f;

    float m_af[16];
    // Set: the bottom row is general and products with this matrix on the
    // left use all sixteen terms. Clear: the matrix is affine.
    bool m_bProjective = false;

    ZelMatrix4();

    float& operator[](int i) { return m_af[i]; }
    float operator[](int i) const { return m_af[i]; }
    float& At(int nRow, int nCol) { return m_af[nCol * 4 + nRow]; }
    float At(int nRow, int nCol) const { return m_af[nCol * 4 + nRow]; }
    const float* Data() const { return m_af; }

    void SetIdentity();

    // out = this * b; this and b are unchanged (out may be either of them).
    ZelMatrix4& Multiply(ZelMatrix4& out, const ZelMatrix4& b) const;

    void RotateAxis(const ZelVector3& axis, float fAngleDegrees);
    void RotateAxisAngle(const ZelAxisAngle& axisAngle);
    void Orthonormalize();
    void LookAt(const ZelVector3& viewpoint, const ZelVector3& target, const ZelVector3& up);
    void ToQuaternion(ZelQuaternion& out) const;
    // The rotation of a unit quaternion with no translation (the matrix is
    // reset first).
    void FromQuaternion(const ZelQuaternion& q);
    void ToAxisAngle(ZelAxisAngle& out) const;
    bool Invert();

    // The affine image of a point: the upper 3x4 part times (p, 1).
    ZelVector3 TransformPoint(const ZelVector3& p) const
    {
        return p.x * ZelVector3::Load(m_af) + p.y * ZelVector3::Load(m_af + 4) + p.z * ZelVector3::Load(m_af + 8) +
               ZelVector3::Load(m_af + 12);
    }
};
