/*
 * Describes a right-handed coordinate system with Y up and converts vectors between it and an
 * internal layout that keeps the height in the third component. Right is +X, up is +Y and out is
 * -Z, and the axis vectors and the component getters agree on that.
 */
#include "Core/RHCS_Yup.h"

namespace Verdaxion
{

namespace
{

const float c_afOut[3] = { 0.0f, 0.0f, -1.0f };
const float c_afRight[3] = { 1.0f, 0.0f, 0.0f };
const float c_afUp[3] = { 0.0f, 1.0f, 0.0f };

} // namespace

bool CRHCS_Yup::IsLeftHanded() const   { return false; }
bool CRHCS_Yup::IsYAxisUp() const      { return true; }

SVec3 CRHCS_Yup::ConvertToInternal(float x, float y, float z) const
{
    // (1, 2, 3) becomes (1, -3, 2), and ConvertFromInternal turns that back into (1, 2, 3); the
    // two must be changed together.
    return SVec3{ x, -z, y };
}

SVec3 CRHCS_Yup::ConvertFromInternal(float x, float y, float z) const
{
    return SVec3{ x, z, -y };
}

const float* CRHCS_Yup::OutAxis() const     { return c_afOut; }
const float* CRHCS_Yup::RightAxis() const   { return c_afRight; }
const float* CRHCS_Yup::UpAxis() const      { return c_afUp; }

// The dot product with c_afOut, reduced to its one term that is not zero.
float CRHCS_Yup::OutComponent(float /*x*/, float /*y*/, float z) const     { return -z; }
float CRHCS_Yup::RightComponent(float x, float /*y*/, float /*z*/) const   { return x; }
float CRHCS_Yup::UpComponent(float /*x*/, float y, float /*z*/) const      { return y; }

void CRHCS_Yup::RotateAboutUp4x4(float* pMatrix, float fAngle) const   { RotateY4x4(pMatrix, fAngle); }
void CRHCS_Yup::RotateAboutUp3x3(float* pMatrix, float fAngle) const   { RotateY3x3(pMatrix, fAngle); }
void CRHCS_Yup::RotateAboutOut4x4(float* pMatrix, float fAngle) const  { RotateZ4x4(pMatrix, fAngle); }
void CRHCS_Yup::RotateAboutOut3x3(float* pMatrix, float fAngle) const  { RotateZ3x3(pMatrix, fAngle); }

} // namespace Verdaxion
