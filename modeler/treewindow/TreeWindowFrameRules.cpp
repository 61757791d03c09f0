/*
 * Computes a frame's render settings and the pixel layout of its on-screen controls from plain
 * numbers, without keeping state. The slider and gauge functions return columns and handle
 * heights; the hit tests take a column's top and bottom back as arguments, so a caller has to pass
 * the values it drew with for clicks to match the picture. Short columns count as hidden, and
 * their hit tests fail.
 */
#include "treewindow/TreeWindowFrameRules.h"

#include "treewindow/TreeWindowRules.h"

#include <algorithm>
#include <cmath>

namespace TreeWindowFrameRules
{
TransparencyStates TransparencyStatesFor(int nStyle)
{
    // Styles: best available, alpha test only, blending only, both, none.
    static const TransparencyStates s_aStates[] = {
        {true, false, true, false}, {false, true, true, false}, {false, true, false, true},
        {false, true, true, true},  {false, true, false, false},
    };
    // Unlike style 1, the fallback leaves both alpha-to-coverage switches off, so the current
    // setting stays as it is.
    if (nStyle < 0 || nStyle >= static_cast<int>(sizeof(s_aStates) / sizeof(s_aStates[0])))
        return TransparencyStates{};
    return s_aStates[nStyle];
}

bool IsGridShownForFrame(bool bShowGrid, int nRenderMode)
{
    return bShowGrid && nRenderMode != TreeWindowRules::kRenderModeGeometryNormalMap &&
           nRenderMode != TreeWindowRules::kRenderModeOverdraw && nRenderMode != TreeWindowRules::kRenderModeNormalMap;
}

std::array<float, 4> ShadowParameters(float fBias, int nResolution, int nRenderMode)
{
    const bool bRealistic = nRenderMode == kRenderModeShadowed || nRenderMode == kRenderModeRealistic;
    // A resolution of 0 never reaches a shader as a division by zero.
    const float fTexel = nResolution > 0 ? 1.0f / static_cast<float>(nResolution) : 0.0f;
    return {fBias, fTexel, 0.0f, bRealistic ? 1.0f : 0.0f};
}

DragTurn DragTurnFor(float fDx, float fDy, bool bShift)
{
    // A tie goes to the horizontal part. With Shift, (10, 4) turns by 20 and does not tilt; (3,
    // -8) tilts by -2 and does not turn.
    if (std::fabs(fDx) >= std::fabs(fDy))
        fDy = 0.0f;
    else
        fDx = 0.0f;
    return {fDx * (bShift ? 2.0f : 1.0f), fDy * 0.25f};
}

SafeFrame SafeFrameFor(float fPictureWidth, float fPictureHeight, uint32_t uiViewWidth, uint32_t uiViewHeight)
{
    const float fW = static_cast<float>(uiViewWidth);
    const float fH = static_cast<float>(uiViewHeight);
    if (fW <= 0.0f || fH <= 0.0f || fPictureHeight <= 0.0f)
        return SafeFrame{0.0f, fW};
    // Reduces to picture aspect times view height: a 1920 x 1080 picture in a 1000 x 540 view is
    // 960 wide and starts at 20. In an 800 wide view it would start at -80, since a frame wider
    // than the view is not cut.
    const float fWidth = (fPictureWidth / fW) / (fPictureHeight / fH) * fW;
    return SafeFrame{(fW - fWidth) * 0.5f, fWidth};
}

float LodDistanceY(float fTop, const LodDistances& distances, float fDistance)
{
    const float fSpan = distances.m_fBillboardEnd - distances.m_fNear;
    // The near distance maps to the top and the billboard end to 5. With top 105, near 0 and end
    // 200, a distance of 50 gives 0.25 and a height of 80. Distances outside that span land
    // outside the column, so LodSliderFor clamps them.
    const float fT = fSpan != 0.0f ? (fDistance - distances.m_fNear) / fSpan : 0.0f;
    return 5.0f + (fTop - 5.0f) * (1.0f - fT);
}

LodSliderGeometry LodSliderFor(float fSplitY, float fLevel, bool bDistanceMode, const LodDistances& distances)
{
    LodSliderGeometry geometry;
    geometry.m_fBottom = 5.0f;
    geometry.m_fTop = fSplitY - 25.0f;
    geometry.m_bShown = geometry.m_fTop - geometry.m_fBottom > kMinimumColumnHeight;
    if (!geometry.m_bShown)
        return geometry;
    // Level 1 puts the handle at the top's opposite end, the bottom; level 0 puts it at the top.
    geometry.m_fHandle = geometry.m_fBottom + (geometry.m_fTop - geometry.m_fBottom) * (1.0f - fLevel);
    if (bDistanceMode)
    {
        // The lower limit is the constant 5 because m_fBottom is itself overwritten next. The
        // early return above guarantees a top over 45, which keeps the clamp's limits in order.
        const auto clampY = [&geometry](float fY) { return std::clamp(fY, 5.0f, geometry.m_fTop); };
        geometry.m_fBottom = clampY(LodDistanceY(geometry.m_fTop, distances, distances.m_fFar));
        geometry.m_fHandle = clampY(LodDistanceY(geometry.m_fTop, distances, distances.m_fCurrent));
    }
    return geometry;
}

WindGaugeGeometry WindGaugesFor(const WindGaugeInputs& inputs)
{
    WindGaugeGeometry geometry;
    geometry.m_fTop = inputs.m_fTopEdge - 65.0f - 58.5f - 5.0f;
    // The column is at most 400 tall and stays 25 above the split: top edge 800 and split 200 give
    // top 671.5 and bottom 271.5.
    geometry.m_fBottom = std::max(inputs.m_fSplitY + 25.0f, geometry.m_fTop - 400.0f);
    const float fL = geometry.m_fTop - geometry.m_fBottom;
    geometry.m_fWindHandle = geometry.m_fBottom + fL * inputs.m_fStrength;
    // Gust strength is stacked on wind strength and capped at the top: in that 400 tall column,
    // strengths 0.25 and 0.5 put the handles at 371.5 and 571.5.
    geometry.m_fGustHandle =
        std::min(geometry.m_fTop, geometry.m_fBottom + fL * (inputs.m_fGustStrength + inputs.m_fStrength));
    geometry.m_bShown = fL >= kMinimumColumnHeight;
    if (!geometry.m_bShown)
        return geometry;
    const float fV = fL * inputs.m_fGustVariance;
    // The handle may sit below the wind handle when the top is lower still.
    const float fLow = std::min(geometry.m_fWindHandle, geometry.m_fTop);
    // The band is centred on the gust handle but cut at the wind handle and the top, so it can be
    // lopsided: a variance of 0.6 there gives 371.5 to 671.5.
    geometry.m_fVarianceLow = std::clamp(geometry.m_fGustHandle - fV, fLow, geometry.m_fTop);
    geometry.m_fVarianceHigh = std::clamp(geometry.m_fGustHandle + fV, fLow, geometry.m_fTop);
    geometry.m_fFrequencyHandle = geometry.m_fBottom + fL * inputs.m_fGustFrequency;
    return geometry;
}

bool IsOverLodSlider(float fTop, float fBottom, float fX, float fY)
{
    // The bottom only decides whether the column is tall enough; the strip below it counts as a
    // hit too.
    return fTop - fBottom > kMinimumColumnHeight && fX < 37.0f && fY < fTop + 5.0f;
}

bool IsOverWindControls(bool bWindActive, float fTop, float fBottom, bool bNavigating, float fX, float fY,
                        uint32_t uiViewWidth, uint32_t uiViewHeight)
{
    const float fW = static_cast<float>(uiViewWidth);
    const float fH = static_cast<float>(uiViewHeight);
    // The gauges need active wind but ignore navigation, while the square below works the other
    // way round.
    if (bWindActive && fTop - fBottom > kMinimumColumnHeight && fX > fW - 51.0f && fY > fBottom - 5.0f &&
        fY < fTop + 5.0f)
        return true;
    // The wind square below the light corner.
    return !bNavigating && fX > fW - kCornerSize && fY > fH - 2.0f * kCornerSize && fY < fH - kCornerSize;
}

bool IsOverLightCorner(bool bNavigating, float fX, float fY, uint32_t uiViewWidth, uint32_t uiViewHeight)
{
    return !bNavigating && fX > static_cast<float>(uiViewWidth) - kCornerSize &&
           fY > static_cast<float>(uiViewHeight) - kCornerSize;
}
} // namespace TreeWindowFrameRules
