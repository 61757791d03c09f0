/*
 * Holds the arithmetic that places an image or a mesh in a preview view. The factors from
 * FitImageToView are what ClampPan limits against and what PivotFromCursor scales the cursor by.
 * Views or images without a size are caught before a division.
 */
#include "assetpanes/PreviewFit.h"

#include <algorithm>
#include <cmath>

namespace
{

bool Usable(int nImageWidth, int nImageHeight, int nViewWidth, int nViewHeight)
{
    return nImageWidth > 0 && nImageHeight > 0 && nViewWidth > 0 && nViewHeight > 0;
}

} // namespace

SPreviewFit FitImageToView(int nImageWidth, int nImageHeight, int nViewWidth, int nViewHeight)
{
    SPreviewFit sFit;
    if (!Usable(nImageWidth, nImageHeight, nViewWidth, nViewHeight))
        return sFit;
    const float rw = static_cast<float>(nViewWidth) / static_cast<float>(nImageWidth);
    const float rh = static_cast<float>(nViewHeight) / static_cast<float>(nImageHeight);
    // A 200 x 100 image in a 100 x 100 view has rw 0.5 and rh 1, so sy becomes 2 and the image
    // covers half the height.
    if (rh > rw)
        sFit.sy = rh / rw;
    else
        sFit.sx = rw / rh;
    return sFit;
}

void ClampPan(const SPreviewFit& sFit, float fZoom, float& fPanX, float& fPanY)
{
    const float z = std::max(fZoom, 1.0f);
    // The image's edge lies at z * (1 - sx * pan) and must not come inside sx. At zoom 2, sx 1
    // allows a pan of 0.5, while sx 2 allows 0 and keeps the image centred.
    const float fLimitX = std::max(z - sFit.sx, 0.0f) / (sFit.sx * z);
    const float fLimitY = std::max(z - sFit.sy, 0.0f) / (sFit.sy * z);
    fPanX = std::clamp(fPanX, -fLimitX, fLimitX);
    fPanY = std::clamp(fPanY, -fLimitY, fLimitY);
}

float FillZoom(int nImageWidth, int nImageHeight, int nViewWidth, int nViewHeight)
{
    if (!Usable(nImageWidth, nImageHeight, nViewWidth, nViewHeight))
        return 1.0f;
    const float rw = static_cast<float>(nViewWidth) / static_cast<float>(nImageWidth);
    const float rh = static_cast<float>(nViewHeight) / static_cast<float>(nImageHeight);
    // A 200 x 100 image in a 100 x 100 view gives 1 / 0.5 = 2.
    return std::max(rw, rh) / std::min(rw, rh);
}

int PreviewHeightForWidth(int nWidth, float fHeightOverWidth)
{
    // Infinity would pass through std::max and reach the cast to int, so it is replaced first, as
    // NaN is.
    const float fRatio = std::isfinite(fHeightOverWidth) ? std::max(fHeightOverWidth, 1.0f) : 1.0f;
    return static_cast<int>(static_cast<float>(nWidth) * fRatio + 0.5f);
}

float MeshCameraDistance(int nViewWidth, int nViewHeight)
{
    // A 100 x 200 view has aspect 0.5 and a distance of 14; a view without height counts as
    // square.
    const float fAspect = nViewHeight != 0 ? static_cast<float>(nViewWidth) / static_cast<float>(nViewHeight) : 1.0f;
    // At a fixed vertical field of view a narrow view sees less across, so the
    // camera moves back by the aspect (moving it closer would crop the mesh).
    return fAspect < 1.0f && fAspect > 0.0f ? 7.0f / fAspect : 7.0f;
}

void PivotFromCursor(int px, int py, int w, int h, int tw, int th, float& x, float& y)
{
    // x and y keep the caller's values when the view has no size.
    if (w <= 0 || h <= 0)
        return;
    const SPreviewFit sFit = FitImageToView(tw, th, w, h);
    x = std::clamp((2.0f * static_cast<float>(px) / static_cast<float>(w) - 1.0f) * sFit.sx, -1.0f, 1.0f);
    // Cursor rows count down from the top while image y points up, so the sign is turned. A cursor
    // beside the image is clamped to its edge.
    y = std::clamp((1.0f - 2.0f * static_cast<float>(py) / static_cast<float>(h)) * sFit.sy, -1.0f, 1.0f);
}
