// Selecting everything, and gathering and counting the selection.

#include "model/TreeEditTools.h"

#include "ZelLight.h"
#include "forces/CCollisionObject.h"
#include "forces/CControlPoint.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "generation/CLink.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"
#include "wind/CFan.h"

#include <algorithm>

// Sets, gathers and counts the selected state of the tree's objects, keeping totals beside the
// list handed back. GatherSelection is the central pass: it resets the shared counters and the two
// SubDiv and cage flags, appends the selected objects with nodes last through the recursive
// CollectSelectedNodes, and then lets generators remember their selected nodes.
// CountSelectedObjects adds up those stored counters, so it is only as current as the last
// GatherSelection. The remaining queries read the selected state directly and leave the counters
// alone.
void TreeEditTools::SelectAll(bool bSelect)
{
    m_model.SetSelectedRecursive(bSelect);
    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->SetSelected(bSelect);
    for (CLink* pLink : m_vLinks)
        pLink->SetSelected(bSelect);
    for (CForceObject* pForce : m_vForces)
        pForce->SetSelected(bSelect);
    for (CCollisionObject* pObject : m_vCollisionObjects)
        pObject->SetSelected(bSelect);
    for (CControlPoint* pPoint : m_vControlPoints)
        pPoint->SetSelected(bSelect);
}

bool TreeEditTools::AnyObjectSelected(const std::vector<ZelDisplayObject*>& objects)
{
    return std::any_of(objects.begin(), objects.end(),
                       [](const ZelDisplayObject* pObject) { return pObject != nullptr && pObject->IsSelected(); });
}

// Appends to the caller's list without clearing it. With bGeneratorsAndNodesOnly the counters of
// forces, links, collision objects and control points stay at zero after the reset, whatever is
// selected, and the used marks of the forces are not cleared.
void TreeEditTools::GatherSelection(std::vector<ZelDisplayObject*>& selected, bool bGeneratorsAndNodesOnly)
{
    SelectionCounts& counts = m_sSelectionCounts;
    counts = SelectionCounts();
    m_bSelectionHasSubDiv = false;
    m_bSelectionHasCage = false;

    if (!bGeneratorsAndNodesOnly)
    {
        for (CForceObject* pForce : m_vForces)
        {
            // Cleared for every force, selected or not, before the generators and nodes further
            // down mark the forces they use; clearing later would wipe those marks.
            pForce->SetUsed(false);
            const bool bMesh = pForce->GetForceType() == CForceObject::kMeshForce;
            ++counts.m_nForces;
            if (bMesh)
                ++counts.m_nMeshForces;
            if (!pForce->IsSelected())
                continue;
            selected.push_back(pForce);
            ++counts.m_nSelectedForces;
            if (bMesh)
                ++counts.m_nSelectedMeshForces;
            else
                ++counts.m_nSelectedOtherForces;
        }
        for (CLink* pLink : m_vLinks)
        {
            if (pLink->IsSelected())
            {
                selected.push_back(pLink);
                ++counts.m_nSelectedLinks;
            }
        }
        for (CCollisionObject* pObject : m_vCollisionObjects)
        {
            if (pObject->IsSelected())
            {
                selected.push_back(pObject);
                ++counts.m_nSelectedCollisionObjects;
            }
        }
        for (CControlPoint* pPoint : m_vControlPoints)
        {
            if (!pPoint->IsSelected())
                continue;
            selected.push_back(pPoint);
            ++counts.m_nSelectedControlPoints;
            if (pPoint->GetKind() == CControlPoint::kPoint)
                ++counts.m_nSelectedAnchorPoints;
        }
    }

    for (CGenerator* pGenerator : m_vGenerators)
    {
        // Cleared on unselected generators too, because the mark serves below as "already in the
        // remembering list" and one left from an earlier pass would make that generator be
        // skipped.
        pGenerator->GetNodeSelection().SetModelMark(false);
        if (!pGenerator->IsSelected())
            continue;
        selected.push_back(pGenerator);
        pGenerator->GetForceGroups().MarkForcesUsed();
        ++counts.m_nSelectedGenerators;
        if (const CNode* pTemplate = pGenerator->GetTemplate())
        {
            if (pTemplate->GetKindTraits().m_bCageDependent)
                m_bSelectionHasSubDiv = true;
            if (pTemplate->GetKindTraits().m_bCage)
                m_bSelectionHasCage = true;
        }
    }

    // Nodes are counted by how much the list grows: with 4 entries before the walk and 6 after it,
    // 2 nodes are counted, whatever the caller's list held at the start.
    const size_t nFirstNode = selected.size();
    CollectSelectedNodes(m_model.GetRootNode(), selected);
    counts.m_nSelectedNodes = static_cast<int32_t>(selected.size() - nFirstNode);

    // Each generator with selected nodes remembers exactly those (the node
    // editing switch and the child action go back to them).
    std::vector<CGenerator*> remembering;
    for (size_t i = nFirstNode; i < selected.size(); ++i)
    {
        const auto* pNode = CNode::FromObject(selected[i]);
        auto* pGenerator = pNode != nullptr ? dynamic_cast<CGenerator*>(pNode->GetGenerator()) : nullptr;
        // The mark lets a generator in once, however many of its nodes are selected. Generators
        // without a selected node never get here, so they keep what they remembered before.
        if (pGenerator == nullptr || pGenerator->GetNodeSelection().HasModelMark())
            continue;
        pGenerator->GetNodeSelection().ForgetRememberedNodes();
        pGenerator->GetNodeSelection().SetModelMark(true);
        remembering.push_back(pGenerator);
    }
    for (CGenerator* pGenerator : remembering)
        pGenerator->GetNodeSelection().RememberSelectedNodes();
}

