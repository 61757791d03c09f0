/*
 * Turns a mouse position into a point on a plane for dragging the manipulator. ComputePickRay
 * builds a ray in the frame's coordinates, ChoosePlane picks the plane for the grabbed handle from
 * the view direction, and IntersectRayWithPlane joins the two. Each returns false on failure and
 * leaves its output untouched, so a caller can keep its last good value.
 */
#include "view/ManipulatorConstraint.h"

#include "model/RenderContext.h"
#include "view/TransformTool.h"

#include "ZelViewMath.h"

#include <cmath>

namespace ManipulatorConstraint
{
namespace
{
Plane MakePlane(float a, float b, float c)
{
    Plane plane;
    plane.a = a;
    plane.b = b;
    plane.c = c;
    plane.d = 0.0f;
    return plane;
}

// Each plane is named by the axes it contains, while its normal is the remaining axis. With d at 0
// they pass through the frame origin.
const Plane kXY = MakePlane(0.0f, 0.0f, 1.0f);
const Plane kYZ = MakePlane(1.0f, 0.0f, 0.0f);
const Plane kXZ = MakePlane(0.0f, 1.0f, 0.0f);
} // namespace

bool ComputePickRay(const RenderContext& view, const ZelMatrix4& frame, float fX, float fY, PickRay& ray)
{
    double adFrame[16];
    for (int i = 0; i < 16; ++i)
        adFrame[i] = frame[i];
    double adModelview[16];
    // Including the frame here makes the unprojected points come out in frame coordinates, where
    // the three constant planes are defined.
    ZelViewMath::Multiply(view.m_adModelview, adFrame, adModelview);
    const double adWindowNear[3] = {fX, fY, 0.0};
    const double adWindowFar[3] = {fX, fY, 1.0};
    double adNear[3];
    double adFar[3];
    if (!ZelViewMath::UnProject(adWindowNear, adModelview, view.m_adProjection, view.m_aiViewport, adNear) ||
        !ZelViewMath::UnProject(adWindowFar, adModelview, view.m_adProjection, view.m_aiViewport, adFar))
        return false;
    for (int i = 0; i < 3; ++i)
    {
        // Checked before the ray is written, so that an unprojection which succeeds with
        // infinities or non-numbers also leaves it untouched.
        if (!std::isfinite(adNear[i]) || !std::isfinite(adFar[i]))
            return false;
    }
    ray.origin = ZelVector3(static_cast<float>(adNear[0]), static_cast<float>(adNear[1]),
                            static_cast<float>(adNear[2]));
    ray.direction = ZelVector3(static_cast<float>(adFar[0] - adNear[0]), static_cast<float>(adFar[1] - adNear[1]),
                               static_cast<float>(adFar[2] - adNear[2]));
    return true;
}

bool ChoosePlane(int32_t nHandle, const ZelVector3& d, Plane& plane)
{
    const float x = std::fabs(d.x);
    const float y = std::fabs(d.y);
    const float z = std::fabs(d.z);
    switch (nHandle)
    {
    case TransformTool::kMoveX:
        // Of the two planes containing the X axis, takes the one whose normal lies closer to the
        // view direction. For d = (0.1, 0.9, 0.3), z is not above y, so it is XZ. A tie also goes
        // to XZ.
        plane = z > y ? kXY : kXZ;
        return true;
    case TransformTool::kMoveY:
        plane = z > x ? kXY : kYZ;
        return true;
    case TransformTool::kMoveZ:
        plane = y > x ? kXZ : kYZ;
        return true;
    case TransformTool::kMoveXY:
        plane = kXY;
        return true;
    case TransformTool::kMoveYZ:
        plane = kYZ;
        return true;
    case TransformTool::kMoveXZ:
        plane = kXZ;
        return true;
    default:
        return false;
    }
}

bool IntersectRayWithPlane(const PickRay& ray, const Plane& plane, ZelVector3& hit)
{
    const ZelVector3 normal(plane.a, plane.b, plane.c);
    const float fDenominator = Dot(normal, ray.direction);
    if (fDenominator == 0.0f)
        return false;
    // The direction spans near to far, so t is 0 at the near point and 1 at the far point. Origin
    // (0, 0, 10) and direction (0, 0, -20) meet XY at t = 0.5. There is no upper limit: hits
    // beyond the far point count.
    const float t = -(Dot(normal, ray.origin) + plane.d) / fDenominator;
    if (!(t >= 0.0f) || !std::isfinite(t))
        return false;
    const ZelVector3 point = ray.origin + t * ray.direction;
    // A finite t can still overflow once multiplied by the direction, so the point is checked as
    // well.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        return false;
    hit = point;
    return true;
}
} // namespace ManipulatorConstraint
