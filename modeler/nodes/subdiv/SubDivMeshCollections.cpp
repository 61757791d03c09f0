/*
 * Ties a subdivision branch to the mesh collections through two links: the collections its cage's
 * generator enables, and the mesh forces bound to the node. The cage is looked up and its
 * generator asked again on each use, so no list is cached here that could go stale. The two
 * overrides that return nothing hand on to the base class; the two queries answer from this node,
 * its forces and its cage.
 */
#include "nodes/subdiv/SubDivMeshCollections.h"

#include "node/CNodeGenerator.h"
#include "nodes/cage/CageNode.h"
#include "nodes/subdiv/SubDivNode.h"

SubDivMeshCollections::SubDivMeshCollections(CSubDivNode& node)
    : NodeChildrenMeshCollections(node)
    , m_node(node)
{
}

std::vector<int> SubDivMeshCollections::GetCageCollections() const
{
    std::vector<int> ids;
    const CCageNode* pCage = m_node.FindCage();
    if (pCage != nullptr && pCage->GetGenerator() != nullptr)
        pCage->GetGenerator()->GetEnabledCollections(ids);
    return ids;
}

void SubDivMeshCollections::AddFedCollections(std::set<int>& ids)
{
    const std::vector<int> collections = GetCageCollections();
    ids.insert(collections.begin(), collections.end());
    NodeChildrenMeshCollections::AddFedCollections(ids);
}

bool SubDivMeshCollections::ForceReadsFedCollection() const
{
    if (m_node.FindCage() == nullptr)
        return false;
    for (int nId : GetCageCollections())
    {
        if (m_node.Forces().IsAffectedByMeshForce(nId))
            return true;
    }
    return false;
}

void SubDivMeshCollections::MarkDirtyForChangedMeshes(const std::set<int>& changed)
{
    bool bForced = false;
    for (int nId : changed)
    {
        if (m_node.Forces().IsAffectedByMeshForce(nId))
        {
            bForced = true;
            break;
        }
    }
    // A changed force mesh settles it with one mark, so the cage's collections are not looked at
    // in that case.
    if (bForced)
    {
        m_node.MarkDirty();
    }
    else if (m_node.FindCage() != nullptr)
    {
        for (int nId : GetCageCollections())
        {
            if (changed.count(nId) != 0)
                m_node.MarkDirty();
        }
    }
    NodeChildrenMeshCollections::MarkDirtyForChangedMeshes(changed);
}

bool SubDivMeshCollections::UsesAnyMesh(bool bAnyCollection, const std::set<int>& ids) const
{
    for (int nId : ids)
    {
        if (m_node.Forces().IsAffectedByMeshForce(nId))
            return true;
    }
    if (m_node.FindCage() == nullptr)
        return false;
    const std::vector<int> collections = GetCageCollections();
    // With the flag set the ids no longer matter: one enabled collection is enough, even for an
    // empty id set.
    if (bAnyCollection && !collections.empty())
        return true;
    for (int nId : collections)
    {
        if (ids.count(nId) != 0)
            return true;
    }
    return false;
}
