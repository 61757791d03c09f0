#pragma once

#include "node/NodeChildrenAssetUsage.h"

class CSubDivNode;

// The assets a subdivision branch uses, then its children's: the computed
// branch material (parent fallback included) is copied whole, the cap
// material packed; the cleanup counts the node's own positive branch and cap
// materials and a displacement source of 0 or above.
class SubDivAssetUsage : public NodeChildrenAssetUsage
{
public:
    explicit SubDivAssetUsage(CSubDivNode& node);

    void CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas) override;
    void CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                           std::set<int>& displacements, std::set<int>& masks) override;

private:
    CSubDivNode& m_node;
};
