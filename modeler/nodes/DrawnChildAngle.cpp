/*
 * Intersects a view ray with a plane and reads the hit's angle in a frame, writing fAngle only on
 * success.
 */
#include "nodes/DrawnChildAngle.h"

#include <cmath>

namespace
{
const float kTwoPi = 6.28318530717958647692f;

// The start of the view ray lies this far behind the picked point.
const float kRayBack = 100.0f;
} // namespace

bool DrawnChildAngle(const ZelVector3& vPoint, const ZelVector3& vSpot, const ZelMatrix3& matFrame,
                     const ZelVector3& vAxisA, const ZelVector3& vAxisB, const ZelVector3& vView, float& fAngle)
{
    const ZelVector3 vNormal = Normalised(Cross(vAxisA, vAxisB));
    const float fFacing = Dot(vView, vNormal);
    if (fFacing >= 0.0f)
        return false;
    const ZelVector3 vOrigin = vPoint - vView * kRayBack;
    // The facing test above rules out division by zero. With normal (0, 0, 1), view (0, 0, -1),
    // origin height 100 and spot height 0, h is 100.
    const float h = -(Dot(vNormal, vOrigin) - Dot(vNormal, vSpot)) / fFacing;
    if (h < 0.0f)
        return false;
    ZelMatrix3 inverse = matFrame;
    if (!inverse.Invert())
        return false;
    const ZelVector3 w = inverse * (vOrigin + vView * h - vSpot);
    // A hit on the frame's +X axis gives -0.25.
    fAngle = std::atan2(w.x, w.y) / -kTwoPi;
    return true;
}
