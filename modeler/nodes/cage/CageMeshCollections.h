#pragma once

#include "node/NodeChildrenMeshCollections.h"

class CCageNode;

// A cage's part in the mesh collections: it feeds its generator's enabled
// collections and computes again when a changed mesh reaches it. Holds only
// its node.
class CageMeshCollections : public NodeChildrenMeshCollections
{
public:
    explicit CageMeshCollections(CCageNode& node);

    // The generator's enabled collections, then the children's.
    void AddFedCollections(std::set<int>& ids) override;
    // Dirty when a changed mesh reaches the node (a mesh force's, an
    // enabled collection); then the children.
    void MarkDirtyForChangedMeshes(const std::set<int>& changed) override;

private:
    CCageNode& m_node;
};
