/*
 * Fits a page into a viewport of other proportions and turns clicks back into page coordinates.
 * Make derives the aspect factors and extents that PagePoint later applies, so the frame must be
 * made for the same main area, the view less the strip.
 */
#include "atlas_view/SAtlasPageFrame.h"

#include "atlas_view/AtlasLayerStrip.h"

#include <algorithm>

SAtlasPageFrame SAtlasPageFrame::Make(int nWidth, int nHeight, const ZelVector2& pageSize, bool bFull)
{
    SAtlasPageFrame frame;
    if (nWidth <= 0 || nHeight <= 0 || !(pageSize.x > 0.0f) || !(pageSize.y > 0.0f))
        return frame;
    const float fSx = static_cast<float>(nWidth) / pageSize.x;
    const float fSy = static_cast<float>(nHeight) / pageSize.y;
    // A 100x100 page in a 400x200 main area gives scales 4 and 2, so ax = 2 and ex = 2 + 4 * 20 /
    // 400 = 2.2.
    if (fSy > fSx)
        frame.ay = fSy / fSx;
    else
        frame.ax = fSx / fSy;
    const float fMargin = bFull ? 20.0f : 10.0f;
    frame.ex = frame.ax + frame.ax * frame.ax * fMargin / static_cast<float>(nWidth);
    frame.ey = frame.ay + frame.ay * frame.ay * fMargin / static_cast<float>(nHeight);
    return frame;
}

float SAtlasPageFrame::LimitPan(float fPan, float fZoom, float fAspect)
{
    if (!(fZoom > 0.0f))
        return 0.0f;
    // At zoom 2 and aspect 1 the pan reaches 0.5 either way; at or below the aspect factor it is
    // held at 0.
    const float fLimit = std::max(fZoom - fAspect, 0.0f) / fAspect / fZoom;
    return std::min(std::max(fPan, -fLimit), fLimit);
}

ZelVector2 SAtlasPageFrame::PagePoint(int nX, int nY, int nViewWidth, int nViewHeight, float fZoom,
                                      const ZelVector2& pan) const
{
    const int nAreaWidth = nViewWidth - kAtlasLayerStripWidth;
    if (nAreaWidth <= 0 || nViewHeight <= 0 || !(fZoom > 0.0f))
        return ZelVector2();
    const float fNx = 2.0f * static_cast<float>(nX - kAtlasLayerStripWidth) / static_cast<float>(nAreaWidth) - 1.0f;
    const float fNy = 1.0f - 2.0f * static_cast<float>(nY) / static_cast<float>(nViewHeight);
    return ZelVector2(fNx * ex / fZoom - ax * pan.x, fNy * ey / fZoom - ay * pan.y);
}
