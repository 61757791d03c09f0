#include "materials/MaterialMerger.h"

#include "materials/MaterialBlend.h"
#include "materials/MaterialMatch.h"
#include "materials/MaterialUsage.h"
#include "raw/RawTree.h"

#include "Core/Map.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace
{
// Old material index to new material index.
typedef Verdaxion::CMap<uint32_t, uint32_t> CRemapTable;
const uint32_t REMAP_TABLE_RESERVE = 10;

// A material as it was before it was folded in, and the material it became part of.
typedef std::pair<SRawMaterial, SRawMaterial> SMergedPair;

// A kept material that absorbed nothing still takes the merged values of a
// material it equals that was absorbed elsewhere, so that equal materials
// look alike after the merge. A later pair overrides an earlier one.
void TakeMergedValues(SRawMaterial& sKept, const std::vector<SMergedPair>& vPairs)
{
    for (const SMergedPair& sPair : vPairs)
    {
        const SRawMaterial& sSource = sPair.first;
        const SRawMaterial& sMerged = sPair.second;
        if (!ValuesMatch(sSource, sKept) || sSource.m_strName != sKept.m_strName)
            continue;
        sKept.m_uiDiffuse = sMerged.m_uiDiffuse;
        sKept.m_uiAmbient = sMerged.m_uiAmbient;
        sKept.m_uiSpecular = sMerged.m_uiSpecular;
        sKept.m_uiTransmission = sMerged.m_uiTransmission;
        sKept.m_fShininess = sMerged.m_fShininess;
        sKept.m_fLightScalar = sMerged.m_fLightScalar;
        sKept.m_fAlphaScalar = sMerged.m_fAlphaScalar;
        sKept.m_fContrast = sMerged.m_fContrast;
        sKept.m_fViewDependence = sMerged.m_fViewDependence;
        sKept.m_fShadowLightness = sMerged.m_fShadowLightness;
    }
}
} // namespace

void CMaterialMerger::Merge(SRawTree& sTree, bool bAggressive, bool bMergeUp)
{
    m_bAggressive = bAggressive;
    m_bMergeUp = bMergeUp;

    const std::vector<SRawMaterial>& vOld = sTree.m_vMaterials;
    const std::vector<bool> vUsed = MaterialsNamedByGeometry(sTree);
    std::vector<SRawMaterial> vNew;
    CRemapTable mapRemap(REMAP_TABLE_RESERVE);
    std::vector<SMergedPair> vPairs;
    std::vector<bool> vAbsorbed(vOld.size(), false);

    for (size_t i = 0; i < vOld.size(); ++i)
    {
        // Unused materials are dropped; one would otherwise hand the index
        // of the next kept material to whatever it absorbed.
        if (vAbsorbed[i] || !vUsed[i])
            continue;

        const uint32_t uiNewIndex = static_cast<uint32_t>(vNew.size());
        vNew.push_back(vOld[i]);
        SRawMaterial& sKept = vNew.back();
        bool bMergedHere = false;

        for (size_t j = i + 1; j < vOld.size(); ++j)
        {
            if (vAbsorbed[j] || !vUsed[j] || !CanMerge(sKept, vOld[j]))
                continue;
            if (m_bAggressive)
            {
                if (m_bMergeUp)
                    MergeUp(sKept, vOld[j]);
                else
                    MergeDown(sKept, vOld[j]);
                vPairs.emplace_back(vOld[j], sKept);
                bMergedHere = true;
            }
            vAbsorbed[j] = true;
            mapRemap[static_cast<uint32_t>(j)] = uiNewIndex;
        }

        mapRemap[static_cast<uint32_t>(i)] = uiNewIndex;
        if (!bMergedHere)
            TakeMergedValues(sKept, vPairs);
    }

    // Without LODs enabled only the first LOD is kept by the loading step.
    const size_t nLods = sTree.m_bLodEnabled ? sTree.m_aLods.size() : std::min<size_t>(1, sTree.m_aLods.size());
    for (size_t nLod = 0; nLod < nLods; ++nLod)
    {
        for (const ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
        {
            for (VerdaxionExporter::SGeometry& sItem : *sTree.m_aLods[nLod].GeometryList(eKind))
            {
                // Only an index past the old list has no entry; it stays past the new one.
                const CRemapTable::iterator itEntry = mapRemap.find(sItem.m_uiMaterialIndex);
                if (itEntry == mapRemap.end())
                    continue;
                sItem.m_uiMaterialIndex = itEntry->second;
                vNew[itEntry->second].m_uiFlags |= MaterialUsageBit(eKind);
            }
        }
    }

    sTree.m_vMaterials.swap(vNew);
}

bool CMaterialMerger::CanMerge(const SRawMaterial& sKept, const SRawMaterial& sCandidate) const
{
    const bool bKeptBranch = (sKept.m_uiFlags & RAW_MATERIAL_USED_BY_BRANCH) != 0;
    const bool bCandidateBranch = (sCandidate.m_uiFlags & RAW_MATERIAL_USED_BY_BRANCH) != 0;
    return bKeptBranch == bCandidateBranch && TexturesMatch(sKept, sCandidate, false) &&
           RenderStatesMatch(sKept, sCandidate, m_bAggressive) &&
           sKept.m_anRenderStates[RAW_RENDER_WIND_EFFECT] == sCandidate.m_anRenderStates[RAW_RENDER_WIND_EFFECT] &&
           (m_bAggressive || ValuesMatch(sKept, sCandidate));
}

bool CMaterialMerger::IsMaterialUsed(const SRawTree& sTree, uint32_t uiIndex)
{
    for (const SRawLod& sLod : sTree.m_aLods)
        for (const ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
            for (const VerdaxionExporter::SGeometry& sItem : *sLod.GeometryList(eKind))
                if (sItem.m_uiMaterialIndex == uiIndex)
                    return true;
    return false;
}
