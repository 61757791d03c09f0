/*
 * Carries the mesh collection walks into the children and answers the questions about the node
 * itself with false. The two protected helpers look at the node's own forces and generator; the
 * walks here do not call them.
 */
#include "node/NodeChildrenMeshCollections.h"

#include "node/CNode.h"
#include "node/CNodeGenerator.h"

#include <vector>

void NodeChildrenMeshCollections::AddFedCollections(std::set<int>& ids)
{
    for (CNode* pChild : m_node.GetChildNodes())
        pChild->GetMeshCollections().AddFedCollections(ids);
}

bool NodeChildrenMeshCollections::ForceReadsFedCollection() const
{
    return false;
}

void NodeChildrenMeshCollections::MarkDirtyForChangedMeshes(const std::set<int>& changed)
{
    for (CNode* pChild : m_node.GetChildNodes())
        pChild->GetMeshCollections().MarkDirtyForChangedMeshes(changed);
}

bool NodeChildrenMeshCollections::UsesAnyMesh(bool, const std::set<int>&) const
{
    return false;
}

void NodeChildrenMeshCollections::AddGeneratorCollections(std::set<int>& ids) const
{
    if (m_node.m_pGenerator == nullptr)
        return;
    std::vector<int> enabled;
    m_node.m_pGenerator->GetEnabledCollections(enabled);
    ids.insert(enabled.begin(), enabled.end());
}

// Forces are asked first, so a node without a generator can still be reached. With changed {4} and
// enabled {2, 4} the last loop returns true at 4; an empty changed set gives false.
bool NodeChildrenMeshCollections::IsReachedByChangedMeshes(const std::set<int>& changed) const
{
    for (int nId : changed)
    {
        if (m_node.Forces().IsAffectedByMeshForce(nId))
            return true;
    }
    if (m_node.m_pGenerator == nullptr)
        return false;
    std::vector<int> enabled;
    m_node.m_pGenerator->GetEnabledCollections(enabled);
    for (int nId : enabled)
    {
        if (changed.count(nId) != 0)
            return true;
    }
    return false;
}
