/*
 * Combines the zone's own meshes with its generator's collections to answer which mesh collections
 * it feeds and reads.
 */
#include "nodes/zone/ZoneMeshCollections.h"

#include "nodes/zone/ZoneNode.h"
#include "nodes/MeshCollectionReads.h"

ZoneMeshCollections::ZoneMeshCollections(CZoneNode& node)
    : NodeChildrenMeshCollections(node)
    , m_node(node)
{
}

void ZoneMeshCollections::AddFedCollections(std::set<int>& ids)
{
    AddGeneratorCollections(ids);
    NodeChildrenMeshCollections::AddFedCollections(ids);
}

void ZoneMeshCollections::MarkDirtyForChangedMeshes(const std::set<int>& changed)
{
    // Marks only this node; the children are asked afterwards in either case.
    if (IsOwnMeshAmong(m_node, changed) || IsReachedByChangedMeshes(changed))
        m_node.MarkDirty();
    NodeChildrenMeshCollections::MarkDirtyForChangedMeshes(changed);
}

bool ZoneMeshCollections::UsesAnyMesh(bool bAnyCollection, const std::set<int>& ids) const
{
    // Speaks for this node alone, without asking the children.
    return IsOwnMeshAmong(m_node, ids) || GeneratorReadsCollection(m_node.m_pGenerator, bAnyCollection, ids);
}
