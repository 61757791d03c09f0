// The generator's side of children generation: the placement entry, the
// creation of nodes from the template and the node lists.

#include "generation/CGenerator.h"

#include "HostServices.h"
#include "generation/CGenerationAlgorithm.h"
#include "node/CNode.h"

bool CGenerator::ComputePlacements(uint32_t uiParentSeedId, std::vector<ChildPlacement>& placements, float fLength,
                                   CNode* pParent)
{
    // Without a generation seed the template gave no properties: not ready.
    if (m_ownProperties.m_pGenerationSeedProperty == nullptr)
        return true;
    // Hand-drawn nodes are made by drawing them.
    if (m_bHandDrawn)
        return false;
    if (m_pTemplate != nullptr && m_pTemplate->GetKindTraits().m_bPlacesChildrenItself)
        return false;
    CGenerationAlgorithm* pAlgorithm = GetAlgorithm(m_nMode);
    if (pAlgorithm == nullptr || pParent == nullptr)
        return true;
    return pAlgorithm->ComputePlacements(uiParentSeedId, placements, fLength, pParent);
}

CNode* CGenerator::CreateNode()
{
    if (m_pTemplate == nullptr)
    {
        ZelPrintf(&GetHostServices(), "<error>Attempting to create nodes from an invalid generator %s\n", GetName());
        return nullptr;
    }
    return m_pTemplate->CreateInstance();
}

void CGenerator::AddNode(CNode* pNode)
{
    if (pNode == nullptr)
        return;
    m_nodeList.AddNode(pNode);
    // Outside the section: the binding writes only the new node.
    m_forceGroups.BindForcesToNode(pNode);
}
