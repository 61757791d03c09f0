#pragma once

#include "node/NodeChildrenMeshCollections.h"

class CSpineNode;

// The spine's part in the mesh collections: it feeds its generator's
// enabled collections and reads its frond mesh and its mesh forces' meshes.
// Holds only its node.
class SpineMeshCollections : public NodeChildrenMeshCollections
{
public:
    explicit SpineMeshCollections(CSpineNode& node);

    // The generator's enabled collection ids, then the children's.
    void AddFedCollections(std::set<int>& ids) override;
    // A mesh force of the node uses one of the generator's enabled
    // collections.
    bool ForceReadsFedCollection() const override;
    // Dirty when the frond mesh or a mesh force's mesh changed, or one of
    // the generator's enabled collections; then the children.
    void MarkDirtyForChangedMeshes(const std::set<int>& changed) override;
    // The frond mesh or a mesh force's mesh is among the ids; or, with the
    // flag, the generator has enabled collections; or one of them is among
    // the ids.
    bool UsesAnyMesh(bool bAnyCollection, const std::set<int>& ids) const override;

private:
    CSpineNode& m_node;
};
