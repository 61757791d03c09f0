// The window's side of the heads-up display (drawn by treewindow/gl/
// CTreeWindowHud): its resources and per-frame inputs, the hit tests that
// find the slider and the gauges as last drawn, and the view toggles.

#include "treewindow/ui/CTreeWindow.h"

#include "treewindow/TreeWindowFrameRules.h"
#include "treewindow/TreeWindowPointerState.h"
#include "wind/CFan.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"

// --- resources ---------------------------------------------------------------------------------

void CTreeWindow::LoadDisplayResources()
{
    if (ZelProperty* pLayout = GetWindowProperty(kTwLayout))
        pLayout->SetInt(m_cDisplaySystem.GetLayout());
    ZelSysApp* pApp = ZelSysApp::Instance();
    const std::string strData = (pApp != nullptr ? pApp->GetAppDirectory() : std::string()) + "/../app_data/";
    m_hud.LoadDisplayResources(strData);
    m_cDisplaySystem.LoadDisplayResources();
    m_shadows.BuildShadowResolutionOptionsFromDriver();
    ApplyGradientBackground();
}

// --- overlay ---------------------------------------------------------------------------------------

void CTreeWindow::DrawHud()
{
    CTreeWindowHud::Frame frame;
    frame.m_uiWidth = m_uiViewWidth;
    frame.m_uiHeight = m_uiViewHeight;
    frame.m_bOverlay = BoolOf(kTwShowOverlay);
    frame.m_bConservingMemory = IsConservingGraphicsMemory();
    frame.m_bWindGusting = IsWindGustingEnabled();
    frame.m_fLightmapView = FloatOf(kTwLightmapView);
    frame.m_bSafeFrame = BoolOf(kTwSafeFrameShow);
    frame.m_fSafeFrameWidth = FloatOf(kTwSafeFrameWidth);
    frame.m_fSafeFrameHeight = FloatOf(kTwSafeFrameHeight);
    m_hud.DrawHud(frame);
}

// --- hit tests --------------------------------------------------------------------------------------

bool CTreeWindow::IsOverLodSlider(const ZelMouseState& state) const
{
    float fX = 0.0f;
    float fY = 0.0f;
    state.GetPosition(fX, fY);
    return m_pointer.IsOverLodSlider(fX, fY);
}

bool CTreeWindow::IsOverWindControls(const ZelMouseState& state) const
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    float fX = 0.0f;
    float fY = 0.0f;
    state.GetPosition(fX, fY);
    // The gauge column as last drawn, or the wind square below the light corner.
    return m_pointer.IsOverWindColumn(fX, fY, static_cast<float>(m_uiViewWidth)) ||
           TreeWindowFrameRules::IsOverWindControls(false, 0.0f, 0.0f, pApp != nullptr && pApp->IsNavigationInput(0),
                                                    fX, fY, m_uiViewWidth, m_uiViewHeight);
}

bool CTreeWindow::IsOverLightCorner(const ZelMouseState& state) const
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    float fX = 0.0f;
    float fY = 0.0f;
    state.GetPosition(fX, fY);
    return TreeWindowFrameRules::IsOverLightCorner(pApp != nullptr && pApp->IsNavigationInput(0), fX, fY,
                                                   m_uiViewWidth, m_uiViewHeight);
}

// --- toggles --------------------------------------------------------------------------------------------

bool CTreeWindow::IsLightShown() const { return BoolOf(kTwShowLight); }
bool CTreeWindow::IsHeightIndicatorShown() const { return BoolOf(kTwShowHeight); }
bool CTreeWindow::IsAxisIndicatorShown() const { return BoolOf(kTwShowAxisIndicator); }
bool CTreeWindow::IsGridShown() const { return BoolOf(kTwShowGrid); }
bool CTreeWindow::IsGroundShadowShown() const { return BoolOf(kTwShowGround); }

bool CTreeWindow::IsConservingGraphicsMemory() const
{
    return BoolOf(kTwConserveMemory);
}

bool CTreeWindow::IsWindGustingEnabled() const
{
    CFan* pFan = m_cTreeModel.GetFan();
    const ZelProperty* pGusting = pFan != nullptr ? pFan->FindProperty("Gusting:Enabled") : nullptr;
    return pGusting != nullptr && pGusting->GetBool();
}

