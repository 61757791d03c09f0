/*
 * Describes a right-handed frame with right along X, out along Y and up along Z. Conversions pass
 * coordinates through unchanged, so this is also the internal frame. Axis vectors, component
 * getters and rotations must agree on the mapping: the point (1, 2, 3) has right 1, out 2 and up
 * 3.
 */
#include "Core/DefaultCoordinateSystem.h"

namespace Verdaxion
{

namespace
{

// Right cross out gives up, which makes the set right-handed.
const float c_afOut[3] = { 0.0f, 1.0f, 0.0f };
const float c_afRight[3] = { 1.0f, 0.0f, 0.0f };
const float c_afUp[3] = { 0.0f, 0.0f, 1.0f };

} // namespace

bool CDefaultCoordinateSystem::IsLeftHanded() const   { return false; }
bool CDefaultCoordinateSystem::IsYAxisUp() const      { return false; }

SVec3 CDefaultCoordinateSystem::ConvertToInternal(float x, float y, float z) const
{
    return SVec3{ x, y, z };
}

SVec3 CDefaultCoordinateSystem::ConvertFromInternal(float x, float y, float z) const
{
    return SVec3{ x, y, z };
}

// The pointers refer to namespace constants, so they stay valid and callers must not free them.
const float* CDefaultCoordinateSystem::OutAxis() const     { return c_afOut; }
const float* CDefaultCoordinateSystem::RightAxis() const   { return c_afRight; }
const float* CDefaultCoordinateSystem::UpAxis() const      { return c_afUp; }

float CDefaultCoordinateSystem::OutComponent(float /*x*/, float y, float /*z*/) const     { return y; }
float CDefaultCoordinateSystem::RightComponent(float x, float /*y*/, float /*z*/) const   { return x; }
float CDefaultCoordinateSystem::UpComponent(float /*x*/, float /*y*/, float z) const      { return z; }

void CDefaultCoordinateSystem::RotateAboutUp4x4(float* pMatrix, float fAngle) const   { RotateZ4x4(pMatrix, fAngle); }
void CDefaultCoordinateSystem::RotateAboutUp3x3(float* pMatrix, float fAngle) const   { RotateZ3x3(pMatrix, fAngle); }
void CDefaultCoordinateSystem::RotateAboutOut4x4(float* pMatrix, float fAngle) const  { RotateY4x4(pMatrix, fAngle); }
void CDefaultCoordinateSystem::RotateAboutOut3x3(float* pMatrix, float fAngle) const  { RotateY3x3(pMatrix, fAngle); }

} // namespace Verdaxion
