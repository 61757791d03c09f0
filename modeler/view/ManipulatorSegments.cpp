/*
 * Turns the handles of the gizmo into a flat list of window-pixel segments for picking.
 * BuildHandleSegments empties the list, sets up one projector that appends to it, and adds either
 * arrows with corners or rings by the tool flags; flags that name no such tool leave the list
 * empty. End points are computed in the gizmo's own frame and pass through frame, modelview,
 * projection and viewport in that order.
 */
#include "view/ManipulatorSegments.h"

#include "model/RenderContext.h"
#include "view/TransformTool.h"

#include "ZelViewMath.h"

#include <algorithm>
#include <cmath>

namespace
{
// Limit in pixels on either side of 0, so that a point projected from near the camera plane cannot
// bring huge or infinite coordinates into the distance arithmetic.
constexpr float kClamp = 100000.0f;

// Projects points of the gizmo's frame to window pixels.
class SegmentProjector
{
public:
    // View and list are held by reference and must outlive the projector. The frame is multiplied
    // into the modelview once here and is not needed afterwards.
    SegmentProjector(const RenderContext& view, const ZelMatrix4& frame, std::vector<SHandleSegment>& segments)
        : m_view(view), m_segments(segments)
    {
        double adFrame[16];
        for (int i = 0; i < 16; ++i)
            adFrame[i] = frame[i];
        ZelViewMath::Multiply(view.m_adModelview, adFrame, m_adModelview);
    }

    void Window(const ZelVector3& p, float& fX, float& fY) const
    {
        const double adObject[3] = {p.x, p.y, p.z};
        double adWindow[3] = {0.0, 0.0, 0.0};
        ZelViewMath::Project(adObject, m_adModelview, m_view.m_adProjection, m_view.m_aiViewport, adWindow);
        fX = std::clamp(static_cast<float>(adWindow[0]), -kClamp, kClamp);
        fY = std::clamp(static_cast<float>(adWindow[1]), -kClamp, kClamp);
        // A NaN survives the clamp; such a point cannot be picked.
        if (std::isnan(fX) || std::isnan(fY))
            fX = fY = kClamp;
    }

