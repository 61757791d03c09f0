#pragma once

#include "treewindow/TreeWindowShotRules.h"

#include <cstdint>

class C3dDisplaySystem;
class CTreeModel;
class CTreeWindowRenderState;

// What a shot draws with, set on the model, the view and the preview shaders
// for the guard's life and put back when it ends, whatever the shot's
// outcome: the screenshot flags, the material export, the shader outputs and
// render mode, the wind, the hidden guides, the transparency, the
// background, the grid, the ground and its shadow, alpha test and blending.
class CShotStateGuard
{
public:
    // bRenderingFlag: the window's own "a shot renders" flag.
    CShotStateGuard(CTreeModel& model, C3dDisplaySystem& display, CTreeWindowRenderState& renderState,
                    bool& bRenderingFlag, const TreeWindowShotRules::ShotPlan& plan, bool bMaterial);
    ~CShotStateGuard();
    CShotStateGuard(const CShotStateGuard&) = delete;
    CShotStateGuard& operator=(const CShotStateGuard&) = delete;

private:
    CTreeModel& m_model;
    C3dDisplaySystem& m_display;
    CTreeWindowRenderState& m_renderState;
    bool& m_bRenderingFlag;
    int m_nForcedRenderMode = -1;
    int m_nModeBefore = 0;
    bool m_bWindSuspended = false;
    uint32_t m_uiDrawFlags = 0;
    int m_nTransparency = 0;
    int m_nBackgroundStyle = 0;
    bool m_bGrid = false;
    bool m_bGroundAllowed = false;
    bool m_bAlphaTest = false;
    bool m_bBlending = false;
};
