// Moving the selection through the tree: to the parent, the siblings, the
// children or the descendants, of nodes while node editing and of
// generators otherwise.

#include "model/TreeEditTools.h"

#include "HostServices.h"
#include "generation/CGenerator.h"
#include "model/TreeModel.h"
#include "nodes/start/StartNode.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace
{
// Keeps the order of the child list and drops children that are not nodes; a null object gives an
// empty list.
std::vector<CNode*> ChildNodesOf(const ZelDisplayObject* pObject)
{
    std::vector<CNode*> children;
    if (pObject == nullptr)
        return children;
    for (ZelDisplayObject* pChild : pObject->GetChildren())
    {
        if (auto* pNode = CNode::FromObject(pChild))
            children.push_back(pNode);
    }
    return children;
}

// The neighbour at a position of the list, wrapping around at both ends; the
// first (or last) entry for a position outside the list.
template <typename T>
T* Neighbour(const std::vector<T*>& list, size_t nPosition, bool bNext)
{
    if (list.empty())
        return nullptr;
    const size_t n = list.size();
    if (nPosition >= n)
        return bNext ? list.front() : list.back();
    // Adding n before subtracting keeps the unsigned position from running below zero. With 3
    // entries, next from 2 gives (2 + 1) % 3 = 0 and previous from 0 gives (0 + 3 - 1) % 3 = 2. A
    // single entry is its own neighbour.
    return list[bNext ? (nPosition + 1) % n : (nPosition + n - 1) % n];
}

// An entry that is not in the list yields list.size(), which Neighbour takes as a position outside
// the list.
template <typename T>
size_t PositionOf(const std::vector<T*>& list, const T* pEntry)
{
    return static_cast<size_t>(std::find(list.begin(), list.end(), pEntry) - list.begin());
}

// The node targets of one action over every selected node. Each parent's
// children and each generator's remembered nodes are looked up once, so that
// many selected siblings cost no more than their number.
class NodeTargets
{
public:
    // One collector serves one action: its caches are filled on first use and never refreshed, so
    // the tree must keep its structure while nodes are being collected.
    NodeTargets(int nAction, const CNode* pRoot) : m_nAction(nAction), m_pRoot(pRoot) {}

    // Only nodes count as parents: the root node's parent is the model, so
    // the root node has neither parent nor siblings.
    void Collect(CNode* pNode, std::vector<ZelDisplayObject*>& targets)
    {
        CNode* pParent = pNode->GetParentNode();
        switch (m_nAction)
        {
        case TreeEditTools::kSelectParent:
            // Nodes directly below the root node give no target, so this action never moves the
            // selection onto the root. The sibling cases do accept the root as parent.
            if (pParent != nullptr && pParent != m_pRoot)
                targets.push_back(pParent);
            break;
        case TreeEditTools::kSelectNextSibling:
        case TreeEditTools::kSelectPreviousSibling:
            if (pParent != nullptr)
            {
                const Family& family = FamilyOf(pParent);
                const auto it = family.m_mapPositions.find(pNode);
                // A node missing from its parent's family gets the size as position, so Neighbour
                // falls back to the first or last child.
                const size_t nPosition = it != family.m_mapPositions.end() ? it->second : family.m_vChildren.size();
                if (CNode* pSibling =
                        Neighbour(family.m_vChildren, nPosition, m_nAction == TreeEditTools::kSelectNextSibling))
                    targets.push_back(pSibling);
            }
            break;
        case TreeEditTools::kSelectAllSiblings:
            // Once per parent: the siblings of one selected node are those of all.
            if (pParent != nullptr && m_setParentsDone.insert(pParent).second)
            {
                for (CNode* pSibling : ChildNodesOf(pParent))
                    targets.push_back(pSibling);
            }
            break;
        case TreeEditTools::kSelectChild:
            CollectChild(pNode, targets);
            break;
        case TreeEditTools::kSelectAllChildren:
            for (CNode* pChild : ChildNodesOf(pNode))
                targets.push_back(pChild);
            break;
        case TreeEditTools::kSelectDescendants:
        {
            // Added to the selection at once.
            pNode->SetSelected(true);
            std::vector<ZelDisplayObject*> descendants;
            pNode->CollectDescendants(descendants, true);
            for (ZelDisplayObject* pObject : descendants)
            {
                if (auto* pDescendant = CNode::FromObject(pObject))
                    pDescendant->SetSelected(true);
            }
            break;
        }
        default:
            break;
        }
    }

private:
    struct Family
    {
        std::vector<CNode*> m_vChildren;
        std::unordered_map<const CNode*, size_t> m_mapPositions;
    };

    // The emplace does lookup and insertion in one step, and only a newly inserted family is
    // filled. The returned reference stays valid while further parents are added, since an
    // unordered_map does not move its elements when it rehashes.
    const Family& FamilyOf(const CNode* pParent)
    {
        auto inserted = m_mapFamilies.emplace(pParent, Family());
        Family& family = inserted.first->second;
        if (inserted.second)
        {
            family.m_vChildren = ChildNodesOf(pParent);
            for (size_t i = 0; i < family.m_vChildren.size(); ++i)
                family.m_mapPositions.emplace(family.m_vChildren[i], i);
        }
        return family;
    }

    // Back to the children selected last time (the remembered nodes of the
    // first child's generator), in child order; else the first child.
    void CollectChild(const CNode* pNode, std::vector<ZelDisplayObject*>& targets)
    {
        const std::vector<CNode*> children = ChildNodesOf(pNode);
        if (children.empty())
            return;
        // Only the first child's generator is asked. With children A, B and C and B and C
        // remembered, both become targets; if none of the three is remembered, A alone does.
        const std::unordered_set<const CNode*>& remembered = RememberedOf(children.front()->GetGenerator());
        bool bAny = false;
        for (CNode* pChild : children)
        {
            if (remembered.count(pChild) != 0)
            {
                targets.push_back(pChild);
                bAny = true;
            }
        }
        if (!bAny)
            targets.push_back(children.front());
    }

    // A null generator, or one that is not a CGenerator, is cached with an empty set, which sends
    // CollectChild to the first child.
    const std::unordered_set<const CNode*>& RememberedOf(const CNodeGenerator* pGenerator)
    {
        auto inserted = m_mapRemembered.emplace(pGenerator, std::unordered_set<const CNode*>());
        if (inserted.second)
        {
            if (const auto* pConcrete = dynamic_cast<const CGenerator*>(pGenerator))
            {
                std::vector<CNode*> nodes;
                pConcrete->GetNodeSelection().CollectRememberedNodes(nodes);
                inserted.first->second.insert(nodes.begin(), nodes.end());
            }
        }
        return inserted.first->second;
    }

    int m_nAction;
    const CNode* m_pRoot;
    std::unordered_map<const CNode*, Family> m_mapFamilies;
    std::unordered_set<const CNode*> m_setParentsDone;
    std::unordered_map<const CNodeGenerator*, std::unordered_set<const CNode*>> m_mapRemembered;
};
} // namespace

