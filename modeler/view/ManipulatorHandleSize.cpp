/*
 * Finds how many pixels one world unit covers at the pivot by projecting two points a thousandth
 * of the clip range apart, then divides the wished pixel length by that figure.
 */
#include "view/ManipulatorHandleSize.h"

#include "model/RenderContext.h"

#include "ZelViewMath.h"

#include <cmath>

float ComputeHandleLength(const RenderContext& view, const ZelVector3& pivot, float fSizeFactor, bool bRotate,
                          bool bOverlay)
{
    const float c = (view.m_fFar - view.m_fNear) / 1000.0f;
    const ZelVector3 side = pivot + c * ZelVector3::Load(view.m_vecRight);
    const double adA[3] = {pivot.x, pivot.y, pivot.z};
    const double adB[3] = {side.x, side.y, side.z};
    double adWindowA[3] = {0.0, 0.0, 0.0};
    double adWindowB[3] = {0.0, 0.0, 0.0};
    ZelViewMath::Project(adA, view.m_adModelview, view.m_adProjection, view.m_aiViewport, adWindowA);
    ZelViewMath::Project(adB, view.m_adModelview, view.m_adProjection, view.m_aiViewport, adWindowB);
    const float h = static_cast<float>(std::hypot(adWindowB[0] - adWindowA[0], adWindowB[1] - adWindowA[1]));
    const float fPixelsPerUnit = c != 0.0f ? h / c : 0.0f;
    float fLength = 100.0f * fSizeFactor;
    // At 50 pixels per unit and size factor 1 the length is 100 / 50 = 2. A zero or non-finite
    // scale, as from an empty clip range, leaves the length undivided.
    if (fPixelsPerUnit != 0.0f && std::isfinite(fPixelsPerUnit))
        fLength /= fPixelsPerUnit;
    if (bRotate)
        fLength *= 0.7f;
    if (bOverlay)
        fLength *= 0.5f;
    return fLength;
}
