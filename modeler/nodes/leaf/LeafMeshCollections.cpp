#include "nodes/leaf/LeafMeshCollections.h"

#include "node/CNodeGenerator.h"
#include "nodes/leaf/LeafNode.h"

#include <algorithm>
#include <vector>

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
    const int nMesh = m_node.GetLeafMeshId();
    const bool bOwnMesh = std::any_of(changed.begin(), changed.end(),
                                      [&](int nId) { return nId == nMesh || m_node.IsAffectedByMeshForce(nId); });
    if (bOwnMesh || IsReachedByChangedMeshes(changed))
        m_node.MarkDirty();
    NodeChildrenMeshCollections::MarkDirtyForChangedMeshes(changed);
}

bool LeafMeshCollections::UsesAnyMesh(bool bAnyCollection, const std::set<int>& ids) const
{
    const int nMesh = m_node.GetLeafMeshId();
    for (int nId : ids)
    {
        if (nId == nMesh || m_node.IsAffectedByMeshForce(nId))
            return true;
    }
    CNodeGenerator* pGenerator = m_node.m_pGenerator;
    if (pGenerator == nullptr)
        return false;
    if (bAnyCollection && pGenerator->AnyCollectionEnabled())
        return true;
    std::vector<int> enabled;
    pGenerator->GetEnabledCollections(enabled);
    return std::any_of(enabled.begin(), enabled.end(), [&ids](int nId) { return ids.count(nId) != 0; });
}
