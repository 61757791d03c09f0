// Isolation: showing only some objects of the tree, and showing all again.

#include "model/TreeVisibility.h"

#include "model/TreeModel.h"

#include "HostServices.h"
#include "forces/CCollisionObject.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"
#include "nodes/start/StartNode.h"

namespace
{
// Hides or shows every node of the generators but the root's; showing also
// clears the hidden-by-parent mark.
void SetGeneratedNodesHidden(const std::vector<CGenerator*>& generators, const CGenerator* pTreeGenerator,
                             bool bHidden)
{
    // Generators are handled one after another; only the nodes within one run in parallel.
    for (CGenerator* pGenerator : generators)
    {
        if (pGenerator == pTreeGenerator)
            continue;
        const std::vector<CNode*>& nodes = pGenerator->GetNodes();
        // The count is taken once as a signed int because the OpenMP loop needs a bound that stays
        // fixed; each iteration then handles just its own index.
        const int n = static_cast<int>(nodes.size());
#pragma omp parallel for schedule(static)
        for (int i = 0; i < n; ++i)
        {
            nodes[static_cast<size_t>(i)]->SetHidden(bHidden);
            if (!bHidden)
                nodes[static_cast<size_t>(i)]->SetHiddenByParent(false);
        }
    }
}

// One marked object is enough to report isolation. Null entries are skipped, and an empty list
// gives false.
template <typename T>
bool AnyIsolated(const std::vector<T*>& objects)
{
    for (const T* pObject : objects)
    {
        if (pObject != nullptr && pObject->IsHiddenByParent())
            return true;
    }
    return false;
}
} // namespace

// Hides first and shows after: all generated nodes outside the tree generator go dark, then each
// given object, its ancestor nodes and its descendants come back. An empty list therefore leaves
// those generated nodes hidden. Entries must not be null, since the descendants loop calls through
// each pointer.
void TreeVisibility::ShowOnlyObjects(const std::vector<ZelDisplayObject*>& objects)
{
    TreeCompute& compute = m_model.GetCompute();
    // The earlier freeze state is kept and put back at the end, so a caller that had already
    // frozen the compute finds it still frozen.
    const bool bWasFrozen = compute.IsComputeFrozen();
    compute.SetComputeFrozen(true);
    SetGeneratedNodesHidden(m_model.GetGenerators(), m_model.GetTreeGenerator(), true);
    for (ZelDisplayObject* pObject : objects)
    {
        for (ZelDisplayObject* p = pObject; p != nullptr; p = p->GetParent())
        {
            // The object itself is shown whatever its type, but an ancestor only if it is a node;
            // other ancestors keep their flag.
            if (p == pObject || CNode::FromObject(p) != nullptr)
                p->SetHidden(false);
        }
    }
    for (ZelDisplayObject* pObject : objects)
    {
        std::vector<ZelDisplayObject*> descendants;
        pObject->CollectDescendants(descendants, false);
        for (ZelDisplayObject* p : descendants)
            p->SetHidden(false);
    }
    // The lists are rebuilt only now that both loops have finished changing the flags.
    for (CGenerator* pGenerator : m_model.GetGenerators())
        pGenerator->GetNodeList().RebuildVisibleNodeList();
    // Cleared while the compute is still frozen, so a request pending here is gone before the
    // earlier state returns.
    compute.ClearComputeRequest();
    m_model.GetRootSettings().SetLeafPassPending(false);
    if (m_model.GetRootNode() != nullptr)
        m_model.GetRootNode()->MarkDirty();
    m_model.GetBatches().RebuildDrawBatches();
    compute.SetComputeFrozen(bWasFrozen);
    m_model.GetHostServices().RequestViewUpdate();
}

// Unlike ShowOnlyObjects, this neither freezes the compute nor clears its request. The tree
// generator's own nodes are skipped here too.
void TreeVisibility::ShowAllNodes()
{
    SetGeneratedNodesHidden(m_model.GetGenerators(), m_model.GetTreeGenerator(), false);
    for (CGenerator* pGenerator : m_model.GetGenerators())
        pGenerator->GetNodeList().RebuildVisibleNodeList();
    if (m_model.GetRootNode() != nullptr)
        m_model.GetRootNode()->MarkDirty();
    m_model.GetBatches().RebuildDrawBatches();
    m_model.GetHostServices().RequestViewUpdate();
}

// Derives the state afresh from the hidden-by-parent marks. Node editing mode looks at the root
// node's descendants, and a missing root counts as not isolated; otherwise the generators are
// looked at. Forces and collision objects count in both modes.
void TreeVisibility::UpdateIsolationState()
{
    bool bActive = false;
    if (m_model.IsNodeEditingMode())
    {
        if (CStartNode* pRoot = m_model.GetRootNode())
        {
            std::vector<ZelDisplayObject*> nodes;
            pRoot->CollectDescendants(nodes, false);
            bActive = AnyIsolated(nodes);
        }
    }
    else
    {
        bActive = AnyIsolated(m_model.GetGenerators());
    }
    m_bIsolationActive = bActive || AnyIsolated(m_model.GetForces()) || AnyIsolated(m_model.GetCollisionObjects());
}
