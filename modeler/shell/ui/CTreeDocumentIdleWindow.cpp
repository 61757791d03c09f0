#include "shell/ui/CTreeDocumentIdleWindow.h"

#include "document/TreeDocument.h"
#include "model/TreeModel.h"
#include "wind/CFan.h"

#include "ZelLight.h"

bool CTreeDocumentIdleWindow::HasOpenUndoStep() const
{
    return m_document.IsUndoStepOpen();
}

bool CTreeDocumentIdleWindow::AdvanceAnimation()
{
    return m_document.Animate();
}

void CTreeDocumentIdleWindow::EndUndoStep()
{
    m_document.EndUndoStep();
}

void CTreeDocumentIdleWindow::ApplyLeafCollisionAndCulling()
{
    m_document.GetTreeModel().GetRootSettings().ApplyLeafCollisionAndCulling(false);
}

void CTreeDocumentIdleWindow::Compute()
{
    m_document.GetTreeModel().GetCompute().Compute();
    // The view's own step: its manipulators take the selection the compute
    // followed, its draw batches the new geometry.
    m_document.Recompute();
}

std::vector<ZelPropertyContainer*> CTreeDocumentIdleWindow::GetSelection()
{
    std::vector<ZelDisplayObject*> selected;
    m_document.GetTreeModel().GetEditTools().GatherSelection(selected, false);
    std::vector<ZelPropertyContainer*> objects(selected.begin(), selected.end());
    // The wind object and the light are selected apart from the tree's objects.
    CTreeModel& model = m_document.GetTreeModel();
    if (CFan* pFan = model.GetFan(); pFan != nullptr && pFan->IsSelected())
        objects.push_back(pFan);
    if (ZelLight* pLight = model.GetLight(); pLight != nullptr && pLight->IsSelected())
        objects.push_back(pLight);
    // The window's own settings, when it marks itself selected.
    if (m_document.GetRenderState().m_bWindowSelected)
        objects.insert(objects.begin(), &m_document);
    return objects;
}

void CTreeDocumentIdleWindow::TrackSelectionHistory()
{
    m_document.TrackSelectionHistory();
}

void CTreeDocumentIdleWindow::RefreshToolbarState()
{
    m_document.UpdateToolbar();
}
