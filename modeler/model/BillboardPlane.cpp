/*
 * Decides whether the transition plane shows and, if so, computes its fade and corners. All tests
 * come before the first write, so after false the members still hold their earlier values.
 */
#include "model/BillboardPlane.h"

#include <algorithm>
#include <cmath>

bool BillboardPlane::Build(const Inputs& inputs)
{
    if (inputs.m_nLodPreviewStyle != kDistancePreview || !(inputs.m_fBillboardEnd > inputs.m_fBillboardStart) ||
        inputs.m_fCameraDistance < inputs.m_fBillboardStart)
        return false;
    // The up axis is z.
    if (std::fabs(inputs.m_vCameraDirection.z) > 0.99f)
        return false;
    // Only the horizontal part of the right vector is used, which keeps the rectangle upright.
    const float fLength = std::hypot(inputs.m_vCameraRight.x, inputs.m_vCameraRight.y);
    if (fLength == 0.0f || !inputs.m_bounds.IsValid())
        return false;
    // With a start of 100 and an end of 200, a distance of 150 gives 0.5.
    m_fFade = std::clamp((inputs.m_fCameraDistance - inputs.m_fBillboardStart) /
                             (inputs.m_fBillboardEnd - inputs.m_fBillboardStart),
                         0.0f, 1.0f);
    const ZelVector3& vMin = inputs.m_bounds.m_vMin;
    const ZelVector3& vMax = inputs.m_bounds.m_vMax;
    // Half the horizontal diagonal keeps the width the same from every side: a 6 by 8 base gives
    // 5.
    const float fHalfWidth = 0.5f * std::hypot(vMax.x - vMin.x, vMax.y - vMin.y);
    const float fX = inputs.m_vCameraRight.x / fLength * fHalfWidth;
    const float fY = inputs.m_vCameraRight.y / fLength * fHalfWidth;
    m_avCorners[0] = ZelVector3(-fX, -fY, vMin.z);
    m_avCorners[1] = ZelVector3(fX, fY, vMin.z);
    m_avCorners[2] = ZelVector3(fX, fY, vMax.z);
    m_avCorners[3] = ZelVector3(-fX, -fY, vMax.z);
    return true;
}
