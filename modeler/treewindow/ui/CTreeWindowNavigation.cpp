// The tree window's camera and navigation slots: zoom, the transform tool,
// cameras, viewports, layout, selection style and the focus modes.
#include "treewindow/ui/CTreeWindowNavigation.h"

#include "import/CFbxScenePreview.h"
#include "model/TreeModel.h"
#include "treewindow/TreeWindowCommandHost.h"
#include "treewindow/TreeWindowFocusMode.h"
#include "treewindow/TreeWindowPointerRules.h"
#include "treewindow/TreeWindowProperties.h"
#include "treewindow/TreeWindowSettings.h"
#include "treewindow/ui/SenderAction.h"
#include "treewindow/ui/CTreeWindowCameras.h"
#include "view/gl/3dDisplaySystem.h"
#include "view/gl/Projection.h"
#include "view/gl/ViewPicking.h"

#include "Zel3dCamera.h"
#include "ZelProperty.h"
#include "HostServices.h"
#include "ZelSysApp.h"

#include <QAction>
#include <QVariant>

namespace
{
// Does nothing when no tree model host is installed, so the slots can call it without a check of
// their own.
void RequestViewUpdate()
{
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->RequestViewUpdate();
}
} // namespace

// Stores references and copies nothing, so each object passed in must outlive this one.
CTreeWindowNavigation::CTreeWindowNavigation(CTreeModel& model, C3dDisplaySystem& display,
                                             const TreeWindowSettings& settings, ZelPropertyContainer& properties,
                                             TreeWindowCommandHost& host, TreeWindowFocusMode& focus,
                                             CTreeWindowCameras& cameras)
    : m_model(model), m_display(display), m_settings(settings), m_properties(properties), m_host(host),
      m_focus(focus), m_cameras(cameras)
{
}

// --- zoom -------------------------------------------------------------------------------------------------

void CTreeWindowNavigation::SlotZoomAll()
{
    // The sending action's data supplies the flag. Without a usable sender the flag is false.
    m_display.ZoomAll(SenderAction::BoolOr(sender(), false));
    RequestViewUpdate();
}

void CTreeWindowNavigation::SlotZoomSelected()
{
    m_display.ZoomSelected(SenderAction::BoolOr(sender(), false));
    RequestViewUpdate();
}

void CTreeWindowNavigation::SlotZoomResult()
{
    // The default here is true, so a call that carries no data frames the whole scene. Data of
    // false frames the selection instead.
    if (SenderAction::BoolOr(sender(), true))
        m_display.ZoomAll(false);
    else
        m_display.ZoomSelected(false);
    RequestViewUpdate();
}

void CTreeWindowNavigation::SlotZoomSmart()
{
    // One nonzero count among the five kinds is enough to frame the selection. With five zeros
    // there would be nothing to frame, so the whole scene is taken instead.
    const SelectionCounts& counts = m_model.GetEditTools().GetSelectionCounts();
    const bool bAny = counts.m_nSelectedGenerators != 0 || counts.m_nSelectedNodes != 0 ||
                      counts.m_nSelectedForces != 0 || counts.m_nSelectedCollisionObjects != 0 ||
                      counts.m_nSelectedControlPoints != 0;
    if (bAny)
        m_display.ZoomSelected(false);
    else
        m_display.ZoomAll(false);
    RequestViewUpdate();
}

// --- transform tool ---------------------------------------------------------------------------------------

void CTreeWindowNavigation::SetModeProperty(int nMode)
{
    // A missing property skips the write, but the refreshes below still run.
    if (ZelProperty* pMode = m_settings.GetWindowProperty(kTwManipulatorMode))
        pMode->SetInt(nMode);
    // Runs before the host is asked to refresh, so that the property bar and the views are redrawn
    // after the new mode has been handed on.
    m_properties.UpdateProperties();
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
    {
        pApp->RefreshPropertyBar(false, false);
        pApp->RequestTreeWindowRefresh();
        pApp->RequestViewUpdate();
    }
}

void CTreeWindowNavigation::SlotSelect()
{
    // Mode 0 is set outright, whereas the three slots below let NextToolMode choose from the
    // current mode and the tool asked for.
    SetModeProperty(0);
}

void CTreeWindowNavigation::SlotTranslate()
{
    // The current mode is read before SetModeProperty overwrites it, because the next mode depends
    // on both the old one and the requested tool, here 1.
    SetModeProperty(TreeWindowPointerRules::NextToolMode(m_settings.IntOf(kTwManipulatorMode), 1));
    // Comes after the property is set, so the toolbar is refreshed against the new mode.
    m_host.RefreshToolbarState();
}

void CTreeWindowNavigation::SlotRotate()
{
    SetModeProperty(TreeWindowPointerRules::NextToolMode(m_settings.IntOf(kTwManipulatorMode), 2));
    m_host.RefreshToolbarState();
}

