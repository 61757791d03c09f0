#pragma once

#include "ZelVector3d.h"

class ZelMatrix4;

// A 4x4 matrix of doubles for affine transforms of imported scenes (bind
// poses, cluster transforms), column-major like ZelMatrix4: element (row,
// column) at column * 4 + row, translation in elements 12 to 14. Products
// read right to left: (a * b) applied to p is a applied to (b applied to p).
class ZelAffineMatrix
{
public:
    ZelAffineMatrix(); // identity
    explicit ZelAffineMatrix(const ZelMatrix4& m);

    static ZelAffineMatrix Translation(double dX, double dY, double dZ);
    static ZelAffineMatrix Scaling(double dX, double dY, double dZ);
    // The rotation of the unit quaternion (x, y, z, w).
    static ZelAffineMatrix Rotation(double dX, double dY, double dZ, double dW);

    double& operator[](int i) { return m_ad[i]; }
    double operator[](int i) const { return m_ad[i]; }
    double& At(int nRow, int nCol) { return m_ad[nCol * 4 + nRow]; }
    double At(int nRow, int nCol) const { return m_ad[nCol * 4 + nRow]; }

    ZelAffineMatrix operator*(const ZelAffineMatrix& b) const;
    // Element by element.
    ZelAffineMatrix operator+(const ZelAffineMatrix& b) const;
    // All 16 elements times d.
    ZelAffineMatrix operator*(double d) const;

    // The inverse of the affine part (upper 3x3 and translation); the
    // identity for a singular matrix.
    ZelAffineMatrix Inverse() const;
    // The point (x, y, z, 1) through the upper three rows.
    ZelVector3d MultT(const ZelVector3d& p) const;
    // The rotation as a unit quaternion (x, y, z, w), taken from the upper
    // 3x3 with each column made unit length (scaling removed).
    void RotationQuaternion(double adOut[4]) const;
    ZelVector3d GetTranslation() const { return ZelVector3d(m_ad[12], m_ad[13], m_ad[14]); }
    ZelMatrix4 ToFloat() const;

private:
    double m_ad[16];
};
