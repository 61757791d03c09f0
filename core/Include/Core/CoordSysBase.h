#pragma once

namespace Verdaxion
{

// Three floats, the vector form of the coordinate-system conversions.
struct SVec3
{
    float x;
    float y;
    float z;
};

// A coordinate convention and its relation to the library's internal one
// (right-handed, Z up: X right, Y forward out of the scene, Z up).
//
// Rotations take radians and replace the row-major matrix M by R * M.
class CCoordSysBase
{
public:
    virtual                 ~CCoordSysBase() {}

    virtual bool            IsLeftHanded() const = 0;
    virtual bool            IsYAxisUp() const = 0;

    // A vector of this convention in the internal one, and back.
    virtual SVec3           ConvertToInternal(float x, float y, float z) const = 0;
    virtual SVec3           ConvertFromInternal(float x, float y, float z) const = 0;

    // Axes of this convention: three floats each.
    virtual const float*    OutAxis() const = 0;
    virtual const float*    RightAxis() const = 0;
    virtual const float*    UpAxis() const = 0;

    // Parts of a vector of this convention along its axes.
    virtual float           OutComponent(float x, float y, float z) const = 0;
    virtual float           RightComponent(float x, float y, float z) const = 0;
    virtual float           UpComponent(float x, float y, float z) const = 0;

    virtual void            RotateAboutUp4x4(float* pMatrix, float fAngle) const = 0;
    virtual void            RotateAboutUp3x3(float* pMatrix, float fAngle) const = 0;
    virtual void            RotateAboutOut4x4(float* pMatrix, float fAngle) const = 0;
    virtual void            RotateAboutOut3x3(float* pMatrix, float fAngle) const = 0;

protected:
    // M = R * M with R the rotation about the named axis of the matrix's space.
    static void             RotateY3x3(float* pMatrix, float fAngle);
    static void             RotateY4x4(float* pMatrix, float fAngle);
    static void             RotateZ3x3(float* pMatrix, float fAngle);
    static void             RotateZ4x4(float* pMatrix, float fAngle);
};

} // namespace Verdaxion
