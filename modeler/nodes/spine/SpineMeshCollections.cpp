/*
 * Answers which mesh collections a spine feeds and whether given meshes concern it. The generator
 * is asked for its enabled collections on each query, so no list is kept that could go stale, and
 * a node without a generator adds no matches of its own. Feeding and marking dirty go on to the
 * children through the base class, while the two yes-or-no queries look at this node alone.
 */
#include "nodes/spine/SpineMeshCollections.h"

#include "node/CNodeGenerator.h"
#include "nodes/spine/SpineNode.h"
#include "nodes/MeshCollectionReads.h"

#include <algorithm>
#include <vector>

SpineMeshCollections::SpineMeshCollections(CSpineNode& node)
    : NodeChildrenMeshCollections(node)
    , m_node(node)
{
}

void SpineMeshCollections::AddFedCollections(std::set<int>& ids)
{
    AddGeneratorCollections(ids);
    NodeChildrenMeshCollections::AddFedCollections(ids);
}

bool SpineMeshCollections::ForceReadsFedCollection() const
{
    if (m_node.m_pGenerator == nullptr)
        return false;
    std::vector<int> collections;
    m_node.m_pGenerator->GetEnabledCollections(collections);
    return std::any_of(collections.begin(), collections.end(),
                       [this](int nId) { return m_node.Forces().IsAffectedByMeshForce(nId); });
}

void SpineMeshCollections::MarkDirtyForChangedMeshes(const std::set<int>& changed)
{
    if (IsOwnMeshAmong(m_node, changed))
    {
        m_node.MarkDirty();
    }
    else if (m_node.m_pGenerator != nullptr)
    {
        // Asked only when the node's own meshes did not change, since one reason to be dirty is
        // enough.
        std::vector<int> collections;
        m_node.m_pGenerator->GetEnabledCollections(collections);
        for (int nId : collections)
        {
            if (changed.count(nId) != 0)
                m_node.MarkDirty();
        }
    }
    // Runs in every case, because children can depend on a changed mesh that this node does not
    // use.
    NodeChildrenMeshCollections::MarkDirtyForChangedMeshes(changed);
}

bool SpineMeshCollections::UsesAnyMesh(bool bAnyCollection, const std::set<int>& ids) const
{
    if (IsOwnMeshAmong(m_node, ids))
        return true;
    // Counts the enabled switches' meshes, not the generator's answer of
    // whether any collection property is on (leaves and zones ask that).
    if (m_node.m_pGenerator == nullptr)
        return false;
    std::vector<int> collections;
    m_node.m_pGenerator->GetEnabledCollections(collections);
    // With the flag set, one enabled collection is enough, even if the id set is empty.
    if (bAnyCollection && !collections.empty())
        return true;
    return std::any_of(collections.begin(), collections.end(), [&ids](int nId) { return ids.count(nId) != 0; });
}
