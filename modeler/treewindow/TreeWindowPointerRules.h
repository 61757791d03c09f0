#pragma once

// What the tree window's mouse handling computes from pointer positions and
// the heads-up geometry, apart from widgets and GL. Positions are widget
// pixels with y counted from the bottom edge.
namespace TreeWindowPointerRules
{
// A press counts as on a handle within this many pixels of it.
const float kHandleReach = 10.0f;
// The gust strength never drops below this, however low its handle goes.
const float kMinimumGustStrength = 0.026f;
// Wind strength change per pixel of an F + navigation drag.
const float kWindStrengthPerPixel = 0.0025f;

// The transform-tool mode after choosing nTool (1 translate, 2 rotate,
// 3 scale) while nCurrent is set: choosing the active tool again goes back
// to the selection tool (0).
int NextToolMode(int nCurrent, int nTool);

// Where a handle dragged to y sits on a gauge from fBottom to fTop, 0..1,
// with the grab offset taken off. False, fValue unchanged, for a gauge of
// no height.
bool GaugePosition(float fY, float fGrab, float fBottom, float fTop, float& fValue);

// The gust strength for a gust handle at fGustPosition (0..1 on the gauge):
// its height above the strength handle, never below kMinimumGustStrength.
// False for a gauge of no height.
bool GustStrengthAt(float fGustPosition, float fStrengthHandle, float fBottom, float fTop, float& fValue);

// The wind gauge's handles, as the heads-up drawing placed them.
struct WindGauge
{
    float m_fBottom = 0.0f;
    float m_fTop = 0.0f;
    float m_fStrengthHandle = 0.0f;
    float m_fGustStrengthHandle = 0.0f;
    float m_fGustFrequencyHandle = 0.0f;
    float m_fGustVarianceLow = 0.0f;
    float m_fGustVarianceHigh = 0.0f;
};

enum WindHandle
{
    kNoWindHandle = 0,
    kWindStrength = 1,
    kGustStrength = 2,
    kGustFrequency = 3,
    kGustVariance = 4
};

// The first handle under the pointer (the gust handles only while gusting);
// fWidth is the widget's width.
WindHandle HoveredWindHandle(const WindGauge& gauge, float fX, float fY, float fWidth, bool bGusting);

// The lightmap preview's square: from fMargin to fEdge on both axes.
struct PreviewSquare
{
    float m_fMargin = 0.0f;
    float m_fEdge = 0.0f;
    bool Contains(float fX, float fY) const
    {
        return fX >= m_fMargin && fX <= m_fEdge && fY >= m_fMargin && fY <= m_fEdge;
    }
};
// fViewPercent is "Viewport:Lightmap view %" (0..1).
PreviewSquare LightmapPreviewSquare(float fWidth, float fHeight, float fViewPercent);

// The point lies inside the triangle (or on its edge).
bool TriangleContains(const float afA[2], const float afB[2], const float afC[2], float fX, float fY);
} // namespace TreeWindowPointerRules
