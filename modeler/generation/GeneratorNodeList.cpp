// The generator's node lists as the tree model and the object manager keep
// them: adding, removal, the ways of emptying them, invalidation and
// queries over the nodes.

#include "generation/GeneratorNodeList.h"

#include "FormatWithThousands.h"
#include "ZelBox.h"
#include "ZelIdleThreads.h"
#include "generation/CGenerator.h"
#include "node/CNode.h"
#include "node/CachePrefetch.h"
#include "node/DeleteSubtree.h"
#include "node/NodeRemovalBatch.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace
{
// Below this many nodes ending their records takes a few tens of
// microseconds, about what waking a team costs.
const long kNodesForTeam = 128;
// How far ahead the records' pass asks for a node and for its records
// (measured on a 50,000-node tree).
const long kNodesAhead = 8;
const long kRecordsAhead = 2;
// Nodes a thread takes at a time.
const long kNodesPerRun = 64;

void EraseFirst(std::vector<CNode*>& nodes, const CNode* pNode)
{
    auto it = std::find(nodes.begin(), nodes.end(), pNode);
    if (it != nodes.end())
        nodes.erase(it);
}

// Keeps the order of the rest; `leaving` is sorted by address.
void EraseAll(std::vector<CNode*>& nodes, const std::vector<const CNode*>& leaving)
{
    auto gone = [&leaving](const CNode* pNode) {
        return std::binary_search(leaving.begin(), leaving.end(), pNode, std::less<const CNode*>());
    };
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(), gone), nodes.end());
}
} // namespace

GeneratorNodeList::GeneratorNodeList(CGenerator& generator) : m_generator(generator)
{
}

void GeneratorNodeList::AddNode(CNode* pNode)
{
#pragma omp critical(GeneratorAddNode)
    {
        m_vNodes.push_back(pNode);
        m_vVisibleNodes.push_back(pNode);
        m_uiNumNodes = static_cast<uint32_t>(m_vNodes.size());
        m_uiNumVisibleNodes = static_cast<uint32_t>(m_vVisibleNodes.size());
    }
}

void GeneratorNodeList::RemoveNode(CNode* pNode)
{
#pragma omp critical(GeneratorRemoveNode)
    {
        if (NodeRemovalBatch::IsOpen())
        {
            if (m_vLeavingNodes.empty())
                NodeRemovalBatch::Enlist(&m_generator);
            m_vLeavingNodes.push_back(pNode);
        }
        else
        {
            EraseFirst(m_vNodes, pNode);
            EraseFirst(m_vVisibleNodes, pNode);
            m_uiNumNodes = static_cast<uint32_t>(m_vNodes.size());
            m_uiNumVisibleNodes = static_cast<uint32_t>(m_vVisibleNodes.size());
        }
    }
}

void GeneratorNodeList::FlushRemovedNodes()
{
#pragma omp critical(GeneratorRemoveNode)
    {
        if (!m_vLeavingNodes.empty())
        {
            std::sort(m_vLeavingNodes.begin(), m_vLeavingNodes.end(), std::less<const CNode*>());
            EraseAll(m_vNodes, m_vLeavingNodes);
            EraseAll(m_vVisibleNodes, m_vLeavingNodes);
            m_vLeavingNodes.clear();
            m_uiNumNodes = static_cast<uint32_t>(m_vNodes.size());
            m_uiNumVisibleNodes = static_cast<uint32_t>(m_vVisibleNodes.size());
        }
    }
}

void GeneratorNodeList::SortNodesByTreeOrder()
{
    // The sort reads the nodes: no address of a destroyed one may be left.
    FlushRemovedNodes();
    auto before = [](const CNode* a, const CNode* b) { return a->m_uiTreeOrder < b->m_uiTreeOrder; };
    // After a recompute that made no node the lists are in order already;
    // the check is one pass where a sort reads every node many times.
    for (std::vector<CNode*>* pNodes : {&m_vNodes, &m_vVisibleNodes})
    {
        if (!std::is_sorted(pNodes->begin(), pNodes->end(), before))
            std::stable_sort(pNodes->begin(), pNodes->end(), before);
    }
}

std::vector<CNode*> GeneratorNodeList::TopmostListedNodes() const
{
    // A node may lie below another node of the same generator (a generator
    // linked below itself); it then goes with that node's subtree.
    std::vector<const CNode*> listed(m_vNodes.begin(), m_vNodes.end());
    std::sort(listed.begin(), listed.end(), std::less<const CNode*>());
    auto isListed = [&listed](const ZelDisplayObject* pObject) {
        return std::binary_search(listed.begin(), listed.end(), CNode::FromObject(pObject), std::less<const CNode*>());
    };
    std::vector<CNode*> topmost;
    for (CNode* pNode : m_vNodes)
    {
        const ZelDisplayObject* pAbove = pNode->GetParent();
        while (pAbove != nullptr && !isListed(pAbove))
            pAbove = pAbove->GetParent();
        if (pAbove == nullptr)
            topmost.push_back(pNode);
    }
    return topmost;
}

