/*
 * Relates materials to the geometry that names them by walking every item list of every LOD,
 * whether or not LODs are enabled. One walk stores kind marks in the materials' flags, the other
 * returns plain used marks and leaves the tree unchanged. CMaterialMerger relies on both: unnamed
 * materials are dropped, and the branch mark limits which ones may merge.
 */
#include "materials/MaterialUsage.h"

#include "raw/RawTree.h"

uint32_t MaterialUsageBit(int32_t nKind)
{
    switch (nKind)
    {
    case RAW_GEOMETRY_BRANCH:
        return RAW_MATERIAL_USED_BY_BRANCH;
    case RAW_GEOMETRY_FROND:
        return RAW_MATERIAL_USED_BY_FROND;
    case RAW_GEOMETRY_CAP:
        return RAW_MATERIAL_USED_BY_CAP;
    case RAW_GEOMETRY_FACING_LEAF:
        return RAW_MATERIAL_USED_BY_FACING_LEAF;
    case RAW_GEOMETRY_LEAF:
        return RAW_MATERIAL_USED_BY_LEAF;
    case RAW_GEOMETRY_MESH:
        return RAW_MATERIAL_USED_BY_MESH;
    // Zero is harmless to callers that OR the result into a material's flags.
    default:
        return 0;
    }
}

// A tree read without a "Materials" element has geometry naming material 0 of
// an empty list; such references mark nothing.
void FlagMaterialUsage(SRawTree& sTree)
{
    std::vector<SRawMaterial>& vMaterials = sTree.m_vMaterials;
    for (const SRawLod& sLod : sTree.m_aLods)
        for (const ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
            for (const VerdaxionExporter::SGeometry& sItem : *sLod.GeometryList(eKind))
                if (sItem.m_uiMaterialIndex < vMaterials.size())
                    vMaterials[sItem.m_uiMaterialIndex].m_uiFlags |= MaterialUsageBit(eKind);
}

std::vector<bool> MaterialsNamedByGeometry(const SRawTree& sTree)
{
    // Sized to the list, so the result can be indexed like m_vMaterials; an empty list gives an
    // empty result.
    std::vector<bool> vUsed(sTree.m_vMaterials.size(), false);
    for (const SRawLod& sLod : sTree.m_aLods)
        for (const ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
            for (const VerdaxionExporter::SGeometry& sItem : *sLod.GeometryList(eKind))
                if (sItem.m_uiMaterialIndex < vUsed.size())
                    vUsed[sItem.m_uiMaterialIndex] = true;
    return vUsed;
}
