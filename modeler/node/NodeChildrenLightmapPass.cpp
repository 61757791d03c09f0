/*
 * Forwards the four lightmap steps to the lightmap pass of each child and touches no data of the
 * node itself.
 */
#include "node/NodeChildrenLightmapPass.h"

#include "node/CNode.h"

void NodeChildrenLightmapPass::RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout)
{
    for (CNode* pChild : m_node.GetChildNodes())
        pChild->GetLightmapPass().RemapTexCoordsForLightmap(nLod, nFlag, layout);
}

// The layout, the coordinates and the index table go down by reference. The children share them,
// so child-list order decides the order in which their data reaches the arrays.
void NodeChildrenLightmapPass::GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout,
                                                  std::vector<float>& coordinates, std::vector<uint32_t>& indexTable,
                                                  int nReserved, bool bFinal)
{
    for (CNode* pChild : m_node.GetChildNodes())
        pChild->GetLightmapPass().GatherUnwrappedUvs(nLod, nFlag, layout, coordinates, indexTable, nReserved, bFinal);
}

void NodeChildrenLightmapPass::RestoreTexCoords(int nLod)
{
    for (CNode* pChild : m_node.GetChildNodes())
        pChild->GetLightmapPass().RestoreTexCoords(nLod);
}

void NodeChildrenLightmapPass::ApplyUnwrappedUvs(int nLod)
{
    for (CNode* pChild : m_node.GetChildNodes())
        pChild->GetLightmapPass().ApplyUnwrappedUvs(nLod);
}
