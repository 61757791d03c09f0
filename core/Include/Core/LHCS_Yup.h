/*
 * Declares the left-handed, Y-up variant of the coordinate system interface. The class adds no
 * data of its own, and its queries, conversions and rotations are const overrides, so callers can
 * work through CCoordSysBase without knowing which convention is in use.
 */
#pragma once

#include "Core/CoordSysBase.h"

namespace Verdaxion
{

// Left-handed, Y up: forward is +Z.
class CLHCS_Yup : public CCoordSysBase
{
public:
    bool            IsLeftHanded() const override;
    bool            IsYAxisUp() const override;
    SVec3           ConvertToInternal(float x, float y, float z) const override;
    SVec3           ConvertFromInternal(float x, float y, float z) const override;
    const float*    OutAxis() const override;
    const float*    RightAxis() const override;
    const float*    UpAxis() const override;
    float           OutComponent(float x, float y, float z) const override;
    float           RightComponent(float x, float y, float z) const override;
    float           UpComponent(float x, float y, float z) const override;
    // The matrix arrives as a bare float pointer, so the compiler cannot tell a 4x4 from a 3x3.
    void            RotateAboutUp4x4(float* pMatrix, float fAngle) const override;
    void            RotateAboutUp3x3(float* pMatrix, float fAngle) const override;
    void            RotateAboutOut4x4(float* pMatrix, float fAngle) const override;
    void            RotateAboutOut3x3(float* pMatrix, float fAngle) const override;
};

} // namespace Verdaxion
