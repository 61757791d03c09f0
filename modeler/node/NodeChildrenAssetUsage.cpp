/*
 * Forwards both asset walks to the asset usage of each child and adds nothing for the node itself.
 * The caller's sets travel by reference, so the whole subtree works on the same ones.
 */
#include "node/NodeChildrenAssetUsage.h"

#include "node/CNode.h"

void NodeChildrenAssetUsage::CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas)
{
    for (CNode* pChild : m_node.GetChildNodes())
        pChild->GetAssetUsage().CollectMaterialUsage(copies, atlas);
}

void NodeChildrenAssetUsage::CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                                               std::set<int>& displacements, std::set<int>& masks)
{
    for (CNode* pChild : m_node.GetChildNodes())
        pChild->GetAssetUsage().CollectUsedAssets(unused, materials, meshes, displacements, masks);
}
