#pragma once

#include <array>
#include <cstdint>

// The tree window frame's rules that need no GL: the transparency table,
// the grid of the frame, the shadow register, the light and fan drag, and
// the geometry of the heads-up display's safe frame, level-of-detail slider
// and wind gauges with the hit tests the mouse handlers ask. Coordinates are
// view pixels with the origin at the lower left.
namespace TreeWindowFrameRules
{
const int kRenderModeShadowed = 5;
const int kRenderModeRealistic = 11;
// The render mode whose HUD shows the lightmap layout.
const int kRenderModeLightmapDensity = 12;
// Slider and gauges are drawn and hit only above this height.
const float kMinimumColumnHeight = 40.0f;
// The light corner (and the wind square below it) of the view.
const float kCornerSize = 65.0f;

// What one "General Rendering:Transparency" value asks of the frame.
// Out-of-range values leave alpha-to-coverage alone and test alpha.
struct TransparencyStates
{
    bool m_bEnableAlphaToCoverage = false;
    bool m_bDisableAlphaToCoverage = false;
    bool m_bAlphaTest = true;
    bool m_bBlending = false;
};
TransparencyStates TransparencyStatesFor(int nStyle);

// The frame shows the grid only when the property says so and the mode is
// none of the flat maps (geometry normal map, overdraw, normal map).
bool IsGridShownForFrame(bool bShowGrid, int nRenderMode);

// Register 37: (bias, 1 / resolution, 0, 1 in the realistic modes else 0).
std::array<float, 4> ShadowParameters(float fBias, int nResolution, int nRenderMode);

// A mouse drag on the light or the fan: only the larger component turns;
// the horizontal one about the world Z (doubled with Shift), the vertical
// one tilts by a quarter degree per pixel.
struct DragTurn
{
    float m_fTurnDegrees = 0.0f;
    float m_fTiltDegrees = 0.0f;
};
DragTurn DragTurnFor(float fDx, float fDy, bool bShift);

// The screenshot safe frame: the picture's aspect over the full view height.
struct SafeFrame
{
    float m_fX0 = 0.0f;
    float m_fWidth = 0.0f;
};
SafeFrame SafeFrameFor(float fPictureWidth, float fPictureHeight, uint32_t uiViewWidth, uint32_t uiViewHeight);

// The level-of-detail slider's column.
struct LodSliderGeometry
{
    float m_fBottom = 5.0f;
    float m_fTop = 5.0f;
    float m_fHandle = 5.0f;
    bool m_bShown = false;
};
struct LodDistances
{
    float m_fNear = 0.0f;
    float m_fFar = 0.0f;
    float m_fBillboardStart = 0.0f;
    float m_fBillboardEnd = 0.0f;
    float m_fCurrent = 0.0f;
};
// fSplitY: the layout's horizontal split; fLevel: the current level fraction.
// In distance mode the bottom and the handle follow the distances.
LodSliderGeometry LodSliderFor(float fSplitY, float fLevel, bool bDistanceMode, const LodDistances& distances);
// The height of a distance on the distance-mode slider.
float LodDistanceY(float fTop, const LodDistances& distances, float fDistance);

// The wind gauges' column and handles.
struct WindGaugeGeometry
{
    float m_fBottom = 0.0f;
    float m_fTop = 0.0f;
    float m_fWindHandle = 0.0f;
    float m_fGustHandle = 0.0f;
    float m_fVarianceLow = 0.0f;
    float m_fVarianceHigh = 0.0f;
    float m_fFrequencyHandle = 0.0f;
    // The column is taller than the minimum: handles, band and knobs draw.
    bool m_bShown = false;
};
struct WindGaugeInputs
{
    float m_fTopEdge = 0.0f;
    float m_fSplitY = 0.0f;
    float m_fStrength = 0.0f;
    float m_fGustStrength = 0.0f;
    float m_fGustVariance = 0.0f;
    float m_fGustFrequency = 0.0f;
};
WindGaugeGeometry WindGaugesFor(const WindGaugeInputs& inputs);

// Hit tests on the geometry of the last drawn frame.
bool IsOverLodSlider(float fTop, float fBottom, float fX, float fY);
bool IsOverWindControls(bool bWindActive, float fTop, float fBottom, bool bNavigating, float fX, float fY,
                        uint32_t uiViewWidth, uint32_t uiViewHeight);
bool IsOverLightCorner(bool bNavigating, float fX, float fY, uint32_t uiViewWidth, uint32_t uiViewHeight);
} // namespace TreeWindowFrameRules
