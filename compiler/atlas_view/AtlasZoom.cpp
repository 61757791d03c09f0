/*
 * Turns mouse input and typed percentages into a new zoom factor or pan. No state is kept here:
 * callers pass in the current values and store the result.
 */
#include "atlas_view/AtlasZoom.h"

#include "atlas_view/AtlasLayerStrip.h"

#include <algorithm>
#include <cmath>

float AtlasFitFactor(int nViewWidth, int nViewHeight, const ZelVector2& pageSize)
{
    // Written as a negated comparison so that a NaN side also counts as empty.
    if (!(pageSize.x > 0.0f) || !(pageSize.y > 0.0f))
        return 0.0f;
    const float fAcross = static_cast<float>(nViewWidth - kAtlasLayerStripWidth - 20) / pageSize.x;
    const float fUp = static_cast<float>(nViewHeight - 20) / pageSize.y;
    return std::min(fAcross, fUp);
}

float AtlasWheelZoom(float fZoom, int nDelta, bool bReverse)
{
    const float fStep = static_cast<float>(nDelta) * -0.001f;
    return std::max(fZoom + (bReverse ? -fStep : fStep), kMinimumAtlasZoom);
}

float AtlasDragZoom(float fZoom, int nDy, bool bReverse)
{
    const float fStep = static_cast<float>(nDy) * 0.001f;
    return std::max(fZoom + (bReverse ? -fStep : fStep), kMinimumAtlasZoom);
}

ZelVector2 AtlasDragPan(const ZelVector2& pan, int nDx, int nDy, int nViewWidth, int nViewHeight, float fZoom,
                        bool bReverse)
{
    if (nViewWidth <= 0 || nViewHeight <= 0 || !(fZoom > 0.0f))
        return pan;
    // The view spans 2 / zoom page units, so at zoom 2 a drag of 100 pixels in a view 400 wide
    // moves the pan by 0.25.
    const float fScale = (bReverse ? -2.0f : 2.0f) / fZoom;
    return ZelVector2(pan.x + static_cast<float>(nDx) * fScale / static_cast<float>(nViewWidth),
                      pan.y - static_cast<float>(nDy) * fScale / static_cast<float>(nViewHeight));
}

bool AtlasZoomFromPercent(float fPercent, float fFitFactor, float& fZoom)
{
    if (!std::isfinite(fPercent) || fPercent <= 0.0f || !(fFitFactor > 0.0f))
        return false;
    // With a fit factor of 0.5, a typed 100 gives 100 / 0.5 / 100 = zoom 2.
    const float fTyped = fPercent / fFitFactor / 100.0f;
    if (!std::isfinite(fTyped))
        return false;
    fZoom = std::max(fTyped, kMinimumAtlasZoom);
    return true;
}
