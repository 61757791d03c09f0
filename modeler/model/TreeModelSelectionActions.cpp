// Moving the selection through the tree: to the parent, the siblings, the
// children or the descendants, of nodes while node editing and of
// generators otherwise.

#include "model/TreeModel.h"

#include "ZelSysApp.h"
#include "generation/CGenerator.h"
#include "nodes/StartNode.h"

#include <algorithm>

namespace
{
// Keeps the child order and skips children that aren't nodes; a null object gives an empty list.
std::vector<CNode*> ChildNodesOf(const ZelDisplayObject* pObject)
{
    std::vector<CNode*> children;
    if (pObject == nullptr)
        return children;
    for (ZelDisplayObject* pChild : pObject->GetChildren())
    {
        if (auto* pNode = dynamic_cast<CNode*>(pChild))
            children.push_back(pNode);
    }
    return children;
}

// The neighbour of the entry in the list, wrapping around at both ends; the
// first (or last) entry when the entry is not in the list.
template <typename T>
T* Neighbour(const std::vector<T*>& list, const T* pEntry, bool bNext)
{
    if (list.empty())
        return nullptr;
    const auto it = std::find(list.begin(), list.end(), pEntry);
    if (it == list.end())
        return bNext ? list.front() : list.back();
    const size_t n = list.size();
    const size_t i = static_cast<size_t>(it - list.begin());
    // Adding n before subtracting keeps the unsigned index from dropping below zero: with three
    // entries, the one before index 0 is (0 + 3 - 1) % 3 = 2, and the one after index 2 is 0. A
    // lone entry is its own neighbour.
    return list[bNext ? (i + 1) % n : (i + n - 1) % n];
}

// The targets of one selected node. Only nodes count as parents: the root
// node's parent is the model, so the root node has neither parent nor siblings.
void CollectNodeTargets(int nAction, CNode* pNode, const CNode* pRoot, std::vector<ZelDisplayObject*>& targets)
{
    auto* pParent = dynamic_cast<CNode*>(pNode->GetParent());
    switch (nAction)
    {
    case CTreeModel::kSelectParent:
        // The root node is never offered as a parent, so a node directly below it yields no
        // target.
        if (pParent != nullptr && pParent != pRoot)
            targets.push_back(pParent);
        break;
    case CTreeModel::kSelectNextSibling:
    case CTreeModel::kSelectPreviousSibling:
        if (pParent != nullptr)
        {
            const std::vector<CNode*> siblings = ChildNodesOf(pParent);
            if (CNode* pSibling = Neighbour(siblings, pNode, nAction == CTreeModel::kSelectNextSibling))
                targets.push_back(pSibling);
        }
        break;
    case CTreeModel::kSelectAllSiblings:
        if (pParent != nullptr)
        {
            // The node itself is among its parent's children and therefore stays selected.
            for (CNode* pSibling : ChildNodesOf(pParent))
                targets.push_back(pSibling);
        }
        break;
    case CTreeModel::kSelectChild:
    {
        const std::vector<CNode*> children = ChildNodesOf(pNode);
        if (children.empty())
            break;
        // Back to the children selected last time, in child order.
        std::vector<CNode*> remembered;
        // Only the generator of the first child is asked for remembered nodes.
        if (const auto* pGenerator = dynamic_cast<const CGenerator*>(children.front()->GetGenerator()))
            pGenerator->CollectRememberedNodes(remembered);
        bool bAny = false;
        for (CNode* pChild : children)
        {
            if (std::find(remembered.begin(), remembered.end(), pChild) != remembered.end())
            {
                targets.push_back(pChild);
                bAny = true;
            }
        }
        // Without a remembered child the first one is taken, so a node with children always yields
        // a target.
        if (!bAny)
            targets.push_back(children.front());
        break;
    }
    case CTreeModel::kSelectAllChildren:
        for (CNode* pChild : ChildNodesOf(pNode))
            targets.push_back(pChild);
        break;
    case CTreeModel::kSelectDescendants:
    {
        // Added to the selection at once.
        pNode->SetSelected(true);
        // Nothing goes into the targets here. ApplySelectionAction clears the selection only when
        // there are targets, so the nodes already selected stay so.
        std::vector<ZelDisplayObject*> descendants;
        pNode->CollectDescendants(descendants, true);
        for (ZelDisplayObject* pObject : descendants)
        {
            if (auto* pDescendant = dynamic_cast<CNode*>(pObject))
                pDescendant->SetSelected(true);
        }
        break;
    }
    default:
        break;
    }
}
} // namespace

