// Removing the records that nothing in the tree uses.

#include "assets/CAssets.h"

#include "HostServices.h"
#include "ZelSysApp.h"
#include "node/AssetModel.h"

#include <algorithm>

namespace
{
// Drops, in one pass, every record whose id is not in the set; the others
// keep their order. fnRelease runs on each record before it goes.
template <class Record, class Release>
void KeepUsed(std::vector<Record>& records, const std::set<int>& used, Release fnRelease)
{
    auto itEnd = std::stable_partition(records.begin(), records.end(),
                                       [&used](const Record& record) { return used.count(record.ID) != 0; });
    for (auto it = itEnd; it != records.end(); ++it)
        fnRelease(*it);
    records.erase(itEnd, records.end());
}
} // namespace

void CAssets::RemoveAssetsNotUsed(const std::set<int>& materials, const std::set<int>& meshes,
                                  const std::set<int>& displacements, const std::set<int>& masks)
{
    KeepUsed(m_vMaterials, materials, [](SMaterialAsset& material) { material.EmbeddedRoughness.ReleasePixels(); });

    // Materials went first, so a colour set only they used goes too.
    std::set<int> colorSets;
    for (const SMaterialAsset& material : m_vMaterials)
        colorSets.insert(material.ColorID);
    KeepUsed(m_vColorSets, colorSets, [](SColorSetAsset&) {});

    KeepUsed(m_vMeshes, meshes, [](SMeshAsset&) {});
    KeepUsed(m_vDisplacements, displacements, [](SRoughnessAsset& displacement) { displacement.ReleasePixels(); });
    KeepUsed(m_vMasks, masks, [](SMaskAsset& mask) { mask.ReleasePixels(); });
    RebuildIdMaps();

    // Each refresh also marks every render batch for rebuilding.
    if (m_pOwner != nullptr)
    {
        m_pOwner->RefreshMaterialLists(true, true);
        m_pOwner->RefreshMeshLists(true, true);
        m_pOwner->RefreshDisplacementLists(true, true);
        m_pOwner->RefreshMaskLists(true, true);
    }
    if (HostServices* pApp = ZelSysApp::TreeModelHost())
        pApp->RequestAssetPaneRefresh();
}
