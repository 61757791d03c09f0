#pragma once

#include "ZelMatrix4.h"
#include "ZelVector3.h"

#include <cstdint>

class RenderContext;

// The transform manipulator's pick ray and the plane a translation follows,
// both in the coordinates of the manipulator frame.
namespace ManipulatorConstraint
{
struct PickRay
{
    ZelVector3 origin;
    // From the near to the far point: not normalised.
    ZelVector3 direction;
};

// The plane a * x + b * y + c * z + d = 0; initially z = 0.
struct Plane
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 1.0f;
    float d = 0.0f;
};

// The mouse position (window pixels) unprojected at depths 0 and 1 through
// the view's modelview times frame. False, with the ray untouched, when an
// unprojection fails.
bool ComputePickRay(const RenderContext& view, const ZelMatrix4& frame, float fX, float fY, PickRay& ray);

// The plane through the frame origin that a translation handle moves in:
// an axis handle uses the plane through its axis that faces the camera
// most (view direction d, world space), a corner its own plane. False, with
// the plane untouched, for every other handle.
bool ChoosePlane(int32_t nHandle, const ZelVector3& viewDirection, Plane& plane);

// No hit when the ray is parallel to the plane or the hit lies behind the
// ray origin.
bool IntersectRayWithPlane(const PickRay& ray, const Plane& plane, ZelVector3& hit);
} // namespace ManipulatorConstraint
