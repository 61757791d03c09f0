/*
 * Implements a left-handed coordinate system with Z up, in which out points along -Y and right
 * along +X. Conversion to and from the internal system only negates Y, and the component getters
 * return the part of a vector along one of the axes.
 */
#include "Core/LHCS_Zup.h"

namespace Verdaxion
{

namespace
{

const float c_afOut[3] = { 0.0f, -1.0f, 0.0f };
const float c_afRight[3] = { 1.0f, 0.0f, 0.0f };
const float c_afUp[3] = { 0.0f, 0.0f, 1.0f };

} // namespace

bool CLHCS_Zup::IsLeftHanded() const   { return true; }
bool CLHCS_Zup::IsYAxisUp() const      { return false; }

// Negating one axis changes the handedness and is its own inverse: (1, 2, 3) becomes (1, -2, 3),
// and ConvertFromInternal turns it back.
SVec3 CLHCS_Zup::ConvertToInternal(float x, float y, float z) const
{
    return SVec3{ x, -y, z };
}

SVec3 CLHCS_Zup::ConvertFromInternal(float x, float y, float z) const
{
    return SVec3{ x, -y, z };
}

const float* CLHCS_Zup::OutAxis() const     { return c_afOut; }
const float* CLHCS_Zup::RightAxis() const   { return c_afRight; }
const float* CLHCS_Zup::UpAxis() const      { return c_afUp; }

// Equals the dot product with c_afOut: y = -4 lies 4 units outwards.
float CLHCS_Zup::OutComponent(float /*x*/, float y, float /*z*/) const     { return -y; }
float CLHCS_Zup::RightComponent(float x, float /*y*/, float /*z*/) const   { return x; }
float CLHCS_Zup::UpComponent(float /*x*/, float /*y*/, float z) const      { return z; }

void CLHCS_Zup::RotateAboutUp4x4(float* pMatrix, float fAngle) const   { RotateZ4x4(pMatrix, fAngle); }
void CLHCS_Zup::RotateAboutUp3x3(float* pMatrix, float fAngle) const   { RotateZ3x3(pMatrix, fAngle); }
void CLHCS_Zup::RotateAboutOut4x4(float* pMatrix, float fAngle) const  { RotateY4x4(pMatrix, fAngle); }
void CLHCS_Zup::RotateAboutOut3x3(float* pMatrix, float fAngle) const  { RotateY3x3(pMatrix, fAngle); }

} // namespace Verdaxion
