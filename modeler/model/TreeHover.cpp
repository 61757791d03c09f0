// The object under the mouse, held by the model so that its deletion clears it.
#include "HostServices.h"
#include "model/TreeHover.h"

#include "ZelDisplayObject.h"
#include "generation/CGenerator.h"
#include "model/TreeModel.h"
#include "model/TreeViewState.h"
#include "node/CNode.h"

namespace
{
// While the tree window is navigated with the space bar, only a branch node
// (one that can be drawn by hand) of a generator that is not locked as a
// hand-drawn source can be hovered.
bool MayHover(HostViewState& host, const ZelDisplayObject* pObject)
{
    const TreeViewState* pWindow = TreeViewState::Active(host);
    if (pWindow == nullptr || !pWindow->IsSpaceBarNavigation())
        return true;
    const auto* pNode = CNode::FromObject(pObject);
    if (pNode == nullptr || !pNode->GetKindTraits().m_bSupportsHandDrawn)
        return false;
    const auto* pGenerator = dynamic_cast<const CGenerator*>(pNode->GetGenerator());
    return pGenerator != nullptr && !pGenerator->GetLinkRoles().IsHandDrawnSource();
}
} // namespace

TreeHover::TreeHover(CTreeModel& model)
    : m_model(model)
    , m_holder(model)
{
}

void TreeHover::SetHoverObject(ZelDisplayObject* pObject)
{
    if (pObject != nullptr && !MayHover(m_model.GetHostServices(), pObject))
        pObject = nullptr;
    ZelDisplayObject* pCurrent = GetHoverObject();
    if (pObject == pCurrent)
    {
        m_pHoverObject = pCurrent; // forgets a hover object that is gone
        return;
    }
    // The model holds the hover object, so that its deletion clears it here.
    if (pCurrent != nullptr)
        m_holder.Release(pCurrent);
    m_pHoverObject = pObject;
    if (pObject != nullptr)
        m_holder.Hold(pObject);
    m_bHoverDirty = true;
}

ZelDisplayObject* TreeHover::GetHoverObject() const
{
    // An object destroyed without being deleted has still left the held set:
    // the address is compared, never followed.
    return m_pHoverObject != nullptr && m_holder.IsHolding(m_pHoverObject) ? m_pHoverObject : nullptr;
}

void TreeHover::OnHeldObjectDeleted(ZelBase* pObject)
{
    if (pObject != nullptr && pObject == m_pHoverObject)
    {
        m_holder.Release(m_pHoverObject);
        m_pHoverObject = nullptr;
        m_bHoverDirty = true;
    }
}
