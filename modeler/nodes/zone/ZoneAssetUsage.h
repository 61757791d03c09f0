#pragma once

#include "node/NodeChildrenAssetUsage.h"

class CZoneNode;

// The assets a zone uses (its mesh and material while meshes are active),
// then its children's.
class ZoneAssetUsage : public NodeChildrenAssetUsage
{
public:
    explicit ZoneAssetUsage(CZoneNode& node);

    void CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas) override;
    void CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                           std::set<int>& displacements, std::set<int>& masks) override;

private:
    CZoneNode& m_node;
};
