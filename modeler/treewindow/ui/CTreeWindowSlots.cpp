// The tree window's zoom to extents and deletion as its document and
// display system ask them, and the few services the application shell asks
// of the window.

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
// Carries out requests that touch the whole tree window: framing the scene, deleting the
// selection, rescaling the views and listing what is selected. The methods work straight on the
// tree model, the display system and the window's property slots. Deletion has a fixed order,
// display system first and model second, since the display system is handed pointers that the
// model then deletes. Repaints and undo go through the application object; when there is none,
// those requests are dropped and the rest of the work still happens.
void RequestViewUpdate()
{
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}
} // namespace

void CTreeWindow::ZoomExtents(int32_t nKind)
{
    // Kind 0 frames everything and kind 1 the selection. Another value, say 2, prints the error
    // and returns before the repaint request.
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

void CTreeWindow::DeleteSelection()
{
    // The display system lets go of the objects before the model deletes them.
    bool bForceRemoved = false;
    // Forces and collision objects take separate passes because a removed force also dirties the
    // root node and requests a compute, while a removed collision object does neither here.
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
    // Has to follow both loops: they call IsSelected() through pointers that would dangle once the
    // objects are deleted.
    m_cTreeModel.DeleteSelection();
    m_cDisplaySystem.GetNodeManipulator().Clear();
    RefreshToolbarState();
}

bool CTreeWindow::IsDrawingWithShaders() const
{
    // Four conditions must hold together, the last being bit 0x800 of the draw flags: 0x801
    // passes, 0x7FF does not.
    return !m_cTreeModel.GetBatches().AreShadersOff() && !m_cTreeModel.GetBatches().IsShaderLoadFailed() &&
           !m_cTreeModel.GetBatches().AreShadersDirty() && (m_cTreeModel.GetDrawState().GetDrawFlags() & 0x800u) != 0;
}

void CTreeWindow::ScaleViewForScene(float fFactor, const char* pUndoName)
{
    // Pushed before the icon scale and the views change, so the undo step precedes the edit it
    // belongs to.
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->PushUndo(this, pUndoName, false);
    // Multiplies the current value, so calls add up: a factor of 2 followed by 0.5 ends where it
    // began. Without the property, the views are still scaled.
    if (ZelProperty* pScale = GetWindowProperty(kTwIconScale))
        pScale->SetFloat(pScale->GetFloat() * fFactor);
    m_cDisplaySystem.ScaleViews(fFactor);
    UpdateProperties();
}

float CTreeWindow::GetControlPointSize() const
{
    // A slot without a property yields a size of 1.
    const ZelProperty* pSize = GetWindowProperty(kTwControlPointSize);
    return pSize != nullptr ? static_cast<float>(pSize->GetFloat()) : 1.0f;
}

// The export dialog's sequence options once it exists; its defaults before.
void CTreeWindow::GetSelectedObjects(std::vector<ZelPropertyContainer*>& objects)
{
    // The caller's list may already hold entries. Its size is kept to tell whether this call added
    // any: 3 on entry and 3 after all the checks means nothing was found.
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
    // A missing axis is passed over without a message, unlike the light and the fan.
    if (CAxis* pAxis = m_cTreeModel.GetAxis(); pAxis != nullptr && pAxis->IsSelected())
        objects.push_back(pAxis);
    std::vector<ZelDisplayObject*> selected;
    m_cTreeModel.GetEditTools().GatherSelection(selected, false);
    objects.insert(objects.end(), selected.begin(), selected.end());
    // The window offers itself last, and just when nothing in the model was selected.
    if (objects.size() == nBefore && IsSelected())
        objects.push_back(this);
}
