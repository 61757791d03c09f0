// The window's side of the heads-up display (drawn by treewindow/gl/
// CTreeWindowHud): its resources and per-frame inputs.

#include "treewindow/ui/CTreeWindow.h"

#include "wind/CFan.h"

#include "ZelProperty.h"
#include "ZelSysApp.h"

namespace
{
// A model without a fan, or a fan without the property, counts as not gusting, so DrawHud() can
// call this for any model.
bool IsWindGusting(const CTreeModel& model)
{
    const CFan* pFan = model.GetFan();
    const ZelProperty* pGusting = pFan != nullptr ? pFan->FindProperty("Gusting:Enabled") : nullptr;
    return pGusting != nullptr && pGusting->GetBool();
}
} // namespace

// --- resources ---------------------------------------------------------------------------------

void CTreeWindow::LoadDisplayResources()
{
    // Copies the display system's current layout into the window property, so that the property
    // agrees with what is displayed.
    if (ZelProperty* pLayout = GetWindowProperty(kTwLayout))
        pLayout->SetInt(m_cDisplaySystem.GetLayout());
    ZelSysApp* pApp = ZelSysApp::Instance();
    // The data folder sits beside the application directory: /opt/tool/bin gives
    // /opt/tool/bin/../app_data/, which is /opt/tool/app_data/.
    const std::string strData = (pApp != nullptr ? pApp->GetAppDirectory() : std::string()) + "/../app_data/";
    m_hud.LoadDisplayResources(strData);
    m_cDisplaySystem.LoadDisplayResources();
    m_shadows.BuildShadowResolutionOptionsFromDriver();
    ApplyGradientBackground();
}

// --- overlay ---------------------------------------------------------------------------------------

void CTreeWindow::DrawHud()
{
    // The frame is filled anew on every draw from the properties, toggles and model, so a changed
    // setting shows at the next draw without any notification. A new HUD input needs a field here
    // as well.
    CTreeWindowHud::Frame frame;
    frame.m_uiWidth = m_uiViewWidth;
    frame.m_uiHeight = m_uiViewHeight;
    frame.m_bOverlay = BoolOf(kTwShowOverlay);
    frame.m_bConservingMemory = m_displayToggles.IsConservingGraphicsMemory();
    frame.m_bWindGusting = IsWindGusting(m_cTreeModel);
    frame.m_fLightmapView = FloatOf(kTwLightmapView);
    frame.m_bSafeFrame = BoolOf(kTwSafeFrameShow);
    frame.m_fSafeFrameWidth = FloatOf(kTwSafeFrameWidth);
    frame.m_fSafeFrameHeight = FloatOf(kTwSafeFrameHeight);
    m_hud.DrawHud(frame);
}
