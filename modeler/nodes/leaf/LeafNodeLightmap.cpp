// The leaf's lightmap passes: each level's skin is one part of the layout,
// gathered with the "FacingLeaves" or "NonFacingLeaves" mode of the unwrap
// settings, remapped into its packed rectangle and restored afterwards.

#include "nodes/leaf/LeafNode.h"

#include "HostServices.h"
#include "node/LightmapParts.h"
#include "node/UnwrapSettings.h"

namespace
{
// A leaf is one part per level.
const unsigned kPart = 0;
} // namespace

NodeSkin* CLeafNode::LightmapSkin(int nLod, int nFlag) const
{
    // A nonzero flag limits the pass to selected leaves. Gathering and applying both come through
    // here, so they agree on which leaves take part as long as they are given the same flag.
    if ((nFlag != 0 && !IsSelectedWithGenerator()) || !IsActiveInTree())
        return nullptr;
    NodeSkin* pSkin = PresentSkin(nLod);
    // A skin without indices counts as none and adds no part to the layout.
    return pSkin != nullptr && pSkin->GetIndexCount() > 0 ? pSkin : nullptr;
}

int CLeafNode::GetLightmapMode() const
{
    const UnwrapSettings& settings = GetUnwrapSettings();
    return HasLeafFlag(kFlagFacing) ? settings.m_nFacingLeafMode : settings.m_nNonFacingLeafMode;
}

void CLeafNode::RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout)
{
    if (NodeSkin* pSkin = LightmapSkin(nLod, nFlag))
    {
        // The backup has to come before the layout work, as it is what RestoreTexCoords later puts
        // back.
        pSkin->BackupTexCoords();
        float afSettings[4];
        GetOcclusionParameters(afSettings[0], afSettings[1], afSettings[2], afSettings[3]);
        GatherLightmapPart(GetLightmapMode(), layout, this, pSkin, kPart,
                           static_cast<unsigned>(GetLeafMaterialId()), afSettings, 0, RecordFloat(kLightmapScale));
    }
    // The base class is called even when this leaf has no skin to add.
    CNode::RemapTexCoordsForLightmap(nLod, nFlag, layout);
}

void CLeafNode::GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                                   std::vector<uint32_t>& indexTable, int nReserved, bool bFinal)
{
    // A final pass collects coordinates from level 0 only. The layout is still applied to the
    // skins of the other levels.
    const bool bKept = nLod == 0 || !bFinal;
    // Two floats make one pair, and the index is taken before this leaf appends. With 8 floats
    // present it is 4; if the skin adds 3 pairs, table entries 4 to 6 all receive 4, provided the
    // table already held 4 entries.
    const uint32_t uiFirst = static_cast<uint32_t>(coordinates.size() / 2);
    if (NodeSkin* pSkin = LightmapSkin(nLod, nFlag))
    {
        ApplyLightmapLayout(GetHostServices(), GetLightmapMode(), layout, this, pSkin, kPart,
                            static_cast<unsigned>(GetLeafMaterialId()), nullptr);
        if (bKept)
            pSkin->GatherUnwrappedUvs(coordinates, nullptr);
    }
    // One entry per gathered coordinate pair.
    if (bKept && indexTable.size() < coordinates.size() / 2)
        indexTable.resize(coordinates.size() / 2, uiFirst);
    CNode::GatherUnwrappedUvs(nLod, nFlag, layout, coordinates, indexTable, nReserved, bFinal);
}

void CLeafNode::RestoreTexCoords(int nLod)
{
    // Only the level and its skin are tested here, not the selection or activity that LightmapSkin
    // asks for.
    if (nLod >= 0 && static_cast<size_t>(nLod) < m_vecLods.size() && m_vecLods[static_cast<size_t>(nLod)].pSkin)
        m_vecLods[static_cast<size_t>(nLod)].pSkin->RestoreTexCoords();
    CNode::RestoreTexCoords(nLod);
}

void CLeafNode::ApplyUnwrappedUvs(int nLod)
{
    // The leaf applies its coordinates on all levels that have a skin; nLod matters only to the
    // base class call.
    for (LeafLod& lod : m_vecLods)
    {
        if (lod.pSkin)
            lod.pSkin->ApplyUnwrappedUvs();
    }
    CNode::ApplyUnwrappedUvs(nLod);
}
