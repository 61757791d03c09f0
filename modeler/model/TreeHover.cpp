// The object under the mouse, the highlight of hand-drawn control points and
// the bounds of the selection.

#include "model/TreeModel.h"

#include "forces/CControlPoint.h"
#include "generation/CGenerator.h"
#include "model/TreeViewState.h"
#include "node/CNode.h"

namespace
{
// While the tree window is navigated with the space bar, only a branch node
// (one that can be drawn by hand) of a generator that is not locked as a
// hand-drawn source can be hovered.
bool MayHover(const ZelDisplayObject* pObject)
{
    const TreeViewState* pWindow = TreeViewState::Active();
    if (pWindow == nullptr || !pWindow->IsSpaceBarNavigation())
        return true;
    const auto* pNode = dynamic_cast<const CNode*>(pObject);
    if (pNode == nullptr || !pNode->SupportsHandDrawn())
        return false;
    const auto* pGenerator = dynamic_cast<const CGenerator*>(pNode->GetGenerator());
    return pGenerator != nullptr && !pGenerator->IsHandDrawnSource();
}
} // namespace

void CTreeModel::SetHoverObject(ZelDisplayObject* pObject)
{
    if (pObject != nullptr && !MayHover(pObject))
        pObject = nullptr;
    ZelDisplayObject* pCurrent = GetHoverObject();
    if (pObject == pCurrent)
    {
        m_pHoverObject = pCurrent; // forgets a hover object that is gone
        return;
    }
    // The model holds the hover object, so that its deletion clears it here.
    if (pCurrent != nullptr)
        Release(pCurrent);
    m_pHoverObject = pObject;
    if (pObject != nullptr)
        Hold(pObject);
    m_bHoverDirty = true;
}

ZelDisplayObject* CTreeModel::GetHoverObject() const
{
    // An object destroyed without being deleted has still left the held set:
    // the address is compared, never followed.
    return m_pHoverObject != nullptr && IsHolding(m_pHoverObject) ? m_pHoverObject : nullptr;
}

void CTreeModel::OnHeldObjectDeleted(ZelBase* pObject)
{
    if (pObject != nullptr && pObject == m_pHoverObject)
    {
        Release(m_pHoverObject);
        m_pHoverObject = nullptr;
        m_bHoverDirty = true;
    }
    ZelDisplayObject::OnHeldObjectDeleted(pObject);
}

void CTreeModel::ToggleHighlighting()
{
    for (CControlPoint* pPoint : m_editTools.GetControlPoints())
        pPoint->SetHidden(!m_bHighlighting);
}

ZelBox CTreeModel::GetSelectionBounds() const
{
    ZelBox box;
    box.SetEmpty();
    for (const CGenerator* pGenerator : m_vGenerators)
    {
        if (pGenerator->IsSelected())
            pGenerator->GetNodeBounds(box);
    }
    return box;
}
