#pragma once

#include "treewindow/TreeWindowFrameRules.h"
#include "treewindow/TreeWindowPointerRules.h"

#include <cstdint>

// The tree window's heads-up interaction between press and release: which
// slider or wind handle the pointer is near, which one is dragged and where
// it was grabbed, and the heads-up geometry the drawing leaves for the hit
// tests (widget pixels, y from the bottom).
struct TreeWindowPointerState
{
    bool m_bLodSliderHover = false;
    bool m_bLodSliderDrag = false;
    float m_fLodSliderGrab = 0.0f;
    bool m_bWindStrengthHover = false;
    bool m_bWindStrengthDrag = false;
    float m_fWindStrengthGrab = 0.0f;
    bool m_bGustStrengthHover = false;
    bool m_bGustStrengthDrag = false;
    float m_fGustStrengthGrab = 0.0f;
    bool m_bGustFrequencyHover = false;
    bool m_bGustFrequencyDrag = false;
    float m_fGustFrequencyGrab = 0.0f;
    bool m_bGustVarianceHover = false;
    bool m_bGustVarianceDrag = false;
    // A lightmap-preview click selected something: moves do nothing until
    // the next press.
    bool m_bLightmapClickDone = false;

    // Written by the heads-up drawing on every frame that draws the slider
    // or the gauges; the hit tests answer from the last such frame.
    float m_fLodSliderBottom = 0.0f;
    float m_fLodSliderTop = 0.0f;
    float m_fLodSliderHandle = 0.0f;
    // The slider's column: x from m_fLodSliderLeft to m_fLodSliderRight.
    float m_fLodSliderLeft = 0.0f;
    float m_fLodSliderRight = 0.0f;
    TreeWindowPointerRules::WindGauge m_wind;
    // The wind column's left edge; the column runs to the widget's right edge.
    float m_fWindColumnLeft = 0.0f;
    bool m_bWindShown = false;

    // The slider's column (the hit rule is the heads-up display's).
    bool IsOverLodSlider(float fX, float fY) const
    {
        return fX >= m_fLodSliderLeft && fX <= m_fLodSliderRight &&
               TreeWindowFrameRules::IsOverLodSlider(m_fLodSliderTop, m_fLodSliderBottom, fX, fY);
    }
    // The wind column only; the window adds the wind square below the light
    // corner, which needs the view's height.
    bool IsOverWindColumn(float fX, float fY, float fWidth) const
    {
        return fX >= m_fWindColumnLeft && fX <= fWidth &&
               TreeWindowFrameRules::IsOverWindControls(m_bWindShown, m_wind.m_fTop, m_wind.m_fBottom, true, fX, fY,
                                                        static_cast<uint32_t>(fWidth), 0);
    }
    bool AnyWindDrag() const
    {
        return m_bWindStrengthDrag || m_bGustStrengthDrag || m_bGustFrequencyDrag || m_bGustVarianceDrag;
    }
    bool AnyHover() const
    {
        return m_bLodSliderHover || m_bWindStrengthHover || m_bGustStrengthHover || m_bGustFrequencyHover ||
               m_bGustVarianceHover;
    }
    void ClearWindDrags()
    {
        m_bWindStrengthDrag = m_bGustStrengthDrag = m_bGustFrequencyDrag = m_bGustVarianceDrag = false;
    }
    void ClearWindHovers()
    {
        m_bWindStrengthHover = m_bGustStrengthHover = m_bGustFrequencyHover = m_bGustVarianceHover = false;
    }
};