void GeneratorNodeList::DeleteNodes()
{
    {
        NodeRemovalBatch batch;
        for (CNode* pNode : TopmostListedNodes())
            DeleteSubtree(pNode, false, true, false);
        m_vLeavingNodes.clear();
    }
    m_vNodes.clear();
    m_vVisibleNodes.clear();
    m_uiNumNodes = 0;
    m_uiNumVisibleNodes = 0;
}

void GeneratorNodeList::DestroyNodes()
{
    // Ending the records (reading every one of a large tree's records) is
    // most of a clear; it touches each node's own records and the
    // thread-safe allocators alone, so it runs side by side first. The
    // deletes stay serial and in order: a node leaving unlinks its parent
    // and children, and gives its storage back to the shared pool.
    const long nNodes = static_cast<long>(m_vNodes.size());
    const long nRuns = (nNodes + kNodesPerRun - 1) / kNodesPerRun;
    const int nThreads = nNodes >= kNodesForTeam ? ZelIdleThreads() : 1;
#pragma omp parallel for schedule(dynamic) num_threads(nThreads) if (nThreads > 1)
    for (long nRun = 0; nRun < nRuns; ++nRun)
    {
        const long nEnd = std::min(nNodes, (nRun + 1) * kNodesPerRun);
        for (long i = nRun * kNodesPerRun; i < nEnd; ++i)
        {
            // Nodes and blocks lie apart: each would wait for its own
            // misses. Records are asked for within the run only, as
            // another thread ends those of the next.
            if (i + kNodesAhead < nEnd)
                __builtin_prefetch(m_vNodes[static_cast<size_t>(i + kNodesAhead)]);
            if (i + kRecordsAhead < nEnd)
                PrefetchPropertyRecords(*m_vNodes[static_cast<size_t>(i + kRecordsAhead)]);
            m_vNodes[static_cast<size_t>(i)]->Records().DestroyRecords();
        }
    }
    for (CNode* pNode : m_vNodes)
        delete pNode;
    m_vNodes.clear();
    m_vVisibleNodes.clear();
    m_uiNumNodes = 0;
    m_uiNumVisibleNodes = 0;
}

void GeneratorNodeList::InvalidateNodes()
{
    for (CNode* pNode : m_vVisibleNodes)
        pNode->MarkDirty();
}

void GeneratorNodeList::InvalidateNodeChildren()
{
    for (CNode* pNode : m_vVisibleNodes)
        pNode->MarkChildrenDirty();
}

unsigned GeneratorNodeList::CountEditedNodes() const
{
    unsigned nCount = 0;
    for (const CNode* pNode : m_vNodes)
    {
        if (pNode->Flags().IsEdited() && !pNode->Flags().IsNodeDeleted())
            ++nCount;
    }
    return nCount;
}

void GeneratorNodeList::DiscardNodes()
{
    m_generator.InvalidateParents();
    {
        NodeRemovalBatch batch;
        for (CNode* pNode : TopmostListedNodes())
        {
            ZelDisplayObject* pParent = pNode->GetParent();
            if (pParent != nullptr)
                pParent->RemoveChild(pNode, true);
            DeleteSubtree(pNode, true, true, true);
        }
        m_vLeavingNodes.clear();
    }
    m_vNodes.clear();
    m_vVisibleNodes.clear();
    m_uiNumNodes = 0;
    m_uiNumVisibleNodes = 0;
}

void GeneratorNodeList::RebuildVisibleNodeList()
{
    // The rebuild reads the nodes: no address of a destroyed one may be left.
    FlushRemovedNodes();
    m_vVisibleNodes.clear();
    for (CNode* pNode : m_vNodes)
    {
        if (!pNode->IsHidden())
            m_vVisibleNodes.push_back(pNode);
    }
    m_uiNumVisibleNodes = static_cast<uint32_t>(m_vVisibleNodes.size());
}

void GeneratorNodeList::GetNodeBounds(ZelBox& box) const
{
    for (const CNode* pNode : m_vNodes)
    {
        if (pNode->GetBounds().IsValid())
            box.Union(pNode->GetBounds());
    }
}

void GeneratorNodeList::AppendNodes(unsigned& uiCursor, std::vector<CNode*>& out) const
{
    for (CNode* pNode : m_vNodes)
    {
        // The caller sized the vector; never write past it.
        if (uiCursor >= out.size())
            return;
        out[uiCursor++] = pNode;
    }
}

void GeneratorNodeList::SelectEditedNodes()
{
    for (CNode* pNode : m_vNodes)
        pNode->SetSelected(pNode->Flags().IsEdited());
}

void GeneratorNodeList::RevealHiddenNodes()
{
    for (CNode* pNode : m_vNodes)
    {
        if (pNode->IsHidden())
        {
            pNode->SetHidden(false);
            pNode->SetSelected(true);
        }
    }
}

std::string GeneratorNodeList::GetNodeCountText() const
{
    return FormatWithThousands(m_uiNumNodes);
}