// Works in two phases: the targets of all selected objects are gathered first, and only then is
// the old selection replaced. If no target is found, as for the parent of a topmost object, the
// selection stays as it was.
void CTreeModel::ApplySelectionAction(int nAction)
{
    std::vector<ZelDisplayObject*> targets;
    if (m_bNodeEditing)
    {
        std::vector<ZelDisplayObject*> selected;
        CollectSelectedNodes(m_pRootNode, selected);
        for (ZelDisplayObject* pObject : selected)
        {
            if (auto* pNode = dynamic_cast<CNode*>(pObject))
                CollectNodeTargets(nAction, pNode, m_pRootNode, targets);
        }
    }
    else
    {
        // The selection is copied before the actions run, because selecting descendants changes
        // the flags; testing them during the loop would also process generators selected a moment
        // ago.
        std::vector<CGenerator*> selected;
        for (CGenerator* pGenerator : m_vGenerators)
        {
            if (pGenerator->IsSelected())
                selected.push_back(pGenerator);
        }
        std::vector<CGenerator*> generators;
        for (CGenerator* pGenerator : selected)
        {
            generators.clear();
            std::vector<CGenerator*> parents;
            GetParentGenerators(pGenerator, parents);
            switch (nAction)
            {
            case kSelectParent:
                // All parents are taken, one for each incoming link, whereas the sibling actions
                // below use only the first parent.
                generators = parents;
                break;
            case kSelectNextSibling:
            case kSelectPreviousSibling:
            case kSelectAllSiblings:
            {
                // A generator without a parent has no siblings.
                if (parents.empty() || parents.front() == nullptr)
                    break;
                std::vector<CGenerator*> siblings;
                GetChildGenerators(parents.front(), siblings);
                if (nAction == kSelectAllSiblings)
                    generators = siblings;
                else if (CGenerator* pSibling = Neighbour(siblings, pGenerator, nAction == kSelectNextSibling))
                    generators.push_back(pSibling);
                break;
            }
            case kSelectChild:
                GetChildGenerators(pGenerator, generators);
                // Keeps just the first child in link order; generators have no remembered choice
                // as nodes do.
                if (generators.size() > 1)
                    generators.resize(1);
                break;
            case kSelectAllChildren:
                GetChildGenerators(pGenerator, generators);
                break;
            case kSelectDescendants:
            {
                // Added to the selection at once.
                std::vector<CGenerator*> descendants;
                // The list can name a generator twice when it is reached by two routes, which is
                // harmless because selecting is repeated with the same value.
                GetDescendantGenerators(pGenerator, descendants);
                for (CGenerator* pDescendant : descendants)
                {
                    if (pDescendant != nullptr)
                        pDescendant->SetSelected(true);
                }
                break;
            }
            default:
                break;
            }
            for (CGenerator* pTarget : generators)
            {
                if (pTarget != nullptr)
                    targets.push_back(pTarget);
            }
        }
    }

    ZelSysApp* pApp = ZelSysApp::Instance();
    if (!targets.empty())
    {
        // The old selection is cleared before the targets are set; the other way round would
        // deselect them again. Without an application object the model clears its own objects.
        if (pApp != nullptr)
            pApp->SelectAll(false);
        else
            SelectAll(false);
        // Two selected siblings both add their parent, so an object may be set more than once.
        for (ZelDisplayObject* pTarget : targets)
            pTarget->SetSelected(true);
    }
    // Both requests are made even if no target was found, since the descendant action changes
    // flags without adding any.
    if (pApp != nullptr)
    {
        pApp->RequestRecompute();
        pApp->RequestViewUpdate();
    }
}
