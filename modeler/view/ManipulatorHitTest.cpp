/*
 * Picks a handle by walking the projected segments in stored order and returning the first one
 * within reach, so an earlier entry wins over a closer later one.
 */
#include "view/ManipulatorHitTest.h"

#include "view/TransformTool.h"

#include <cmath>

namespace
{
float DistanceToSegment(const SHandleSegment& s, float fX, float fY)
{
    const float abx = s.x1 - s.x0;
    const float aby = s.y1 - s.y0;
    const float apx = fX - s.x0;
    const float apy = fY - s.y0;
    // A negative dot product puts the point before the start, and the next test does the same past
    // the end; there the distance to that end point counts.
    if (apx * abx + apy * aby < 0.0f)
        return std::hypot(apx, apy);
    const float bpx = fX - s.x1;
    const float bpy = fY - s.y1;
    if (bpx * -abx + bpy * -aby < 0.0f)
        return std::hypot(bpx, bpy);
    const float fLength = std::hypot(abx, aby);
    // A zero-length segment passes both end tests with 0 and would divide by zero below.
    if (fLength == 0.0f)
        return std::hypot(apx, apy);
    return std::fabs(apx * aby - apy * abx) / fLength;
}
} // namespace

int32_t HitTestSegments(const std::vector<SHandleSegment>& segments, float fX, float fY, float fSizeFactor,
                        float* pDirection)
{
    for (const SHandleSegment& segment : segments)
    {
        const bool bTumble = segment.nHandle == TransformTool::kTumble;
        const float fReach = bTumble ? 70.0f * fSizeFactor + 5.0f : 5.0f;
        const float fDistance =
            bTumble ? std::hypot(fX - segment.x0, fY - segment.y0) : DistanceToSegment(segment, fX, fY);
        if (fDistance >= fReach)
            continue;
        // The tumble entry has no direction, so pDirection keeps the caller's values, as it does
        // on a miss.
        if (pDirection != nullptr && !bTumble)
        {
            pDirection[0] = segment.x1 - segment.x0;
            pDirection[1] = segment.y1 - segment.y0;
        }
        return segment.nHandle;
    }
    return TransformTool::kNone;
}
