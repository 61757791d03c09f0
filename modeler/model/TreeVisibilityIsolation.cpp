// Isolation: showing only some objects of the tree, and showing all again.

#include "model/TreeModel.h"

#include "ZelSysApp.h"
#include "generation/CGenerator.h"
#include "nodes/StartNode.h"

namespace
{
// Hides or shows every node of the generators but the root's; showing also
// clears the hidden-by-parent mark.
void SetGeneratedNodesHidden(const std::vector<CGenerator*>& generators, const CGenerator* pTreeGenerator,
                             bool bHidden)
{
    for (CGenerator* pGenerator : generators)
    {
        if (pGenerator == pTreeGenerator)
            continue;
        const std::vector<CNode*>& nodes = pGenerator->GetNodes();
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
} // namespace

void CTreeModel::ShowOnlyObjects(const std::vector<ZelDisplayObject*>& objects)
{
    const bool bWasFrozen = IsComputeFrozen();
    m_compute.SetComputeFrozen(true);
    SetGeneratedNodesHidden(m_vGenerators, GetTreeGenerator(), true);
    for (ZelDisplayObject* pObject : objects)
    {
        for (ZelDisplayObject* p = pObject; p != nullptr; p = p->GetParent())
        {
            if (p == pObject || dynamic_cast<CNode*>(p) != nullptr)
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
    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->RebuildVisibleNodeList();
    m_compute.ClearComputeRequest();
    m_bLeafPassPending = false;
    if (m_pRootNode != nullptr)
        m_pRootNode->MarkDirty();
    m_batches.RebuildDrawBatches();
    m_compute.SetComputeFrozen(bWasFrozen);
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

void CTreeModel::ShowAllNodes()
{
    SetGeneratedNodesHidden(m_vGenerators, GetTreeGenerator(), false);
    for (CGenerator* pGenerator : m_vGenerators)
        pGenerator->RebuildVisibleNodeList();
    if (m_pRootNode != nullptr)
        m_pRootNode->MarkDirty();
    m_batches.RebuildDrawBatches();
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}
