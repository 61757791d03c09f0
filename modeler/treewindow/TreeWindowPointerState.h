#pragma once

#include "treewindow/TreeWindowPointerRules.h"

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

    // Written by the heads-up drawing each frame.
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

    // The slider's column, reaching a handle's width past its ends.
    bool IsOverLodSlider(float fX, float fY) const
    {
        return m_fLodSliderRight > m_fLodSliderLeft && fX >= m_fLodSliderLeft && fX <= m_fLodSliderRight &&
               fY >= m_fLodSliderBottom - TreeWindowPointerRules::kHandleReach &&
               fY <= m_fLodSliderTop + TreeWindowPointerRules::kHandleReach;
    }
    bool IsOverWindControls(float fX, float fY, float fWidth) const
    {
        return m_bWindShown && fX >= m_fWindColumnLeft && fX <= fWidth &&
               fY >= m_wind.m_fBottom - TreeWindowPointerRules::kHandleReach &&
               fY <= m_wind.m_fTop + TreeWindowPointerRules::kHandleReach;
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
