/*
 * Numbers the tree's nodes in depth-first order, then has each generator sort its nodes by those
 * numbers. The root, its shape count and the list lengths are remembered from the last run, and a
 * match skips both the walk and the sorts.
 */
#include "model/GeneratorNodeOrder.h"

#include "generation/CGenerator.h"
#include "node/CNode.h"

#include <cstdint>

bool GeneratorNodeOrder::IsUnchanged(const CNode* pRoot, const std::vector<CGenerator*>& generators) const
{
    // A null root never counts as unchanged. The size test also lets the loop below index
    // m_vLengths by generator.
    if (pRoot == nullptr || pRoot != m_pRoot || pRoot->GetShapeVersion() != m_uiShape ||
        generators.size() != m_vLengths.size())
        return false;
    for (size_t i = 0; i < generators.size(); ++i)
    {
        if (m_vLengths[i].first != generators[i] || m_vLengths[i].second != generators[i]->GetNodes().size())
            return false;
    }
    return true;
}

void GeneratorNodeOrder::Apply(CNode* pRoot, const std::vector<CGenerator*>& generators)
{
    if (IsUnchanged(pRoot, generators))
        return;
    for (CGenerator* pGenerator : generators)
    {
        // Nodes the walk does not reach keep this largest value and so sort last.
        for (CNode* pNode : pGenerator->GetNodes())
            pNode->m_uiTreeOrder = UINT32_MAX;
    }
    uint32_t uiOrder = 0;
    std::vector<CNode*> stack;
    if (pRoot != nullptr)
        stack.push_back(pRoot);
    while (!stack.empty())
    {
        CNode* pNode = stack.back();
        stack.pop_back();
        pNode->m_uiTreeOrder = uiOrder++;
        const auto& children = pNode->GetChildren();
        // Pushed in reverse because the stack pops the last one first: children A, B go on as B,
        // A, and A's whole subtree is numbered before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
        {
            if (auto* pChild = CNode::FromObject(*it))
                stack.push_back(pChild);
        }
    }
    m_vLengths.clear();
    for (CGenerator* pGenerator : generators)
    {
        pGenerator->GetNodeList().SortNodesByTreeOrder();
        m_vLengths.emplace_back(pGenerator, pGenerator->GetNodes().size());
    }
    m_pRoot = pRoot;
    m_uiShape = pRoot != nullptr ? pRoot->GetShapeVersion() : 0;
}