int TreeEditTools::CountSelectedObjects() const
{
    const SelectionCounts& counts = m_sSelectionCounts;
    // Mesh forces and anchor points are left out of the sum since they are already part of the
    // force and control point counts. Light and fan have no counter and are asked directly.
    int nCount = counts.m_nSelectedGenerators + counts.m_nSelectedLinks + counts.m_nSelectedNodes +
                 counts.m_nSelectedForces + counts.m_nSelectedCollisionObjects + counts.m_nSelectedControlPoints;
    if (m_model.GetLight() != nullptr && m_model.GetLight()->IsSelected())
        ++nCount;
    if (m_model.GetFan() != nullptr && m_model.GetFan()->IsSelected())
        ++nCount;
    return nCount;
}

// Walks parents before children and goes on below unselected objects, so a selected node under an
// unselected one is found. It only ever raises the SubDiv and cage flags; resetting them is up to
// the caller.
void TreeEditTools::CollectSelectedNodes(ZelDisplayObject* pObject, std::vector<ZelDisplayObject*>& selected)
{
    if (pObject == nullptr)
        return;
    if (pObject->IsSelected())
    {
        selected.push_back(pObject);
        if (auto* pNode = CNode::FromObject(pObject))
        {
            if (pNode->GetKindTraits().m_bCageDependent)
                m_bSelectionHasSubDiv = true;
            if (pNode->GetKindTraits().m_bCage)
                m_bSelectionHasCage = true;
            pNode->Forces().MarkForcesUsed();
        }
    }
    for (ZelDisplayObject* pChild : pObject->GetChildren())
        CollectSelectedNodes(pChild, selected);
}

// Appends selected forces first, then control points, leaving out pExcluded; a null pExcluded
// leaves nothing out.
void TreeEditTools::CollectSelectedManipulables(std::vector<ZelDisplayObject*>& selected,
                                                const ZelDisplayObject* pExcluded) const
{
    for (CForceObject* pForce : m_vForces)
    {
        if (pForce->IsSelected() && pForce != pExcluded)
            selected.push_back(pForce);
    }
    for (CControlPoint* pPoint : m_vControlPoints)
    {
        if (pPoint->IsSelected() && pPoint != pExcluded)
            selected.push_back(pPoint);
    }
}

// One box is handed through all selected generators in turn. Selected nodes play no part, and
// without a selected generator the box comes back as SetEmpty left it.
ZelBox TreeEditTools::GetSelectionBounds() const
{
    ZelBox box;
    box.SetEmpty();
    for (const CGenerator* pGenerator : m_vGenerators)
    {
        if (pGenerator->IsSelected())
            pGenerator->GetNodeList().GetNodeBounds(box);
    }
    return box;
}
