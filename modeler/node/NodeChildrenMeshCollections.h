#pragma once

#include "node/NodeMeshCollections.h"

class CNode;

// The mesh collections of a node that feeds and reads none: the walks go
// on into the children in child-list order; no forced collection, no mesh
// used. Node kinds with collections build on it to reach their children.
class NodeChildrenMeshCollections : public NodeMeshCollections
{
public:
    explicit NodeChildrenMeshCollections(CNode& node)
        : m_node(node)
    {
    }
    NodeChildrenMeshCollections(const NodeChildrenMeshCollections&) = delete;
    NodeChildrenMeshCollections& operator=(const NodeChildrenMeshCollections&) = delete;

    void AddFedCollections(std::set<int>& ids) override;
    // False.
    bool ForceReadsFedCollection() const override;
    void MarkDirtyForChangedMeshes(const std::set<int>& changed) override;
    // False.
    bool UsesAnyMesh(bool bAnyCollection, const std::set<int>& ids) const override;

protected:
    // Adds the collection ids the node's generator has enabled (none without
    // one).
    void AddGeneratorCollections(std::set<int>& ids) const;
    // One of the changed mesh ids is a mesh force acting on the node or a
    // collection its generator has enabled.
    bool IsReachedByChangedMeshes(const std::set<int>& changed) const;

private:
    CNode& m_node;
};
