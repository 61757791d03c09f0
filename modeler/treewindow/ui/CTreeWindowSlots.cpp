// The tree window's slots for the selection, the clipboard, the transform
// tool, cameras, viewports and the focus modes, and the few services the
// application shell asks of the window.

#include "treewindow/ui/CTreeWindow.h"

#include "imagetools/ExportOptionsDialog.h"

#include "document/XmlClipboard.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "import/CFbxScenePreview.h"
#include "model/CAxis.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"
#include "shell/TreeWindowShell.h"
#include "treewindow/TreeWindowPointerRules.h"
#include "view/gl/NodeManipulator.h"
#include "view/gl/Projection.h"
#include "view/gl/ViewPicking.h"
#include "wind/CFan.h"

#include "Zel3dCamera.h"
#include "ZelLight.h"
#include "ZelProperty.h"
#include "ZelSysApp.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QVariant>

namespace
{
ZelSysApp* App()
{
    return ZelSysApp::Instance();
}

void RequestViewUpdate()
{
    if (ZelSysApp* pApp = App())
        pApp->RequestViewUpdate();
}

// The data of the QAction that sent the signal; false without one.
bool SenderData(const QObject* pSender, QVariant& data)
{
    const auto* pAction = qobject_cast<const QAction*>(pSender);
    if (pAction == nullptr)
        return false;
    data = pAction->data();
    return true;
}

bool SenderBool(const QObject* pSender, bool bDefault)
{
    QVariant data;
    return SenderData(pSender, data) ? data.toBool() : bDefault;
}
} // namespace

// --- selection navigation ------------------------------------------------------------------------

void CTreeWindow::SlotSelection()
{
    QMenu menu;
    const char* const apTexts[] = {"Parent\tDown", "Next sibling\tRight", "Previous sibling\tLeft",
                                   "All siblings", "Child\tUp",         "All children"};
    for (int i = 0; i < 6; ++i)
    {
        QAction* pAction = menu.addAction(QString::fromLatin1(apTexts[i]), this, &CTreeWindow::SlotSelectAction);
        pAction->setData(i);
    }
    if (App() == nullptr || App()->IsBatchMode())
        return;
    menu.exec(QCursor::pos());
}

void CTreeWindow::SlotSelectAction()
{
    QVariant data;
    if (!SenderData(sender(), data))
        return;
    m_cTreeModel.GetEditTools().ApplySelectionAction(data.toInt());
    RequestViewUpdate();
}

// --- zoom -------------------------------------------------------------------------------------------------

void CTreeWindow::SlotZoomAll()
{
    m_cDisplaySystem.ZoomAll(SenderBool(sender(), false));
    RequestViewUpdate();
}

void CTreeWindow::SlotZoomSelected()
{
    m_cDisplaySystem.ZoomSelected(SenderBool(sender(), false));
    RequestViewUpdate();
}

void CTreeWindow::SlotZoomResult()
{
    if (SenderBool(sender(), true))
        m_cDisplaySystem.ZoomAll(false);
    else
        m_cDisplaySystem.ZoomSelected(false);
    RequestViewUpdate();
}

void CTreeWindow::SlotZoomSmart()
{
    const SelectionCounts& counts = m_cTreeModel.GetEditTools().GetSelectionCounts();
    const bool bAny = counts.m_nSelectedGenerators != 0 || counts.m_nSelectedNodes != 0 ||
                      counts.m_nSelectedForces != 0 || counts.m_nSelectedCollisionObjects != 0 ||
                      counts.m_nSelectedControlPoints != 0;
    if (bAny)
        m_cDisplaySystem.ZoomSelected(false);
    else
        m_cDisplaySystem.ZoomAll(false);
    RequestViewUpdate();
}

void CTreeWindow::ZoomExtents(int32_t nKind)
{
    if (nKind == 0)
        m_cDisplaySystem.ZoomAll(true);
    else if (nKind == 1)
        m_cDisplaySystem.ZoomSelected(true);
    else
    {
        PrintError("Invalid zoom type (navigation state unchanged)\n");
        return;
    }
    RequestViewUpdate();
}

// --- transform tool ---------------------------------------------------------------------------------------

