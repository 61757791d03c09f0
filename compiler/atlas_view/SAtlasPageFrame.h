#pragma once

#include "ZelVector2.h"

// How one page fills a viewport of the atlas view. The page spans -1 to 1 on
// both axes (y upwards); the projection shows -extent to extent, so the axis
// with room to spare (aspect factor above 1) shows more than the page, and a
// margin of 20 pixels (10 for a thumbnail) surrounds it.
struct SAtlasPageFrame
{
    float ax = 1.0f; // aspect factors, both at least 1
    float ay = 1.0f;
    float ex = 1.0f; // half extents of the projection
    float ey = 1.0f;

    // The frame of a page of pageSize pixels in a viewport of nWidth x
    // nHeight; bFull is the main page area, else a thumbnail. An empty page
    // or viewport gives the plain -1..1 frame, so nothing divides by zero.
    static SAtlasPageFrame Make(int nWidth, int nHeight, const ZelVector2& pageSize, bool bFull);

    // The pan on one axis held within reach of the page: it can move only
    // once the zoom exceeds that axis's aspect factor, by at most
    // (zoom - a) / a / zoom.
    static float LimitPan(float fPan, float fZoom, float fAspect);

    // A main-area click at nX, nY (widget pixels of the whole view, y
    // downwards, strip included) in page coordinates: the inverse of the
    // main page's drawing transform.
    ZelVector2 PagePoint(int nX, int nY, int nViewWidth, int nViewHeight, float fZoom, const ZelVector2& pan) const;
};
