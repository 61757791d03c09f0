/*
 * Derives the preview's camera values and centred viewport in a single pass. The camera values are
 * set before the usability check, so an unusable tree still carries them, with a viewport of size
 * 0.
 */
#include "billboards/EffectPreviewView.h"

#include <algorithm>
#include <cmath>

SEffectPreviewView ComputeEffectPreviewView(int32_t nWidth, int32_t nHeight, float fBottom, float fTop, float fRadius)
{
    SEffectPreviewView view;
    view.m_fRadius = fRadius;
    view.m_fMid = (fBottom + fTop) * 0.5f;
    view.m_fHalf = std::max(view.m_fMid - fBottom, fTop - view.m_fMid);
    view.m_fDistance = 2.0f * std::max(view.m_fHalf, fRadius);
    const bool bUsable = std::isfinite(fRadius) && std::isfinite(view.m_fHalf) && fRadius > 0.0f &&
                         view.m_fHalf > 0.0f && nWidth > 0 && nHeight > 0;
    if (!bUsable)
        return view;
    const float w = static_cast<float>(nWidth);
    const float h = static_cast<float>(nHeight);
    const float sx = w / (view.m_fDistance * fRadius);
    const float sy = h / (view.m_fDistance * view.m_fHalf);
    const float m = std::max(sx, sy);
    // The tighter axis fills the widget. For 200 x 100, radius 5 and half height 10, sx is 2 and
    // sy 0.5, giving 50 x 100 at (75, 0).
    view.m_nWidth = static_cast<int32_t>(w * sy / m);
    view.m_nHeight = static_cast<int32_t>(h * sx / m);
    view.m_nX = (nWidth - view.m_nWidth) / 2;
    view.m_nY = (nHeight - view.m_nHeight) / 2;
    return view;
}
