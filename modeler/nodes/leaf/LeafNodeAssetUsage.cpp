// Which assets a leaf uses: its material and its mesh.

#include "nodes/leaf/LeafNode.h"

#include "node/NodePropertyRecord.h"

namespace
{
int MaterialOf(const NodePropertyRecord* pType)
{
    // 0 stands for no material, which both callers keep out of their sets.
    return pType != nullptr ? pType->GetIndex() : 0;
}
} // namespace

void CLeafNode::CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas)
{
    const int nMaterial = MaterialOf(GetPropertyRecord(kLeavesType));
    // The leaf adds its material to the atlas set alone; the base class then works on the same two
    // sets.
    if (nMaterial != 0)
        atlas.insert(nMaterial);
    CNode::CollectMaterialUsage(copies, atlas);
}

void CLeafNode::CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                                  std::set<int>& displacements, std::set<int>& masks)
{
    const int nMesh = GetLeafMeshId();
    // Positive ids only: 0 is a card and -3 the built-in leaf, which is not looked up in the
    // library.
    if (nMesh > 0)
        meshes.insert(nMesh);
    const int nMaterial = MaterialOf(GetPropertyRecord(kLeavesType));
    if (nMaterial != 0)
        materials.insert(nMaterial);
    CNode::CollectUsedAssets(unused, materials, meshes, displacements, masks);
}
