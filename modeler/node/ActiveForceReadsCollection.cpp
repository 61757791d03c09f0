/*
 * Looks through the node's force properties and stops at the first active force whose mesh is a
 * collection.
 */
#include "node/ActiveForceReadsCollection.h"

#include "node/AssetLibrary.h"
#include "node/CNode.h"
#include "node/CNodeForce.h"

bool ActiveForceReadsCollection(const CNode& node, const AssetLibrary& assets)
{
    for (const NodeForceProperty& entry : node.Forces().GetForceProperties())
    {
        if (entry.m_pForce == nullptr || !node.Forces().IsForceActive(entry))
            continue;
        const int nMesh = entry.m_pForce->GetMeshAssetId();
        // A negative id means the force has no mesh.
        if (nMesh >= 0 && assets.IsMeshCollection(nMesh))
            return true;
    }
    return false;
}
