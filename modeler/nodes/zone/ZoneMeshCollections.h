#pragma once

#include "node/NodeChildrenMeshCollections.h"

class CZoneNode;

// The zone's part in the mesh collections: it feeds its generator's
// enabled collections and reads its zone mesh and its mesh forces' meshes.
// Holds only its node.
class ZoneMeshCollections : public NodeChildrenMeshCollections
{
public:
    explicit ZoneMeshCollections(CZoneNode& node);

    // The generator's enabled collection ids, then the children's.
    void AddFedCollections(std::set<int>& ids) override;
    // Dirty when the zone mesh changed or a changed mesh reaches the node
    // (a mesh force's, an enabled collection); then the children.
    void MarkDirtyForChangedMeshes(const std::set<int>& changed) override;
    // The zone mesh or a mesh force's mesh is among the ids; or, with the
    // flag, the generator enables any collection; or an enabled one is
    // among the ids.
    bool UsesAnyMesh(bool bAnyCollection, const std::set<int>& ids) const override;

private:
    CZoneNode& m_node;
};
