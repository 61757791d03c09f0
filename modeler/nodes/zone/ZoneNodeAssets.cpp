// A zone's part in the mesh collections: the mesh it hands to its
// generator's collections and the passes it waits for.

#include "nodes/zone/ZoneNode.h"

#include "node/ActiveForceReadsCollection.h"
#include "node/AssetLibrary.h"
#include "node/CNodeForce.h"
#include "node/CNodeGenerator.h"
#include "node/CNodeTreeModel.h"

#include <algorithm>

namespace
{
// The zone's own draw category, under which its mesh joins a collection.
const int kCollectionCategory = 13;
} // namespace

// --- mesh collections ----------------------------------------------------------------------------

void CZoneNode::AfterCompute()
{
    CNodeTreeModel* pModel = GetTreeModel();
    if (pModel == nullptr || m_pGenerator == nullptr)
        return;
    std::vector<int> enabled;
    m_pGenerator->GetEnabledCollections(enabled);
    const NodeSkin* pSkin = m_vSkins.empty() ? nullptr : &m_vSkins[0];
    for (int nId : enabled)
        pModel->CopyMeshIntoGeometry(pSkin, nId, m_vecPosition, kCollectionCategory, nullptr);
}

bool CZoneNode::TakesPartInPass(int nPass) const
{
    CNodeTreeModel* pModel = GetTreeModel();
    const AssetLibrary* pAssets = pModel != nullptr ? pModel->GetAssetLibrary() : nullptr;
    if (nPass != 0 || pAssets == nullptr || !pAssets->HasMeshCollection())
        return true;
    if (m_pGenerator != nullptr && m_pGenerator->AnyCollectionEnabled())
        return true;
    // A zone waits for the collections its forces or its mesh read.
    if (ActiveForceReadsCollection(*this, *pAssets))
        return false;
    const int nMesh = GetZoneMeshId();
    return !(RecordBool(kMeshesEnable) && nMesh != 0 && pAssets->IsMeshCollection(nMesh));
}
