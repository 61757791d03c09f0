/*
 * Owns a small tree of nodes and generators for tests and drives its computation. Nodes live in a
 * map keyed by their raw pointer, while parents and generators refer to them by that pointer, so
 * removal has to detach a node from both before its map entry goes. Compute repeats passes over
 * the tree, planning children in parallel and joining them serially.
 */
#include "StandInTreeModel.h"

#include "StandInGenerator.h"
#include "StandInNode.h"
#include "node/ChildGenerationPlan.h"


StandInTreeModel::StandInTreeModel() = default;

StandInTreeModel::~StandInTreeModel()
{
    // Display objects unlink themselves from parents and children when
    // destroyed, so any order is safe; the nodes go before their generators.
    m_nodes.clear();
    m_vGenerators.clear();
}

StandInGenerator* StandInTreeModel::AddGenerator(const char* pName, int nLevel)
{
    m_vGenerators.push_back(std::make_unique<StandInGenerator>(this, pName, nLevel));
    return m_vGenerators.back().get();
}

void StandInTreeModel::Link(StandInGenerator* pSource, StandInGenerator* pTarget)
{
    // Links keep their insertion order, and a pair linked twice is reported twice by
    // GetLinkTargetsFrom.
    m_vLinks.emplace_back(pSource, pTarget);
    pSource->m_bHasDescendants = true;
}

CNode* StandInTreeModel::Adopt(std::unique_ptr<CNode> pNode)
{
    // The raw pointer is read before the move, which leaves pNode empty.
    CNode* pRaw = pNode.get();
    m_nodes[pRaw] = std::move(pNode);
    return pRaw;
}

CNode* StandInTreeModel::MakeRoot(StandInGenerator* pGenerator)
{
    auto pRoot = std::make_unique<StandInNode>();
    pRoot->m_bRoot = true;
    pRoot->m_pGenerator = pGenerator;
    CNode* pRaw = Adopt(std::move(pRoot));
    pGenerator->AddNode(pRaw);
    pGenerator->ApplyPropertiesToNode(pRaw, false, true);
    return pRaw;
}

void StandInTreeModel::GetLinkTargetsFrom(const CNodeGenerator* pGenerator,
                                          std::vector<CNodeGenerator*>& targets) const
{
    // Targets are appended; what the caller's vector already holds is kept.
    for (const auto& link : m_vLinks)
    {
        if (link.first == pGenerator)
            targets.push_back(link.second);
    }
}

void StandInTreeModel::DestroySubtree(CNode* pNode)
{
    // The loop walks a copy because RemoveChild changes the node's own child list.
    std::vector<ZelDisplayObject*> children(pNode->GetChildren().begin(), pNode->GetChildren().end());
    for (ZelDisplayObject* pChild : children)
    {
        CNode* pChildNode = dynamic_cast<CNode*>(pChild);
        if (pChildNode == nullptr)
            continue;
        // Grandchildren go first, since erasing the child below destroys it when the model owns
        // it.
        DestroySubtree(pChildNode);
        pNode->RemoveChild(pChildNode, true);
        // The generator is looked up through the child, so this has to come before the erase.
        if (auto* pGenerator = dynamic_cast<StandInGenerator*>(pChildNode->m_pGenerator))
            pGenerator->RemoveNode(pChildNode);
        m_nodes.erase(pChildNode);
    }
}

void StandInTreeModel::DeleteNode(CNode* pNode)
{
    // Only the node passed in is recorded, not the descendants removed with it.
    m_vDeleted.push_back(pNode);
    DestroySubtree(pNode);
    if (auto* pGenerator = dynamic_cast<StandInGenerator*>(pNode->m_pGenerator))
        pGenerator->RemoveNode(pNode);
    pNode->Delete();
}

void StandInTreeModel::RemoveControlPoints(CNode* pNode, bool bAll)
{
    // The request is only recorded, for tests to inspect.
    m_vControlPointRemovals.emplace_back(pNode, bAll);
}

void StandInTreeModel::AddEditedNode(CNode* pNode)
{
    (void)pNode;
}

bool StandInTreeModel::AnyDirty(CNode* pNode) const
{
    if (pNode->Flags().IsSkeletonDirty() || pNode->Flags().IsGeometryDirty() || pNode->Flags().AreChildrenDirty())
        return true;
    for (ZelDisplayObject* pChild : pNode->GetChildren())
    {
        if (CNode* pChildNode = dynamic_cast<CNode*>(pChild))
        {
            if (AnyDirty(pChildNode))
                return true;
        }
    }
    return false;
}

// A clean tree returns 0 without calling Update. A tree that stays dirty stops after nPasses.
int StandInTreeModel::Compute(CNode* pRoot, int nThreads, int nSkipAfterCompute, int nPasses)
{
    int nPass = 0;
    std::vector<ChildGenerationPlan> plans;
    while (nPass < nPasses && AnyDirty(pRoot))
    {
        ++nPass;
        std::vector<CNode*> level = {pRoot};
        while (!level.empty())
        {
            const int nCount = static_cast<int>(level.size());
            // The plans grow before the parallel loop, so their addresses hold while threads
            // write, each iteration to its own slot. They never shrink and are reused by later
            // levels.
            if (plans.size() < level.size())
                plans.resize(level.size());
            // As the tree model does: children planned on the threads, made
            // one parent at a time in level order.
#pragma omp parallel for num_threads(nThreads) schedule(dynamic, 1)
            for (int i = 0; i < nCount; ++i)
                level[static_cast<size_t>(i)]->Update(nSkipAfterCompute, &plans[static_cast<size_t>(i)]);
            for (int i = 0; i < nCount; ++i)
                level[static_cast<size_t>(i)]->ChildGeneration().JoinChildren(plans[static_cast<size_t>(i)]);

            // Gathered after the join, so children made in this pass are updated in the same pass.
            std::vector<CNode*> next;
            for (CNode* pNode : level)
            {
                for (ZelDisplayObject* pChild : pNode->GetChildren())
                {
                    if (CNode* pChildNode = dynamic_cast<CNode*>(pChild))
                        next.push_back(pChildNode);
                }
            }
            level.swap(next);
        }
    }
    return nPass;
}
