// What the tree window shows: the render mode, draw flags and extras, edges,
// highlighting, the window's show toggles and the background slots.
#include "treewindow/ui/CTreeWindowDisplayToggles.h"

#include "model/TreeModel.h"
#include "shell/TreeWindowShell.h"
#include "treewindow/TreeWindowCommandHost.h"
#include "treewindow/TreeWindowProperties.h"
#include "treewindow/TreeWindowSettings.h"
#include "treewindow/TreeWindowToolbarState.h"
#include "treewindow/TreeWindowViewRules.h"
#include "view/gl/3dDisplaySystem.h"

#include "ZelImage.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "ZelSysApp.h"

#include <QAction>
#include <QCoreApplication>

namespace
{
// Does nothing when there is no host, so the slots can call it without a test of their own.
void RequestViewUpdate()
{
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->RequestViewUpdate();
}

void RequestTreeWindowRefresh()
{
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->RequestTreeWindowRefresh();
}
} // namespace

// Keeps references to the model, display, settings, toolbar and host without owning them, so they
// must outlive this object.
CTreeWindowDisplayToggles::CTreeWindowDisplayToggles(CTreeModel& model, C3dDisplaySystem& display,
                                                     const TreeWindowSettings& settings,
                                                     const TreeWindowToolbarState& toolbar,
                                                     TreeWindowCommandHost& host, CTreeWindowShell* pShell)
    : m_model(model), m_display(display), m_settings(settings), m_toolbar(toolbar), m_host(host), m_pShell(pShell)
{
}

// The queries read the window's properties on each call and no copy is kept here, so a toggle or
// an edit in the property bar shows at once.
bool CTreeWindowDisplayToggles::IsLightShown() const { return m_settings.BoolOf(kTwShowLight); }
bool CTreeWindowDisplayToggles::IsHeightIndicatorShown() const { return m_settings.BoolOf(kTwShowHeight); }
bool CTreeWindowDisplayToggles::IsAxisIndicatorShown() const { return m_settings.BoolOf(kTwShowAxisIndicator); }
bool CTreeWindowDisplayToggles::IsGridShown() const { return m_settings.BoolOf(kTwShowGrid); }
bool CTreeWindowDisplayToggles::IsGroundShadowShown() const { return m_settings.BoolOf(kTwShowGround); }

bool CTreeWindowDisplayToggles::IsConservingGraphicsMemory() const
{
    return m_settings.BoolOf(kTwConserveMemory);
}

void CTreeWindowDisplayToggles::SlotSetRenderMode()
{
    // The mode travels in the data of the action that fired. Called directly, not through a
    // signal, sender() is null and the slot does nothing.
    const QAction* pAction = qobject_cast<QAction*>(sender());
    if (pAction == nullptr)
        return;
    m_model.GetDrawState().SetRenderMode(pAction->data().toInt());
    RequestViewUpdate();
}

void CTreeWindowDisplayToggles::SlotRenderMode()
{
    // Needs no action data: the draw state itself remembers which mode came before.
    m_model.GetDrawState().RestorePreviousRenderMode();
    RequestViewUpdate();
}

void CTreeWindowDisplayToggles::SlotToggleDrawFlag()
{
    const QAction* pAction = qobject_cast<QAction*>(sender());
    if (pAction == nullptr)
        return;
    const uint32_t uiValue = static_cast<uint32_t>(pAction->data().toInt());
    // Any draw-flag toggle forgets the remembered extras.
    m_uiSavedExtras = 0;
    // XOR flips exactly the bits in the action's value: flags 5 with value 4 become 1, and the
    // same action again gives 5. A value with several bits flips each on its own, so a mixed state
    // stays mixed.
    m_model.GetDrawState().SetDrawFlags(m_model.GetDrawState().GetDrawFlags() ^ uiValue);
    // Both requests are needed: one brings the window's controls in line with the new flags, the
    // other repaints the scene.
    RequestTreeWindowRefresh();
    RequestViewUpdate();
}

void CTreeWindowDisplayToggles::SlotScribed(bool bChecked)
{
    (void)bChecked;
    // Flips the model's state, whatever the button reports.
    m_model.GetDrawState().SetShowEdges(!m_model.GetDrawState().IsShowingEdges());
    RequestViewUpdate();
}

