/*
 * Answers whether a set of mesh ids concerns a node, through its own mesh and mesh forces, or a
 * generator, through its enabled collections.
 */
#include "nodes/MeshCollectionReads.h"

#include "node/CNode.h"
#include "node/CNodeGenerator.h"

#include <algorithm>
#include <vector>

bool IsOwnMeshAmong(const CNode& node, const std::set<int>& ids)
{
    const int nMesh = node.GetMeshId();
    return std::any_of(ids.begin(), ids.end(),
                       [&](int nId) { return nId == nMesh || node.Forces().IsAffectedByMeshForce(nId); });
}

bool GeneratorReadsCollection(const CNodeGenerator* pGenerator, bool bAnyCollection, const std::set<int>& ids)
{
    if (pGenerator == nullptr)
        return false;
    // With the flag set, an enabled "any" setting answers true even for empty ids; otherwise an id
    // must match.
    if (bAnyCollection && pGenerator->AnyCollectionEnabled())
        return true;
    std::vector<int> enabled;
    pGenerator->GetEnabledCollections(enabled);
    return std::any_of(enabled.begin(), enabled.end(), [&ids](int nId) { return ids.count(nId) != 0; });
}
