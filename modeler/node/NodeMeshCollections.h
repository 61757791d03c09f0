#pragma once

#include <set>

// A node's part in the mesh collections around the forces update of a
// compute: the collections its generator feeds (their meshes are rebuilt),
// whether one of its mesh forces reads such a collection (the node cannot
// feed it then), which changed meshes make it compute again and which
// meshes it reads. The walks visit the node, then its children in
// child-list order. A node hands it out through CNode::GetMeshCollections;
// the node base's is NodeChildrenMeshCollections.
class NodeMeshCollections
{
public:
    virtual ~NodeMeshCollections() = default;

    // Before the forces: adds the collection ids the subtree feeds.
    virtual void AddFedCollections(std::set<int>& ids) = 0;
    // A mesh force of the node reads a collection the node feeds.
    virtual bool ForceReadsFedCollection() const = 0;
    // After the forces: marks dirty each node of the subtree that one of the
    // changed mesh ids reaches.
    virtual void MarkDirtyForChangedMeshes(const std::set<int>& changed) = 0;
    // The node reads one of the mesh ids (or, with bAnyCollection, feeds any
    // collection).
    virtual bool UsesAnyMesh(bool bAnyCollection, const std::set<int>& ids) const = 0;
};
