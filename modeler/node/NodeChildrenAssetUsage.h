#pragma once

#include "node/NodeAssetUsage.h"

class CNode;

// The asset usage of a node that uses no asset itself: the children's, in
// child-list order. Node kinds with assets build on it to reach their
// children.
class NodeChildrenAssetUsage : public NodeAssetUsage
{
public:
    explicit NodeChildrenAssetUsage(CNode& node)
        : m_node(node)
    {
    }
    NodeChildrenAssetUsage(const NodeChildrenAssetUsage&) = delete;
    NodeChildrenAssetUsage& operator=(const NodeChildrenAssetUsage&) = delete;

    void CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas) override;
    void CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                           std::set<int>& displacements, std::set<int>& masks) override;

private:
    CNode& m_node;
};