void CTreeWindow::SetModeProperty(int nMode)
{
    if (ZelProperty* pMode = GetWindowProperty(kTwManipulatorMode))
        pMode->SetInt(nMode);
    UpdateProperties();
    if (ZelSysApp* pApp = App())
    {
        pApp->RefreshPropertyBar(false, false);
        pApp->RequestTreeWindowRefresh();
        pApp->RequestViewUpdate();
    }
}

void CTreeWindow::SlotSelect()
{
    SetModeProperty(0);
}

void CTreeWindow::SlotTranslate()
{
    SetModeProperty(TreeWindowPointerRules::NextToolMode(IntOf(kTwManipulatorMode), 1));
    RefreshToolbarState();
}

void CTreeWindow::SlotRotate()
{
    SetModeProperty(TreeWindowPointerRules::NextToolMode(IntOf(kTwManipulatorMode), 2));
    RefreshToolbarState();
}

void CTreeWindow::SlotScale()
{
    SetModeProperty(TreeWindowPointerRules::NextToolMode(IntOf(kTwManipulatorMode), 3));
    RefreshToolbarState();
}

// --- cameras and viewports ------------------------------------------------------------------------------

void CTreeWindow::SlotCamera()
{
    QVariant data;
    if (!SenderData(sender(), data))
        return;
    m_cDisplaySystem.CameraAction(data.toInt());
    RequestViewUpdate();
}

void CTreeWindow::SlotNavigation()
{
    QVariant data;
    if (!SenderData(sender(), data))
        return;
    Zel3dCamera* pCamera = m_cDisplaySystem.GetCurrentCamera();
    if (pCamera == nullptr)
        return;
    if (ZelProperty* pType = pCamera->GetNavigationTypeProperty())
    {
        pType->SetInt(data.toInt());
        pCamera->UpdateProperties();
    }
    RequestViewUpdate();
}

void CTreeWindow::SlotLayout()
{
    QVariant data;
    if (!SenderData(sender(), data))
        return;
    const int nLayout = data.toInt();
    if (nLayout == -1)
        m_cDisplaySystem.GetViewportLayout().SetSplits(0.5f, 0.5f);
    else if (ZelProperty* pLayout = GetWindowProperty(kTwLayout))
    {
        pLayout->SetInt(nLayout);
        UpdateProperties();
    }
    RequestViewUpdate();
}

void CTreeWindow::SlotViewport()
{
    QVariant data;
    if (!SenderData(sender(), data))
        return;
    ReleaseViewportCameras();
    const int nIndex = data.toInt();
    if (nIndex < 4)
        m_cDisplaySystem.SetCurrentProjectionType(nIndex, nullptr, nullptr);
    else if (nIndex == 4)
        m_cDisplaySystem.SetCurrentProjectionType(4, &m_cDemoCamera, nullptr);
    else if (m_pFbxCameraScene && m_pFbxCameraScene->GetCameraNodeCount() > nIndex - 5)
    {
        const std::string strName = m_pFbxCameraScene->GetCameraNodeName(nIndex - 5);
        m_cDisplaySystem.SetCurrentProjectionType(5, &m_cDemoCamera, strName.c_str());
    }
    RequestViewUpdate();
}

void CTreeWindow::SlotSelectionStyleResult()
{
    QVariant data;
    if (SenderData(sender(), data))
    {
        if (ZelProperty* pStyle = GetWindowProperty(kTwSelectionStyle))
            pStyle->SetInt(data.toInt());
        UpdateProperties();
    }
    RequestViewUpdate();
}

// --- focus ------------------------------------------------------------------------------------------------

void CTreeWindow::SlotNavigationFocus()
{
    m_cDisplaySystem.GetPicking().SetHoverTracking(true);
    m_ePostDrawAction = 1;
    RequestViewUpdate();
}

void CTreeWindow::SlotComputeFocus()
{
    m_cDisplaySystem.GetPicking().SetHoverTracking(true);
    m_ePostDrawAction = 2;
    RequestViewUpdate();
}

void CTreeWindow::SlotEndComputeFocus()
{
    m_cTreeModel.GetVisibility().ShowAllNodes();
    m_cTreeModel.RequestCompute();
}

// --- clipboard and deletion --------------------------------------------------------------------------

void CTreeWindow::SlotCut()
{
    WriteSelection(nullptr, true);
}

