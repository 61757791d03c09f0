#pragma once

#include <set>

// Which assets a node's subtree uses: the materials the texture atlas copies
// whole or packs, and the ids the unused-asset cleanup must keep.
class NodeAssetUsage
{
public:
    virtual ~NodeAssetUsage() = default;

    virtual void CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas) = 0;
    // The first set is never filled.
    virtual void CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                                   std::set<int>& displacements, std::set<int>& masks) = 0;
};
