/*
 * Turns a material flag into a wind flag on each vertex of the leaf and facing-leaf items, in
 * every LOD. ApplyWindLeafGroup2 walks the LODs and MarkItems looks up each item's material;
 * vertices that are not marked keep the value they had.
 */
#include "convert/WindLeafGroup.h"

#include "raw/RawTree.h"

namespace
{
const float WIND_LEAF_GROUP2_FLAG = 1.0f;

void MarkItems(std::vector<VerdaxionExporter::SGeometry>& vItems, const std::vector<SRawMaterial>& vMaterials)
{
    for (VerdaxionExporter::SGeometry& sItem : vItems)
    {
        // A tree read without a "Materials" element names material 0 of an empty list.
        if (sItem.m_uiMaterialIndex >= vMaterials.size() ||
            !(vMaterials[sItem.m_uiMaterialIndex].m_uiFlags & RAW_MATERIAL_WIND_LEAF_GROUP2))
            continue;
        for (SRawVertex& sVertex : sItem.m_vVertices)
            sVertex.m_fWindFlag = WIND_LEAF_GROUP2_FLAG;
    }
}
} // namespace

void ApplyWindLeafGroup2(SRawTree& sTree)
{
    for (SRawLod& sLod : sTree.m_aLods)
    {
        // Only these two lists are visited, so a frond or branch item with the same material keeps
        // its vertices unchanged.
        MarkItems(sLod.m_vLeaves, sTree.m_vMaterials);
        MarkItems(sLod.m_vFacingLeaves, sTree.m_vMaterials);
    }
}
