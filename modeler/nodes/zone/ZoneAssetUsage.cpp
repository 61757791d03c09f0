/*
 * Reports the material and mesh ids a zone itself uses, then passes the same sets on to the base
 * class, which runs even when the zone's own mesh is inactive.
 */
#include "nodes/zone/ZoneAssetUsage.h"

#include "nodes/zone/ZoneNode.h"

ZoneAssetUsage::ZoneAssetUsage(CZoneNode& node)
    : NodeChildrenAssetUsage(node)
    , m_node(node)
{
}

void ZoneAssetUsage::CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas)
{
    const int nMaterial = m_node.GetZoneMaterialId();
    // Only a mesh included in the model counts here; CollectUsedAssets lists the material without
    // that condition.
    if (m_node.IsMeshActive() && m_node.RecordBool(CZoneNode::kIncludeInModel) && nMaterial != 0)
        copies.insert(nMaterial);
    NodeChildrenAssetUsage::CollectMaterialUsage(copies, atlas);
}

void ZoneAssetUsage::CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                                       std::set<int>& displacements, std::set<int>& masks)
{
    if (m_node.IsMeshActive())
    {
        // Ids of 0 and below are not listed.
        if (m_node.GetZoneMaterialId() > 0)
            materials.insert(m_node.GetZoneMaterialId());
        if (m_node.GetZoneMeshId() > 0)
            meshes.insert(m_node.GetZoneMeshId());
    }
    NodeChildrenAssetUsage::CollectUsedAssets(unused, materials, meshes, displacements, masks);
}
