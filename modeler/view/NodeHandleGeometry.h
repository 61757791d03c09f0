#pragma once

#include "ZelVector3.h"

class RenderContext;

// The numbers behind the node handles, apart from drawing: the lines a drag
// follows, the pointer's distance to a handle's screen segment, the mouse ray
// and the amount one drag step changes a handle's property by.
namespace NodeHandleGeometry
{
// An infinite line through two points.
struct Line
{
    ZelVector3 m_vStart;
    ZelVector3 m_vEnd;
};

// The normalised directions are equal or exactly opposite (a zero direction
// is compared as it is).
bool AreLinesParallel(const Line& a, const Line& b);
// The feet of the common perpendicular on each line; the first points when
// the lines are parallel.
void ClosestPointsBetweenLines(const Line& a, const Line& b, ZelVector3& vOnA, ZelVector3& vOnB);
// Squared distance in the x-y plane from (x, y) to the segment a-b: to a
// when the foot lies before it, to b when after it.
float SegmentDistanceSquared(float fX, float fY, const ZelVector3& a, const ZelVector3& b);

// The world points under the window pixel (x, y) at depths 0 and 1 with the
// view's matrices and viewport; each flag says whether that unprojection
// succeeded (a point that failed is left at the origin).
void UnprojectRay(const RenderContext& view, double dX, double dY, ZelVector3& vNear, ZelVector3& vFar,
                  bool& bNearOk, bool& bFarOk);
// Where the pointer's ray at the window pixel meets the plane n.x + d = 0;
// false when the ray cannot be unprojected or runs parallel to the plane.
bool IntersectPointerWithPlane(const RenderContext& view, int nX, int nY, const ZelVector3& vNormal, float fDistance,
                               ZelVector3& vHit);
// The window position (x, y, 0) of a world point; false when it cannot be
// projected.
bool ProjectToWindow(const RenderContext& view, const ZelVector3& vPoint, ZelVector3& vWindow);

// The property change of one drag step: the world distance from the previous
// axis point to the new one and the mouse distance in pixels, both negative
// when the move runs against the grabbed axis, divided by the units per step,
// then times 0.25 with Shift, else times 4 with Alt.
struct DragAmounts
{
    float m_fWorld = 0.0f;
    float m_fScreen = 0.0f;
};
// False, with both amounts 0, for units per step that are 0 or not finite
// (the step changes nothing).
bool ComputeDragAmounts(const Line& axis, const ZelVector3& vFrom, const ZelVector3& vTo, float fMouseDx,
                        float fMouseDy, float fUnitsPerStep, bool bShift, bool bAlt, DragAmounts& amounts);
} // namespace NodeHandleGeometry
