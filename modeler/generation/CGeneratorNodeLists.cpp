// The generator's node lists as the tree model and the object manager keep
// them: removal, the two ways of emptying them, invalidation and the count
// of edited nodes.

#include "generation/CGenerator.h"

#include "node/DeleteSubtree.h"
#include "node/CNode.h"

#include <algorithm>

namespace
{
void EraseFirst(std::vector<CNode*>& nodes, const CNode* pNode)
{
    auto it = std::find(nodes.begin(), nodes.end(), pNode);
    if (it != nodes.end())
        nodes.erase(it);
}
} // namespace

void CGenerator::RemoveNode(CNode* pNode)
{
#pragma omp critical(GeneratorRemoveNode)
    {
        EraseFirst(m_vNodes, pNode);
        EraseFirst(m_vVisibleNodes, pNode);
        m_uiNumNodes = static_cast<uint32_t>(m_vNodes.size());
        m_uiNumVisibleNodes = static_cast<uint32_t>(m_vVisibleNodes.size());
    }
}

void CGenerator::SortNodesByTreeOrder()
{
    auto before = [](const CNode* a, const CNode* b) { return a->m_uiTreeOrder < b->m_uiTreeOrder; };
    std::stable_sort(m_vNodes.begin(), m_vNodes.end(), before);
    std::stable_sort(m_vVisibleNodes.begin(), m_vVisibleNodes.end(), before);
}

void CGenerator::DeleteNodes()
{
    // A node may lie below another node of the same generator (a generator
    // linked below itself); it then went with that node's subtree and has
    // left the list.
    const std::vector<CNode*> nodes = m_vNodes;
    for (CNode* pNode : nodes)
    {
        if (std::find(m_vNodes.begin(), m_vNodes.end(), pNode) != m_vNodes.end())
            DeleteSubtree(pNode, false, true, false);
    }
    m_vNodes.clear();
    m_vVisibleNodes.clear();
    m_uiNumNodes = 0;
    m_uiNumVisibleNodes = 0;
}

void CGenerator::DestroyNodes()
{
    for (CNode* pNode : m_vNodes)
        delete pNode;
    m_vNodes.clear();
    m_vVisibleNodes.clear();
    m_uiNumNodes = 0;
    m_uiNumVisibleNodes = 0;
}

void CGenerator::InvalidateNodes()
{
    for (CNode* pNode : m_vVisibleNodes)
        pNode->MarkDirty();
}

void CGenerator::InvalidateNodeChildren()
{
    for (CNode* pNode : m_vVisibleNodes)
        pNode->MarkChildrenDirty();
}

unsigned CGenerator::CountEditedNodes() const
{
    unsigned nCount = 0;
    for (const CNode* pNode : m_vNodes)
    {
        if (pNode->IsEdited() && !pNode->IsNodeDeleted())
            ++nCount;
    }
    return nCount;
}