// Works in two phases: targets are collected while the old selection is still in place, then the
// selection is replaced by them. When no target turns up, such as asking for the child of a leaf,
// the old selection stays.
void TreeEditTools::ApplySelectionAction(int nAction)
{
    std::vector<ZelDisplayObject*> targets;
    if (m_model.IsNodeEditingMode())
    {
        std::vector<ZelDisplayObject*> selected;
        // Calls the tree walk alone instead of GatherSelection, which would overwrite the
        // remembered nodes that the child action is about to read.
        m_model.GetEditTools().CollectSelectedNodes(m_model.GetRootNode(), selected);
        NodeTargets collector(nAction, m_model.GetRootNode());
        for (ZelDisplayObject* pObject : selected)
        {
            if (auto* pNode = CNode::FromObject(pObject))
                collector.Collect(pNode, targets);
        }
    }
    else
    {
        // The selected generators are listed before any action runs, because the descendants
        // action selects more generators in the loop below and those must not be processed as
        // starting points themselves.
        std::vector<CGenerator*> selected;
        for (CGenerator* pGenerator : m_vGenerators)
        {
            if (pGenerator->IsSelected())
                selected.push_back(pGenerator);
        }
        std::vector<CGenerator*> generators;
        for (CGenerator* pGenerator : selected)
        {
            // The list is reused for each selected generator; cases that leave it untouched would
            // otherwise pass on the targets of the generator before.
            generators.clear();
            std::vector<CGenerator*> parents;
            m_model.GetParentGenerators(pGenerator, parents);
            switch (nAction)
            {
            case kSelectParent:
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
                // A generator can have several parents: the parent action takes all of them, while
                // siblings are looked up under the first one only.
                m_model.GetGraph().GetChildGenerators(parents.front(), siblings);
                if (nAction == kSelectAllSiblings)
                    generators = siblings;
                else if (CGenerator* pSibling = Neighbour(siblings, PositionOf(siblings, pGenerator),
                                                          nAction == kSelectNextSibling))
                    generators.push_back(pSibling);
                break;
            }
            case kSelectChild:
                m_model.GetGraph().GetChildGenerators(pGenerator, generators);
                // The size check matters for a generator without children: resizing an empty list
                // to 1 would add a null entry.
                if (generators.size() > 1)
                    generators.resize(1);
                break;
            case kSelectAllChildren:
                m_model.GetGraph().GetChildGenerators(pGenerator, generators);
                break;
            case kSelectDescendants:
            {
                // Added to the selection at once.
                std::vector<CGenerator*> descendants;
                m_model.GetDescendantGenerators(pGenerator, descendants);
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

    HostServices& host = m_model.GetHostServices();
    if (!targets.empty())
    {
        // Must come after all targets are known, since collecting them reads the selected state,
        // and before the loop that selects them.
        host.SelectAll(false);
        // Each target once, however many selected objects led to it.
        std::unordered_set<const ZelDisplayObject*> done;
        for (ZelDisplayObject* pTarget : targets)
        {
            if (done.insert(pTarget).second)
                pTarget->SetSelected(true);
        }
    }
    // Requested even without targets, because the descendants action has changed the selection
    // without adding any.
    host.RequestRecompute();
    host.RequestViewUpdate();
}
