#include "model/GeneratorNodeOrder.h"

#include "generation/CGenerator.h"
#include "node/CNode.h"

#include <cstdint>

void OrderGeneratorNodesByTree(CNode* pRoot, const std::vector<CGenerator*>& generators)
{
    for (CGenerator* pGenerator : generators)
    {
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
        for (auto it = children.rbegin(); it != children.rend(); ++it)
        {
            if (auto* pChild = dynamic_cast<CNode*>(*it))
                stack.push_back(pChild);
        }
    }
    for (CGenerator* pGenerator : generators)
        pGenerator->SortNodesByTreeOrder();
}
