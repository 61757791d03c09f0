/*
 * Takes a zone's mesh through the lightmap unwrap. RemapTexCoordsForLightmap backs up the skin's
 * coordinates and enters it in the layout, GatherUnwrappedUvs applies that layout to the same skin
 * and collects the result, and RestoreTexCoords or ApplyUnwrappedUvs then acts on the stored
 * skins. The first two choose the skin through LightmapSkin and pass the same node, piece and
 * material, so the zone's state should not change between them.
 */
#include "nodes/zone/ZoneLightmapPass.h"

#include "HostServices.h"
#include "node/LightmapParts.h"
#include "node/UnwrapSettings.h"
#include "nodes/zone/ZoneNode.h"

namespace
{
// A zone's mesh is one piece of the lightmap layout per level.
const unsigned kLightmapPiece = 0;
} // namespace

ZoneLightmapPass::ZoneLightmapPass(CZoneNode& node)
    : NodeChildrenLightmapPass(node)
    , m_node(node)
{
}

NodeSkin* ZoneLightmapPass::LightmapSkin(int nLod, int nFlag) const
{
    // The null test comes first because the index count is read from the skin; a skin without
    // indices is left out like a missing one.
    NodeSkin* pSkin = m_node.MeshSkin(nLod);
    return pSkin != nullptr && m_node.PassesSelection(nFlag) && m_node.IsActiveInTree() && pSkin->GetIndexCount() > 0
               ? pSkin
               : nullptr;
}

int ZoneLightmapPass::GetLightmapMode() const
{
    // Read anew by both layout steps, so the wind switch and the unwrap settings have to stay the
    // same between them for the modes to agree.
    const UnwrapSettings& settings = GetUnwrapSettings();
    return m_node.RecordBool(CZoneNode::kApplyWind) ? settings.m_nBranchMode : settings.m_nMeshMode;
}

void ZoneLightmapPass::RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout)
{
    if (NodeSkin* pSkin = LightmapSkin(nLod, nFlag))
    {
        // Must precede the gathering, so that RestoreTexCoords has the earlier coordinates to
        // return to.
        pSkin->BackupTexCoords();
        float afSettings[4];
        m_node.GetOcclusionPass().GetOcclusionParameters(afSettings[0], afSettings[1], afSettings[2], afSettings[3]);
        GatherLightmapPart(GetLightmapMode(), layout, &m_node, pSkin, kLightmapPiece,
                           static_cast<unsigned>(m_node.GetZoneMaterialId()), afSettings, 0,
                           m_node.RecordFloat(CZoneNode::kLightmapScale));
    }
    // Outside the condition: children take part even when the zone has no skin to offer.
    NodeChildrenLightmapPass::RemapTexCoordsForLightmap(nLod, nFlag, layout);
}

void ZoneLightmapPass::GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                                          std::vector<uint32_t>& indexTable, int nReserved, bool bFinal)
{
    if (NodeSkin* pSkin = LightmapSkin(nLod, nFlag))
    {
        ApplyLightmapLayout(m_node.GetHostServices(), GetLightmapMode(), layout, &m_node, pSkin, kLightmapPiece,
                            static_cast<unsigned>(m_node.GetZoneMaterialId()), nullptr);
        // Level 0 is collected in either case, other levels only while bFinal is false; level 1
        // with bFinal set gets the layout but adds no coordinates.
        if (nLod == 0 || !bFinal)
            pSkin->GatherUnwrappedUvs(coordinates, nullptr);
    }
    NodeChildrenLightmapPass::GatherUnwrappedUvs(nLod, nFlag, layout, coordinates, indexTable, nReserved, bFinal);
}

void ZoneLightmapPass::RestoreTexCoords(int nLod)
{
    // Goes to the skin list directly, not through LightmapSkin, so a change of selection or
    // activity cannot keep a skin from being restored.
    if (nLod >= 0 && static_cast<size_t>(nLod) < m_node.m_vSkins.size())
        m_node.m_vSkins[static_cast<size_t>(nLod)].RestoreTexCoords();
    NodeChildrenLightmapPass::RestoreTexCoords(nLod);
}

void ZoneLightmapPass::ApplyUnwrappedUvs(int nLod)
{
    // Covers the skins of all levels; nLod matters only to the children.
    for (NodeSkin& skin : m_node.m_vSkins)
        skin.ApplyUnwrappedUvs();
    NodeChildrenLightmapPass::ApplyUnwrappedUvs(nLod);
}
