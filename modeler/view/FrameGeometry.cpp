/*
 * Computes the numbers for drawing a 3D view as plain functions that share no state: inputs come
 * in as arguments and results go out as return values or through output arrays. Input that cannot
 * be used, such as an invalid box or a view without height, is mostly answered with defaults,
 * zeros or false, so callers need to check the flag where there is one.
 */
#include "view/FrameGeometry.h"

#include <algorithm>
#include <cmath>

namespace FrameGeometry
{
Letterbox ComputeLetterbox(const Rect& rect, float fAspect)
{
    Letterbox box;
    box.m_inner = rect;
    // Written as a negation so that a non-number aspect also takes this exit and returns the whole
    // rectangle.
    if (!(fAspect > 0.0f) || rect.m_nHeight <= 0)
        return box;
    // The aspect is wider than the viewport, so the width stays and the height shrinks. For 800 x
    // 600 at aspect 2 the inner height is 400 and the offset 100; at aspect 1 the other branch
    // gives width 600 and offset 100.
    if (fAspect > static_cast<float>(rect.m_nWidth) / static_cast<float>(rect.m_nHeight))
    {
        box.m_inner.m_nHeight = static_cast<int>(static_cast<float>(rect.m_nWidth) / fAspect);
        box.m_nOffsetY = (rect.m_nHeight - box.m_inner.m_nHeight) / 2;
        box.m_inner.m_nY += box.m_nOffsetY;
    }
    else
    {
        box.m_inner.m_nWidth = static_cast<int>(static_cast<float>(rect.m_nHeight) * fAspect);
        box.m_nOffsetX = (rect.m_nWidth - box.m_inner.m_nWidth) / 2;
        box.m_inner.m_nX += box.m_nOffsetX;
    }
    return box;
}

bool ComputeBackgroundQuad(int nStyle, int nWidth, int nHeight, int nImageWidth, int nImageHeight, float afQuad[4])
{
    // BG_NONE lies above BG_STRETCH and is rejected here with unknown styles. On false, afQuad is
    // left untouched.
    if (nStyle < BG_FULL_FRAME || nStyle > BG_STRETCH || nImageWidth <= 0 || nImageHeight <= 0 || nHeight <= 0)
        return false;
    const float fW = static_cast<float>(nWidth);
    const float fH = static_cast<float>(nHeight);
    afQuad[0] = 0.0f;
    afQuad[1] = 0.0f;
    afQuad[2] = fW;
    afQuad[3] = fH;
    if (nStyle == BG_STRETCH)
        return true;
    const float fImage = static_cast<float>(nImageWidth) / static_cast<float>(nImageHeight);
    const float fView = fW / fH;
    // Full frame covers the viewport (the image overflows), letterbox fits
    // the whole image inside it.
    const bool bSpanHeight = nStyle == BG_FULL_FRAME ? fView <= fImage : fView >= fImage;
    // Take an 800 x 600 view and a 1000 x 500 image. Full frame spans the height: the image
    // becomes 1200 wide, the margin is -200 and x runs from -200 to 1000. Letterbox spans the
    // width: the image is 400 high and y runs from 100 to 500.
    if (bSpanHeight)
    {
        const float fMargin = static_cast<float>((nWidth - static_cast<int>(fH * fImage)) / 2);
        afQuad[0] = fMargin;
        afQuad[2] = fW - fMargin;
    }
    else
    {
        const float fMargin = static_cast<float>((nHeight - static_cast<int>(fW / fImage)) / 2);
        afQuad[1] = fMargin;
        afQuad[3] = fH - fMargin;
    }
    return true;
}

void ComputeFogConstants(float fFar, float fFogStart, float fFogExponent, float afOut[3])
{
    const float fRange = fFar - 1.0f;
    afOut[0] = fRange * fFogStart;
    // With far 101 and start 0.5 the range is 100, so the first value is 50 and this one 1 / 50 =
    // 0.02. A start of 1 would divide by zero, hence the 0.
    afOut[1] = fFogStart < 1.0f ? 1.0f / (fRange - fFogStart * fRange) : 0.0f;
    afOut[2] = fFogExponent;
}

GroundShadow ComputeGroundShadow(const ZelBox& bounds)
{
    GroundShadow shadow;
    if (!bounds.IsValid())
        return shadow;
    shadow.m_fCentreX = 0.5f * (bounds.m_vMin.x + bounds.m_vMax.x);
    shadow.m_fCentreY = 0.5f * (bounds.m_vMin.y + bounds.m_vMax.y);
    shadow.m_fInner = std::max({bounds.m_vMax.x - bounds.m_vMin.x, bounds.m_vMax.y - bounds.m_vMin.y,
                                bounds.m_vMax.z - bounds.m_vMin.z});
    // A box of 4 x 6 x 10 gives an inner radius of 10, an outer one of 30 and 50 segments. The
    // segment limits take hold below a radius of 4 and above 200.
    shadow.m_fOuter = 3.0f * shadow.m_fInner;
    // Clamped as a float first: a huge tree must not overflow the int.
    shadow.m_nSegments = static_cast<int>(std::clamp(5.0f * shadow.m_fInner, 20.0f, 1000.0f));
    return shadow;
}

int CountHeightTicks(float fSpacing, float fHeight)
{
    if (!(fSpacing > 0.0f))
        return 0;
    if (!(fHeight > fSpacing))
        return 0;
    // k x spacing < height, so k < height / spacing; capped so that a
    // spacing tiny beside the tree cannot flood the frame with lines.
    const double dTicks = std::ceil(static_cast<double>(fHeight) / static_cast<double>(fSpacing)) - 1.0;
    // Height 10 at spacing 2.5 gives 3 ticks, since the one at the top itself is left out. The cap
    // is applied before the cast so that a huge quotient cannot overflow the int.
    return static_cast<int>(std::min(dTicks, static_cast<double>(kMaxHeightTicks)));
}

void ComputeBoundingSphere(const ZelBox& box, float afCentre[3], float& fRadius)
{
    if (!box.IsValid())
    {
        afCentre[0] = afCentre[1] = afCentre[2] = 0.0f;
        fRadius = 0.0f;
        return;
    }
    afCentre[0] = 0.5f * (box.m_vMin.x + box.m_vMax.x);
    afCentre[1] = 0.5f * (box.m_vMin.y + box.m_vMax.y);
    afCentre[2] = 0.5f * (box.m_vMin.z + box.m_vMax.z);
    const float fDx = box.m_vMax.x - box.m_vMin.x;
    const float fDy = box.m_vMax.y - box.m_vMin.y;
    const float fDz = box.m_vMax.z - box.m_vMin.z;
    // Half the box diagonal, so the sphere reaches the corners: a 2 x 3 x 6 box has diagonal 7 and
    // radius 3.5.
    fRadius = 0.5f * std::sqrt(fDx * fDx + fDy * fDy + fDz * fDz);
}
} // namespace FrameGeometry
