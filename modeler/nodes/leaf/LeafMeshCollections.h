#pragma once

#include "node/NodeChildrenMeshCollections.h"

class CLeafNode;

// The leaf's part in the mesh collections: it feeds its generator's
// enabled collections and reads its leaf mesh and its mesh forces' meshes.
// Holds only its node.
class LeafMeshCollections : public NodeChildrenMeshCollections
{
public:
    explicit LeafMeshCollections(CLeafNode& node);

    // The generator's enabled collection ids, then the children's.
    void AddFedCollections(std::set<int>& ids) override;
    // Dirty when the leaf mesh changed or a changed mesh reaches the node
    // (a mesh force's, an enabled collection); then the children.
    void MarkDirtyForChangedMeshes(const std::set<int>& changed) override;
    // The leaf mesh or a mesh force's mesh is among the ids; or, with the
    // flag, the generator enables any collection; or an enabled one is
    // among the ids.
    bool UsesAnyMesh(bool bAnyCollection, const std::set<int>& ids) const override;

private:
    CLeafNode& m_node;
};
