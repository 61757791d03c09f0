#pragma once

#include "node/NodeChildrenAssetUsage.h"

class CProxyNode;

// The assets a proxy uses for the cleanup (its material and mesh), then its
// children's. Its material takes no part in the atlas.
class ProxyAssetUsage : public NodeChildrenAssetUsage
{
public:
    explicit ProxyAssetUsage(CProxyNode& node);

    void CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                           std::set<int>& displacements, std::set<int>& masks) override;

private:
    CProxyNode& m_node;
};
