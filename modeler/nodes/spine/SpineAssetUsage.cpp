/*
 * Gathers the ids of a spine node's assets into the caller's sets in two ways:
 * CollectMaterialUsage goes by the ids and caps held in the node's mesh, while CollectUsedAssets
 * is gated by the geometry-type records. Both only insert here, so ids from several nodes add up
 * and duplicates merge, and both finish in the base class.
 */
#include "nodes/spine/SpineAssetUsage.h"

#include "node/NodePropertyRecord.h"
#include "nodes/spine/SpineNode.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/SpinePart.h"

SpineAssetUsage::SpineAssetUsage(CSpineNode& node)
    : NodeChildrenAssetUsage(node)
    , m_node(node)
{
}

void SpineAssetUsage::CollectMaterialUsage(std::set<int>& copies, std::set<int>& atlas)
{
    if (m_node.m_mesh.m_nBranchMaterial != 0)
        copies.insert(m_node.m_mesh.m_nBranchMaterial);
    if (m_node.m_mesh.m_nCapMaterial != 0 && !m_node.m_mesh.m_vLods.empty())
    {
        const SpineLod& lod = m_node.m_mesh.m_vLods[0];
        // The part pointer is tested before its cap because a level may have no such part.
        const auto hasCap = [&](int p) { return lod.m_apParts[p] && lod.m_apParts[p]->m_pCap; };
        // Parts 1 and 2 are the forks, so their caps count only while the shape is bifurcated.
        if (hasCap(0) || (m_node.m_shape.IsBifurcated() && (hasCap(1) || hasCap(2))))
            atlas.insert(m_node.m_mesh.m_nCapMaterial);
    }
    if (m_node.m_mesh.m_nFrondMaterial != 0)
        atlas.insert(m_node.m_mesh.m_nFrondMaterial);
    NodeChildrenAssetUsage::CollectMaterialUsage(copies, atlas);
}

void SpineAssetUsage::CollectUsedAssets(std::set<int>& unused, std::set<int>& materials, std::set<int>& meshes,
                                        std::set<int>& displacements, std::set<int>& masks)
{
    if (m_node.RecordValues().Bool(CSpineNode::kGeometryTypesBranch))
    {
        if (m_node.m_mesh.m_nBranchMaterial != 0)
            materials.insert(m_node.m_mesh.m_nBranchMaterial);
        const NodePropertyRecord* pSource = m_node.Records().GetPropertyRecord(CSpineNode::kDisplacementSource);
        // A missing record becomes -1 and is skipped. Unlike the material and mesh ids, where 0
        // means none, a source of 0 is inserted.
        const int nSource = pSource != nullptr ? pSource->GetEditedInt() : -1;
        if (nSource >= 0)
            displacements.insert(nSource);
    }
    if (m_node.RecordValues().Bool(CSpineNode::kGeometryTypesCap) && m_node.m_mesh.m_nCapMaterial != 0)
        materials.insert(m_node.m_mesh.m_nCapMaterial);
    if (m_node.RecordValues().Bool(CSpineNode::kGeometryTypesFrond))
    {
        if (m_node.m_mesh.m_nFrondMaterial != 0)
            materials.insert(m_node.m_mesh.m_nFrondMaterial);
        if (m_node.m_mesh.m_nFrondMesh != 0)
            meshes.insert(m_node.m_mesh.m_nFrondMesh);
    }
    NodeChildrenAssetUsage::CollectUsedAssets(unused, materials, meshes, displacements, masks);
}