void CTreeWindow::SlotCopy()
{
    WriteSelection(nullptr, false);
}

void CTreeWindow::SlotPaste()
{
    PasteObjects(nullptr);
}

void CTreeWindow::SlotDuplicate()
{
    DuplicateSelection();
}

void CTreeWindow::SlotDelete()
{
    DeleteSelection();
}

void CTreeWindow::DeleteSelection()
{
    // The display system lets go of the objects before the model deletes them.
    bool bForceRemoved = false;
    for (CForceObject* pForce : m_cTreeModel.GetForces())
    {
        if (pForce->IsSelected())
        {
            m_cDisplaySystem.ForgetObject(pForce);
            bForceRemoved = true;
        }
    }
    if (bForceRemoved)
    {
        if (CStartNode* pRoot = m_cTreeModel.GetRootNode())
            pRoot->MarkDirty();
        m_cTreeModel.RequestCompute();
    }
    for (CCollisionObject* pObject : m_cTreeModel.GetCollisionObjects())
    {
        if (pObject->IsSelected())
            m_cDisplaySystem.ForgetObject(pObject);
    }
    m_cTreeModel.DeleteSelection();
    m_cDisplaySystem.GetNodeManipulator().Clear();
    RefreshToolbarState();
}

// --- visibility and hand drawing ------------------------------------------------------------------

void CTreeWindow::SlotVisibilityAction(bool bChecked)
{
    (void)bChecked;
    if (m_bUpdatingToolbar)
        return;
    QVariant data;
    m_cTreeModel.GetVisibility().ApplyVisibilityAction(SenderData(sender(), data) ? data.toInt() : 0);
}

void CTreeWindow::SlotConvertToHandDrawn()
{
    m_cTreeModel.GetEditTools().ToggleHandDrawnOnSelection();
}

// --- services for the shell ------------------------------------------------------------------------

void CTreeWindow::SlotAO()
{
    if (m_pShell != nullptr)
        m_pShell->ComputeAmbientOcclusion();
}

bool CTreeWindow::IsDrawingWithShaders() const
{
    return !m_cTreeModel.GetBatches().AreShadersOff() && !m_cTreeModel.GetBatches().IsShaderLoadFailed() &&
           !m_cTreeModel.GetBatches().AreShadersDirty() && (m_cTreeModel.GetDrawState().GetDrawFlags() & 0x800u) != 0;
}

void CTreeWindow::ScaleViewForScene(float fFactor, const char* pUndoName)
{
    if (ZelSysApp* pApp = App())
        pApp->PushUndo(this, pUndoName, false);
    if (ZelProperty* pScale = GetWindowProperty(kTwIconScale))
        pScale->SetFloat(pScale->GetFloat() * fFactor);
    m_cDisplaySystem.ScaleViews(fFactor);
    UpdateProperties();
}

float CTreeWindow::GetControlPointSize() const
{
    const ZelProperty* pSize = GetWindowProperty(kTwControlPointSize);
    return pSize != nullptr ? static_cast<float>(pSize->GetFloat()) : 1.0f;
}

// The export dialog's sequence options once it exists; its defaults before.
void CTreeWindow::GetSelectedObjects(std::vector<ZelPropertyContainer*>& objects)
{
    const size_t nBefore = objects.size();
    ZelLight* pLight = m_cTreeModel.GetLight();
    CFan* pFan = m_cTreeModel.GetFan();
    // Both always exist in a sound model; a broken one is reported, not fatal.
    if (pLight == nullptr || pFan == nullptr)
        PrintError("The model lacks its light or its wind fan.\n");
    if (pLight != nullptr && pLight->IsSelected())
        objects.push_back(pLight);
    if (pFan != nullptr && pFan->IsSelected())
        objects.push_back(pFan);
    if (CAxis* pAxis = m_cTreeModel.GetAxis(); pAxis != nullptr && pAxis->IsSelected())
        objects.push_back(pAxis);
    std::vector<ZelDisplayObject*> selected;
    m_cTreeModel.GetEditTools().GatherSelection(selected, false);
    objects.insert(objects.end(), selected.begin(), selected.end());
    if (objects.size() == nBefore && IsSelected())
        objects.push_back(this);
}
