#include "nodes/zone/ZoneMeshCollections.h"

#include "node/CNodeGenerator.h"
#include "nodes/zone/ZoneNode.h"

#include <algorithm>
#include <vector>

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
    if (changed.count(m_node.GetZoneMeshId()) != 0 || IsReachedByChangedMeshes(changed))
        m_node.MarkDirty();
    NodeChildrenMeshCollections::MarkDirtyForChangedMeshes(changed);
}

bool ZoneMeshCollections::UsesAnyMesh(bool bAnyCollection, const std::set<int>& ids) const
{
    for (int nId : ids)
    {
        if (nId == m_node.GetZoneMeshId() || m_node.IsAffectedByMeshForce(nId))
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
