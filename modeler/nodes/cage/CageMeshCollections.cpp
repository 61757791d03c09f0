/*
 * Ties a cage to the mesh collections both as a source and as a reader, dealing with the node
 * itself before the base class's part.
 */
#include "nodes/cage/CageMeshCollections.h"

#include "nodes/cage/CageNode.h"

CageMeshCollections::CageMeshCollections(CCageNode& node)
    : NodeChildrenMeshCollections(node)
    , m_node(node)
{
}

void CageMeshCollections::AddFedCollections(std::set<int>& ids)
{
    AddGeneratorCollections(ids);
    NodeChildrenMeshCollections::AddFedCollections(ids);
}

void CageMeshCollections::MarkDirtyForChangedMeshes(const std::set<int>& changed)
{
    if (IsReachedByChangedMeshes(changed))
        m_node.MarkDirty();
    NodeChildrenMeshCollections::MarkDirtyForChangedMeshes(changed);
}
