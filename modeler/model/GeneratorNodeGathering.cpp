/*
 * Selects generators by a trait of their template's kind, passed in as a pointer to member, and
 * flattens their node lists into one vector of plain pointers.
 */
#include "model/GeneratorNodeGathering.h"

#include "generation/CGenerator.h"
#include "node/CNode.h"

std::vector<CNode*> GatherNodesOfKind(const std::vector<CGenerator*>& generators, bool NodeKindTraits::*pIsKind)
{
    std::vector<CNode*> nodes;
    for (const CGenerator* pGenerator : generators)
    {
        const CNode* pTemplate = pGenerator != nullptr ? pGenerator->GetTemplate() : nullptr;
        // The trait is read from the template, so the nodes' own kinds play no part.
        if (pTemplate == nullptr || !(pTemplate->GetKindTraits().*pIsKind))
            continue;
        for (CNode* pNode : pGenerator->GetNodes())
        {
            if (pNode != nullptr)
                nodes.push_back(pNode);
        }
    }
    return nodes;
}
