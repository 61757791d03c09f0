#include "MaterialDeduplication.h"

#include "MaterialOrder.h"
#include "materials/MaterialUsage.h"
#include "raw/RawTree.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VerdaxionExporter
{
namespace
{
// Points a reference at its material's new position; references to dropped
// materials (possible for spines) and invalid ones name the first material.
template <class T>
void Rewrite(T& sReference, const std::vector<uint32_t>& vNewIndex, const std::vector<SRawMaterial>& vMaterials)
{
    const uint32_t uiOld = sReference.m_uiMaterialIndex;
    const uint32_t uiNew = uiOld < vNewIndex.size() && vNewIndex[uiOld] < vMaterials.size() ? vNewIndex[uiOld] : 0;
    sReference.m_uiMaterialIndex = uiNew;
    if (uiNew < vMaterials.size())
        sReference.m_nMaterialID = vMaterials[uiNew].m_nID;
}

const uint32_t DROPPED = UINT32_MAX;
} // namespace

void DeduplicateMaterials(SRawTree& sTree, const CMaterialComparator& cCompare, bool bUsedOnly)
{
    CMaterialOrder::SetComparator(&cCompare);

    std::vector<SRawMaterial>& vOld = sTree.m_vMaterials;
    const std::vector<bool> vUsed = bUsedOnly ? MaterialsNamedByGeometry(sTree) : std::vector<bool>(vOld.size(), true);

    // The first material of each class becomes its key; the keys point into
    // the old list, which stays untouched until the new one is built.
    CMaterialOrderMap mapClasses(static_cast<uint32_t>(vOld.size()));
    for (size_t i = 0; i < vOld.size(); ++i)
    {
        if (!vUsed[i])
            continue;
        CMaterialOrderMap::iterator itClass = mapClasses.find(&vOld[i]);
        if (itClass == mapClasses.end())
        {
            mapClasses[&vOld[i]] = 0;
            itClass = mapClasses.find(&vOld[i]);
        }
        if (vOld[i].m_uiFlags & RAW_MATERIAL_USE_BRANCH_SEAM_BLENDING)
            itClass->first->m_uiFlags |= RAW_MATERIAL_USE_BRANCH_SEAM_BLENDING;
    }

    std::vector<SRawMaterial> vNew;
    vNew.reserve(mapClasses.size());
    for (CMaterialOrderMap::iterator it = mapClasses.begin(); it != mapClasses.end(); ++it)
    {
        it->second = static_cast<uint32_t>(vNew.size());
        vNew.push_back(*it->first);
    }

    std::vector<uint32_t> vNewIndex(vOld.size(), DROPPED);
    for (size_t i = 0; i < vOld.size(); ++i)
        if (vUsed[i])
            vNewIndex[i] = mapClasses.find(&vOld[i])->second;

    mapClasses.clear();
    vOld.swap(vNew);

    for (SRawLod& sLod : sTree.m_aLods)
    {
        for (const ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
            for (SGeometry& sItem : *sLod.GeometryList(eKind))
                Rewrite(sItem, vNewIndex, sTree.m_vMaterials);
        for (SRawSpine& sSpine : sLod.m_vSpines)
            Rewrite(sSpine, vNewIndex, sTree.m_vMaterials);
    }
}
} // namespace VerdaxionExporter
