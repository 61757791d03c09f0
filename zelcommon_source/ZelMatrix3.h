#pragma once

#include "ZelVector3.h"

// Single-precision 3x3 matrix in OpenGL order: row r, column c is element
// c * 3 + r. Callers initialise it (SetIdentity or three axis vectors).
// Rotations post-multiply (this = this * R); angles are in degrees.
class ZelMatrix3
{
public:
    float m_af[9] = {};

    float& operator[](int i) { return m_af[i]; }
    float operator[](int i) const { return m_af[i]; }
    float& At(int nRow, int nCol) { return m_af[nCol * 3 + nRow]; }
    float At(int nRow, int nCol) const { return m_af[nCol * 3 + nRow]; }
    // Column n: a frame's axis n (elements 3n .. 3n + 2).
    ZelVector3 Column(int n) const { return ZelVector3::Load(m_af + 3 * n); }
    void SetColumn(int n, const ZelVector3& v) { v.Store(m_af + 3 * n); }

    void SetIdentity();

    void RotateAxis(const ZelVector3& axis, float fAngleDegrees);
    void RotateX(float fAngleDegrees);
    void RotateY(float fAngleDegrees);
    void RotateZ(float fAngleDegrees);
    void Orthonormalize();
    bool Invert();
};

// M p: p's coordinates applied to the columns (a frame's axes).
inline ZelVector3 operator*(const ZelMatrix3& m, const ZelVector3& p)
{
    return p.x * ZelVector3::Load(m.m_af) + p.y * ZelVector3::Load(m.m_af + 3) + p.z * ZelVector3::Load(m.m_af + 6);
}