void CTreeWindowNavigation::SlotScale()
{
    SetModeProperty(TreeWindowPointerRules::NextToolMode(m_settings.IntOf(kTwManipulatorMode), 3));
    m_host.RefreshToolbarState();
}

// --- cameras and viewports ------------------------------------------------------------------------------

void CTreeWindowNavigation::SlotCamera()
{
    QVariant data;
    // Without data there is no camera action to choose a default from, so the slot leaves without
    // even a redraw.
    if (!SenderAction::Data(sender(), data))
        return;
    m_display.CameraAction(data.toInt());
    RequestViewUpdate();
}

void CTreeWindowNavigation::SlotNavigation()
{
    QVariant data;
    if (!SenderAction::Data(sender(), data))
        return;
    // The scheme belongs to the current camera, not to the window, so other cameras keep theirs.
    // With no current camera nothing changes.
    Zel3dCamera* pCamera = m_display.GetCurrentCamera();
    if (pCamera == nullptr)
        return;
    if (ZelProperty* pType = pCamera->GetNavigationTypeProperty())
    {
        pType->SetInt(data.toInt());
        // The camera has its own properties to update. The window's container is not involved
        // here.
        pCamera->UpdateProperties();
    }
    RequestViewUpdate();
}

void CTreeWindowNavigation::SlotLayout()
{
    QVariant data;
    if (!SenderAction::Data(sender(), data))
        return;
    const int nLayout = data.toInt();
    // The value -1 is no layout: it puts both splits back to the middle at 0.5 and leaves the
    // layout property as it is. Other values go through the property, and ApplyViewSteps passes
    // them to the display.
    if (nLayout == -1)
        m_display.GetViewportLayout().SetSplits(0.5f, 0.5f);
    else if (ZelProperty* pLayout = m_settings.GetWindowProperty(kTwLayout))
    {
        pLayout->SetInt(nLayout);
        m_properties.UpdateProperties();
    }
    RequestViewUpdate();
}

void CTreeWindowNavigation::SlotViewport()
{
    QVariant data;
    if (!SenderAction::Data(sender(), data))
        return;
    // The viewport cameras are released before the projection is replaced below, whichever kind is
    // chosen.
    m_cameras.ReleaseViewportCameras();
    const int nIndex = data.toInt();
    const FbxPreviewHolder& fbxCameras = m_cameras.GetFbxCameraScene();
    // The index selects three ranges. Values below 4 are passed on as the projection type with no
    // camera, 4 uses the demo camera, and 5 upward count through the cameras of the FBX scene.
    if (nIndex < 4)
        m_display.SetCurrentProjectionType(nIndex, nullptr, nullptr);
    else if (nIndex == 4)
        m_display.SetCurrentProjectionType(4, &m_cameras.GetDemoCamera(), nullptr);
    else if (fbxCameras && fbxCameras->GetCameraNodeCount() > nIndex - 5)
    {
        // Index 7 means camera node 2, which needs a count of at least 3. An index past the end,
        // or no loaded scene, leaves the projection unchanged. The name is kept in a local so that
        // the pointer from c_str() stays valid during the call below.
        const std::string strName = fbxCameras->GetCameraNodeName(nIndex - 5);
        m_display.SetCurrentProjectionType(5, &m_cameras.GetDemoCamera(), strName.c_str());
    }
    RequestViewUpdate();
}

void CTreeWindowNavigation::SlotSelectionStyleResult()
{
    QVariant data;
    // Missing data skips the style change but still reaches the redraw at the end, unlike the
    // camera slots above.
    if (SenderAction::Data(sender(), data))
    {
        if (ZelProperty* pStyle = m_settings.GetWindowProperty(kTwSelectionStyle))
            pStyle->SetInt(data.toInt());
        m_properties.UpdateProperties();
    }
    RequestViewUpdate();
}

// --- focus ------------------------------------------------------------------------------------------------

void CTreeWindowNavigation::SlotNavigationFocus()
{
    // Hover tracking is switched on here so that it works before the first mouse move. While a
    // focus mode is set, OnMouseMove of the pointer class keeps it on.
    m_display.GetPicking().SetHoverTracking(true);
    m_focus.Arm(1);
    RequestViewUpdate();
}

void CTreeWindowNavigation::SlotComputeFocus()
{
    m_display.GetPicking().SetHoverTracking(true);
    // Same sequence as the navigation focus, but armed with mode 2.
    m_focus.Arm(2);
    RequestViewUpdate();
}

void CTreeWindowNavigation::SlotEndComputeFocus()
{
    // Visibility is restored before the compute is requested, so that the compute starts from the
    // full set of nodes.
    m_model.GetVisibility().ShowAllNodes();
    m_model.RequestCompute();
}