    void Add(const ZelVector3& a, const ZelVector3& b, int32_t nHandle, bool bPoint = false) const
    {
        SHandleSegment segment;
        segment.nHandle = nHandle;
        Window(a, segment.x0, segment.y0);
        Window(b, segment.x1, segment.y1);
        // The comparison runs on clamped values, so a segment whose two ends lie beyond the same
        // corner of the limit is dropped as well.
        if (bPoint || segment.x0 != segment.x1 || segment.y0 != segment.y1)
            m_segments.push_back(segment);
    }

private:
    const RenderContext& m_view;
    std::vector<SHandleSegment>& m_segments;
    double m_adModelview[16];
};

void AddArrowsAndCorners(const SegmentProjector& projector, float L, int32_t nFlags)
{
    using namespace TransformTool;
    // The corner pieces are a tenth of the handle long: with L = 2 the XY corner runs from (2, 2,
    // 0) to (2, 1.8, 0) and to (1.8, 2, 0).
    const float s = 0.1f * L;
    const bool bX = IsAxisOn(nFlags, 0);
    const bool bY = IsAxisOn(nFlags, 1);
    const bool bZ = IsAxisOn(nFlags, 2);
    const ZelVector3 origin;
    if (bX)
        projector.Add(origin, ZelVector3(L, 0, 0), kMoveX);
    if (bY)
        projector.Add(origin, ZelVector3(0, L, 0), kMoveY);
    if (bZ)
        projector.Add(origin, ZelVector3(0, 0, L), kMoveZ);
    if (IsScale(nFlags) && bX && bY && bZ)
    {
        const ZelVector3 corner(L, L, L);
        projector.Add(corner, ZelVector3(L - s, L, L), kSizeXYZ);
        projector.Add(corner, ZelVector3(L, L - s, L), kSizeXYZ);
        projector.Add(corner, ZelVector3(L, L, L - s), kSizeXYZ);
    }
    if (bX && bY)
    {
        projector.Add(ZelVector3(L, L, 0), ZelVector3(L, L - s, 0), kMoveXY);
        projector.Add(ZelVector3(L, L, 0), ZelVector3(L - s, L, 0), kMoveXY);
    }
    if (bY && bZ)
    {
        projector.Add(ZelVector3(0, L, L), ZelVector3(0, L - s, L), kMoveYZ);
        projector.Add(ZelVector3(0, L, L), ZelVector3(0, L, L - s), kMoveYZ);
    }
    if (bX && bZ)
    {
        projector.Add(ZelVector3(L, 0, L), ZelVector3(L - s, 0, L), kMoveXZ);
        projector.Add(ZelVector3(L, 0, L), ZelVector3(L, 0, L - s), kMoveXZ);
    }
}

void AddRings(const SegmentProjector& projector, const RenderContext& view, const ZelMatrix4& frame, float L,
              int32_t nFlags)
{
    // The half of each ring that faces the camera: the plane through the
    // pivot spanned by the view's right and up vectors.
    const ZelVector3 normal = Cross(ZelVector3::Load(view.m_vecRight), ZelVector3::Load(view.m_vecUp));
    const ZelVector3 pivot = frame.TransformPoint(ZelVector3());
    // With this d the plane equation gives 0 at the pivot and a positive value on the camera's
    // side.
    const float d = -Dot(normal, pivot);
    const auto inFront = [&](const ZelVector3& p) { return Dot(normal, frame.TransformPoint(p)) + d >= 0.0f; };
    for (int nAxis = 0; nAxis < 3; ++nAxis)
    {
        if (!TransformTool::IsAxisOn(nFlags, nAxis))
            continue;
        ZelVector3 previous = RingPoint(nAxis, L, 0);
        bool bPreviousInFront = inFront(previous);
        // The last step is a full turn and meets point 0 again, which closes the ring. The side of
        // each point is carried to the next step, so it is tested once.
        for (int i = 1; i <= kRingSteps; ++i)
        {
            const ZelVector3 point = RingPoint(nAxis, L, i);
            const bool bInFront = inFront(point);
            // Both ends must face the camera, so a segment crossing the plane is left out. The sum
            // needs the three ring ids to be consecutive in axis order.
            if (bInFront && bPreviousInFront)
                projector.Add(previous, point, TransformTool::kRingX + nAxis);
            previous = point;
            bPreviousInFront = bInFront;
        }
    }
    // Both ends are the pivot; bPoint keeps the entry although it has no length, and the hit test
    // measures from its first end.
    projector.Add(ZelVector3(), ZelVector3(), TransformTool::kTumble, true);
}
} // namespace

ZelVector3 RingPoint(int nAxis, float L, int i)
{
    // One step is 360 / 30 = 12 degrees: i = 5 is 60 degrees, which for the Z ring gives (0.5 L,
    // 0.866 L, 0).
    const float a = static_cast<float>(i) * 2.0f * 3.14159265f / static_cast<float>(kRingSteps);
    if (nAxis == 0)
        return ZelVector3(0.0f, L * std::cos(a), L * std::sin(a));
    if (nAxis == 1)
        return ZelVector3(L * std::cos(-a), 0.0f, L * std::sin(-a));
    return ZelVector3(L * std::cos(a), L * std::sin(a), 0.0f);
}

void BuildHandleSegments(const RenderContext& view, const ZelMatrix4& frame, float fLength, int32_t nFlags,
                         std::vector<SHandleSegment>& segments)
{
    segments.clear();
    const SegmentProjector projector(view, frame, segments);
    if (TransformTool::IsTranslate(nFlags) || TransformTool::IsScale(nFlags))
        AddArrowsAndCorners(projector, fLength, nFlags);
    else if (TransformTool::IsRotate(nFlags))
        AddRings(projector, view, frame, fLength, nFlags);
}
