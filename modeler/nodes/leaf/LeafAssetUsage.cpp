// Which assets a leaf uses: its material and its mesh.

#include "nodes/leaf/LeafAssetUsage.h"

#include "nodes/leaf/LeafNode.h"

#include "node/NodePropertyRecord.h"

namespace
{
int MaterialOf(const NodePropertyRecord* pType)
{
    // A missing record counts as material 0, which both callers treat as no material.
    return pType != nullptr ? pType->GetIndex() : 0;
}
} // namespace

LeafAssetUsage::LeafAssetUsage(CLeafNode& node)
    : NodeChildrenAssetUsage(node)
    , m_node(node)
{
}

// The leaf adds nothing to copies itself; the set is passed on for the children to fill.
void LeafAssetUsage::CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas)
{
    const int nMaterial = MaterialOf(m_node.Records().GetPropertyRecord(CLeafNode::kLeavesType));
    if (nMaterial != 0)
        atlas.insert(nMaterial);
    NodeChildrenAssetUsage::CollectMaterialUsage(copies, atlas);
}

void LeafAssetUsage::CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                                       std::set<int>& displacements, std::set<int>& masks)
{
    // The mesh has to be positive, while a material only has to differ from 0: a mesh of -1 is
    // left out, a material of -1 would be counted.
    const int nMesh = m_node.GetLeafMeshId();
    if (nMesh > 0)
        meshes.insert(nMesh);
    const int nMaterial = MaterialOf(m_node.Records().GetPropertyRecord(CLeafNode::kLeavesType));
    if (nMaterial != 0)
        materials.insert(nMaterial);
    // The sets are shared with the children, so an asset used by several nodes is listed once.
    NodeChildrenAssetUsage::CollectUsedAssets(unused, materials, meshes, displacements, masks);
}