void CTreeWindowDisplayToggles::SlotToggleExtras(bool bChecked)
{
    (void)bChecked;
    // A button that changes while the toolbar is being synchronised isn't a user's click; acting
    // on it would swap the extras again.
    if (m_toolbar.IsUpdatingToolbar())
        return;
    // The rule works on values and returns two results, the new flags and the extras to remember.
    // Both must be stored, or the next press would start from a stale memory.
    const TreeWindowViewRules::ExtrasToggle toggle =
        TreeWindowViewRules::ToggleExtras(m_model.GetDrawState().GetDrawFlags(), m_uiSavedExtras);
    m_uiSavedExtras = toggle.m_uiSavedExtras;
    m_model.GetDrawState().SetDrawFlags(toggle.m_uiFlags);
    RequestTreeWindowRefresh();
    RequestViewUpdate();
}

void CTreeWindowDisplayToggles::SlotToggleHighlighting(bool bChecked)
{
    (void)bChecked;
    if (m_toolbar.IsUpdatingToolbar())
        return;
    m_model.GetDrawState().SetHighlighting(!m_model.GetDrawState().IsHighlighting());
    m_model.GetDrawState().MarkBatchesDirty();
    m_model.GetDrawState().ToggleHighlighting();
    RequestViewUpdate();
}

void CTreeWindowDisplayToggles::SlotAllowNodeEditing()
{
    // The mode belongs to the edit tools, so the toolbar is refreshed afterwards through the host
    // to show it.
    m_model.GetEditTools().ToggleNodeEditing();
    m_host.RefreshToolbarState();
}

// Shared by the show toggles below: flips the bool property at the given index. A missing property
// is skipped, but the view update is requested all the same.
void CTreeWindowDisplayToggles::ToggleWindowBool(int nSlot)
{
    if (ZelProperty* pProperty = m_settings.GetWindowProperty(nSlot))
        pProperty->SetBool(!pProperty->GetBool());
    RequestViewUpdate();
}

void CTreeWindowDisplayToggles::ToggleOverlay()
{
    ToggleWindowBool(kTwShowOverlay);
}

void CTreeWindowDisplayToggles::ToggleLight()
{
    ToggleWindowBool(kTwShowLight);
}

void CTreeWindowDisplayToggles::ToggleAxisIndicator()
{
    ToggleWindowBool(kTwShowAxisIndicator);
}

void CTreeWindowDisplayToggles::ToggleHeightIndicator()
{
    ToggleWindowBool(kTwShowHeight);
}

void CTreeWindowDisplayToggles::ToggleGroundShadow()
{
    ToggleWindowBool(kTwShowGround);
}

void CTreeWindowDisplayToggles::ToggleGrid()
{
    ToggleWindowBool(kTwShowGrid);
}

void CTreeWindowDisplayToggles::SlotSelectBackgroundImage()
{
    if (m_pShell == nullptr)
        return;
    // Translations are looked up by context, and this one is "CTreeWindow", not this class's name;
    // changing it would lose the translated caption.
    const QString strCaption = QCoreApplication::translate("CTreeWindow", "Background image");
    const std::string strFile = m_pShell->GetOpenFileName(strCaption.toStdString(), ZelImageFileFilter());
    // An empty name means no file was chosen, so the current image stays. Clearing it is left to
    // SlotClearBackgroundImage, which writes the empty string on purpose.
    if (strFile.empty())
        return;
    if (ZelProperty* pImage = m_settings.GetWindowProperty(kTwBackgroundImage))
        pImage->SetString(strFile);
}

void CTreeWindowDisplayToggles::SlotClearBackgroundImage()
{
    if (ZelProperty* pImage = m_settings.GetWindowProperty(kTwBackgroundImage))
        pImage->SetString(std::string());
}

void CTreeWindowDisplayToggles::SlotEditBackground()
{
    HostServices* pApp = ZelSysApp::TreeModelHost();
    if (pApp == nullptr)
        return;
    // The window's properties are brought up first, then the filter narrows them to the background
    // entries.
    pApp->ShowWindowProperties();
    pApp->SetPropertyFilter("Background");
}

void CTreeWindowDisplayToggles::SlotViewportDisableBackground()
{
    // Goes through the display system, not a window property; the context menu reads the result
    // back from the current viewport's projection.
    m_display.ToggleBackgroundImage();
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->RequestViewUpdate();
}

void CTreeWindowDisplayToggles::SlotWindowProperties(bool bShow)
{
    // Unchecking the button is ignored: this slot only opens the properties and never hides them.
    // The overload without a parameter passes true.
    if (!bShow)
        return;
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->ShowWindowProperties();
}
