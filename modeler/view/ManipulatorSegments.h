#pragma once

#include "ZelMatrix4.h"

#include <cstdint>
#include <vector>

class RenderContext;

// One pickable piece of a transform manipulator handle, in window pixels
// of the viewport it was built for.
struct SHandleSegment
{
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    int32_t nHandle = 0;
};

// Rotation rings are drawn and picked as this many segments.
constexpr int kRingSteps = 30;
// Point i (0..kRingSteps) of the ring about axis 0, 1, 2 with radius L: the
// X ring in the y-z plane, Y in the x-z plane (turning the other way), Z in
// the x-y plane.
ZelVector3 RingPoint(int nAxis, float L, int i);

// Rebuilds the pick geometry of the gizmo drawn in frame (the display
// frame) with handle length fLength for the tool flags. The order of the
// segments decides ties in the hit test: arrows, the uniform-scale corner,
// the plane corners; for the rotate tool the front halves of the rings and
// last the tumble centre. Segments that project to a point are left out,
// except the tumble centre.
void BuildHandleSegments(const RenderContext& view, const ZelMatrix4& frame, float fLength, int32_t nFlags,
                         std::vector<SHandleSegment>& segments);
