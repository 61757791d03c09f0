#pragma once

#include "node/NodeChildrenAssetUsage.h"

class CLeafNode;

// The assets a leaf uses, then its children's: the leaf's material is packed
// into the atlas; the cleanup counts the material (when not 0) and a
// positive mesh.
class LeafAssetUsage : public NodeChildrenAssetUsage
{
public:
    explicit LeafAssetUsage(CLeafNode& node);

    void CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas) override;
    void CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                           std::set<int>& displacements, std::set<int>& masks) override;

private:
    CLeafNode& m_node;
};
