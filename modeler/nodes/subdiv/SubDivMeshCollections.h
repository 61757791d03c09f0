#pragma once

#include "node/NodeChildrenMeshCollections.h"

#include <vector>

class CSubDivNode;

// A subdivision branch's part in the mesh collections: it feeds the
// collections its cage's generator enables and reads its mesh forces'
// meshes. Holds only its node.
class SubDivMeshCollections : public NodeChildrenMeshCollections
{
public:
    explicit SubDivMeshCollections(CSubDivNode& node);

    // The cage generator's enabled collections, then the children's.
    void AddFedCollections(std::set<int>& ids) override;
    // The node has a cage and a mesh force on one of its collections.
    bool ForceReadsFedCollection() const override;
    // Dirty when a mesh force's mesh changed, else once per changed
    // collection of the cage; then the children.
    void MarkDirtyForChangedMeshes(const std::set<int>& changed) override;
    // A mesh force's mesh is among the ids; or, with a cage, the flag and
    // enabled collections, or one of them among the ids.
    bool UsesAnyMesh(bool bAnyCollection, const std::set<int>& ids) const override;

private:
    // The collections the cage's generator enables (none without a cage or
    // generator).
    std::vector<int> GetCageCollections() const;

    CSubDivNode& m_node;
};
