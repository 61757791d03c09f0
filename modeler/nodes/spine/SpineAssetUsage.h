#pragma once

#include "node/NodeChildrenAssetUsage.h"

class CSpineNode;

// The assets a spine node uses (its branch, cap and frond materials, its
// displacement source and frond mesh), then its children's.
class SpineAssetUsage : public NodeChildrenAssetUsage
{
public:
    explicit SpineAssetUsage(CSpineNode& node);

    // The branch material is copied whole; the cap material (when level 0
    // has a cap) and the frond material are packed.
    void CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas) override;
    void CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                           std::set<int>& displacements, std::set<int>& masks) override;

private:
    CSpineNode& m_node;
};
