/*
 * Ties a leaf to the meshes and collections it depends on: its own are handled first, then the
 * base class carries feeding and dirty marking on to the children.
 */
#include "nodes/leaf/LeafMeshCollections.h"

#include "nodes/leaf/LeafNode.h"
#include "nodes/MeshCollectionReads.h"

LeafMeshCollections::LeafMeshCollections(CLeafNode& node)
    : NodeChildrenMeshCollections(node)
    , m_node(node)
{
}

void LeafMeshCollections::AddFedCollections(std::set<int>& ids)
{
    AddGeneratorCollections(ids);
    NodeChildrenMeshCollections::AddFedCollections(ids);
}

void LeafMeshCollections::MarkDirtyForChangedMeshes(const std::set<int>& changed)
{
    if (IsOwnMeshAmong(m_node, changed) || IsReachedByChangedMeshes(changed))
        m_node.MarkDirty();
    NodeChildrenMeshCollections::MarkDirtyForChangedMeshes(changed);
}

bool LeafMeshCollections::UsesAnyMesh(bool bAnyCollection, const std::set<int>& ids) const
{
    // Answers for this leaf alone, without going on to the children.
    return IsOwnMeshAmong(m_node, ids) || GeneratorReadsCollection(m_node.m_pGenerator, bAnyCollection, ids);
}
