/*
 * Puts the model, the display and the shader constants into the state a screenshot needs, and
 * undoes it on destruction. The constructor saves the values that can differ from view to view and
 * then overrides them; the destructor writes the saved ones back. Flags and shader outputs that
 * count as off outside a shot are not saved but simply switched off at the end. For that reason
 * guards must not be nested: the inner one's end would switch them off for the outer one. The
 * guard has to be alive around CShotRenderer::Render, which changes some of the saved settings
 * itself.
 */
#include "treewindow/gl/CShotStateGuard.h"

#include "document/TreeWindowRenderState.h"
#include "forces/MaterialExportFlag.h"
#include "model/TreeModel.h"
#include "shaders/CShaderManager.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/ViewReaders.h"

namespace
{
// Component 2 carries the transmission output as 1 or 0; component 1 is held at 0 during the shot
// and after it.
const int kMaterialRegister = 34;
// The constructor does not write this register; its component 2 is zeroed when the guard ends.
const int kScreenshotRegister = 40;
// Guides a shot never shows.
const uint32_t kHiddenGuideFlags = 0x1E0;
// The clear colour alone behind the scene.
const int kPlainBackgroundStyle = 3;
} // namespace

// The guard keeps references, and its destructor writes through them, so the model, display,
// render state and flag must outlive it.
CShotStateGuard::CShotStateGuard(CTreeModel& model, C3dDisplaySystem& display, CTreeWindowRenderState& renderState,
                                 bool& bRenderingFlag, const TreeWindowShotRules::ShotPlan& plan, bool bMaterial)
    : m_model(model), m_display(display), m_renderState(renderState), m_bRenderingFlag(bRenderingFlag)
{
    const TreeWindowShotRules::ShotOptions& shot = plan.m_options;
    CShaderManager& manager = m_model.GetBatches().GetShaderManager();
    C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    TreeDrawState& draw = m_model.GetDrawState();

    m_bRenderingFlag = true;
    m_renderState.m_bRenderingScreenshot = true;
    g_bMaterialExport = bMaterial;
    draw.MarkBatchesDirty();
    manager.SetConstantComponent(kMaterialRegister, 1, 0.0f);
    manager.SetConstantComponent(kMaterialRegister, 2, shot.m_bTransmissionOutput ? 1.0f : 0.0f);
    draw.SetSpecularOutput(shot.m_bSpecularOutput);
    draw.SetTransmissionOutput(shot.m_bTransmissionOutput);
    // A negative mode in the plan means the view's own mode is kept. The plan's value is stored
    // too, because the destructor tests it to know whether there is a mode to put back.
    m_nModeBefore = draw.GetRenderMode();
    m_nForcedRenderMode = shot.m_nRenderMode;
    if (m_nForcedRenderMode >= 0)
        draw.SetRenderMode(m_nForcedRenderMode);
    m_bWindSuspended = m_model.GetBakeTools().IsWindSuspended();
    m_model.GetBakeTools().SetWindSuspended(false);
    m_uiDrawFlags = draw.GetDrawFlags();
    // Clears the guide bits and keeps the rest: flags of 0x23 become 0x03 for the shot, and 0x23
    // returns afterwards.
    draw.SetDrawFlags(m_uiDrawFlags & ~kHiddenGuideFlags);
    m_nTransparency = draw.GetTransparencyStyle();
    draw.SetTransparencyStyle(1);
    // Saved even when the plan leaves the background alone, so the destructor can restore it
    // without asking.
    m_nBackgroundStyle = settings.m_nBackgroundStyle;
    if (plan.m_bPlainBackground)
        settings.m_nBackgroundStyle = kPlainBackgroundStyle;
    m_bGrid = m_display.GetGrids().IsShown();
    m_display.GetGrids().SetShown(false);
    m_bGroundAllowed = settings.m_bGroundShadowAllowed;
    settings.m_bGroundShadowAllowed = plan.m_bGroundShadowAllowed;
    // These two are saved but not changed here. CShotRenderer::Render turns the alpha test on and
    // blending off, and the destructor undoes that.
    m_bAlphaTest = settings.m_bAlphaTest;
    m_bBlending = settings.m_bBlending;
    ViewReaders::SetGroundHidden(!shot.m_bGround);
}

// Runs on every way out of the guard's scope, early returns and exceptions included.
CShotStateGuard::~CShotStateGuard()
{
    CShaderManager& manager = m_model.GetBatches().GetShaderManager();
    C3dDisplaySystem::RenderSettings& settings = m_display.GetRenderSettings();
    TreeDrawState& draw = m_model.GetDrawState();

    // The ground's hidden state is not saved: after a shot the ground is always unhidden.
    ViewReaders::SetGroundHidden(false);
    m_bRenderingFlag = false;
    m_renderState.m_bRenderingScreenshot = false;
    m_model.GetBakeTools().SetWindSuspended(m_bWindSuspended);
    draw.SetDrawFlags(m_uiDrawFlags);
    draw.SetTransparencyStyle(m_nTransparency);
    m_display.GetGrids().SetShown(m_bGrid);
    settings.m_bGroundShadowAllowed = m_bGroundAllowed;
    settings.m_bAlphaTest = m_bAlphaTest;
    settings.m_bBlending = m_bBlending;
    // Render leaves this at the plan's alpha choice, so it is cleared here for the normal view.
    settings.m_bStencilMark = false;
    draw.MarkBatchesDirty();
    manager.SetConstantComponent(kScreenshotRegister, 2, 0.0f);
    g_bMaterialExport = false;
    settings.m_nBackgroundStyle = m_nBackgroundStyle;
    manager.SetConstantComponent(kMaterialRegister, 1, 0.0f);
    manager.SetConstantComponent(kMaterialRegister, 2, 0.0f);
    draw.SetSpecularOutput(false);
    draw.SetTransmissionOutput(false);
    // Without a forced mode the constructor did not touch the render mode, so it is left alone
    // here too.
    if (m_nForcedRenderMode >= 0)
        draw.SetRenderMode(m_nModeBefore);
}
