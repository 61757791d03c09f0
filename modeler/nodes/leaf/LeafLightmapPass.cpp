// The leaf's lightmap passes: each level's skin is one part of the layout,
// gathered with the "FacingLeaves" or "NonFacingLeaves" mode of the unwrap
// settings, remapped into its packed rectangle and restored afterwards.

#include "nodes/leaf/LeafLightmapPass.h"

#include "nodes/leaf/LeafNode.h"

#include "HostServices.h"
#include "node/LightmapParts.h"
#include "node/UnwrapSettings.h"

namespace
{
// A leaf is one part per level.
const unsigned kPart = 0;
} // namespace

LeafLightmapPass::LeafLightmapPass(CLeafNode& node)
    : NodeChildrenLightmapPass(node)
    , m_node(node)
{
}

// Remapping and gathering both ask here, so they agree on which leaves take part. With nFlag at 0
// the selection is not looked at.
NodeSkin* LeafLightmapPass::LightmapSkin(int nLod, int nFlag) const
{
    if ((nFlag != 0 && !m_node.IsSelectedWithGenerator()) || !m_node.IsActiveInTree())
        return nullptr;
    NodeSkin* pSkin = m_node.PresentSkin(nLod);
    return pSkin != nullptr && pSkin->GetIndexCount() > 0 ? pSkin : nullptr;
}

// Read afresh on each call: the unwrap settings and the facing flag must stay the same from
// remapping to gathering for both to pass the same mode.
int LeafLightmapPass::GetLightmapMode() const
{
    const UnwrapSettings& settings = GetUnwrapSettings();
    return m_node.HasLeafFlag(CLeafNode::kFlagFacing) ? settings.m_nFacingLeafMode : settings.m_nNonFacingLeafMode;
}

void LeafLightmapPass::RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout)
{
    if (NodeSkin* pSkin = LightmapSkin(nLod, nFlag))
    {
        // Must come before the skin joins the layout, since RestoreTexCoords relies on this copy.
        pSkin->BackupTexCoords();
        float afSettings[4];
        m_node.GetOcclusionPass().GetOcclusionParameters(afSettings[0], afSettings[1], afSettings[2], afSettings[3]);
        GatherLightmapPart(GetLightmapMode(), layout, &m_node, pSkin, kPart,
                           static_cast<unsigned>(m_node.GetLeafMaterialId()), afSettings, 0,
                           m_node.RecordFloat(CLeafNode::kLightmapScale));
    }
    // Runs even when the leaf itself has no skin to give, so its children are still reached.
    NodeChildrenLightmapPass::RemapTexCoordsForLightmap(nLod, nFlag, layout);
}

void LeafLightmapPass::GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                                          std::vector<uint32_t>& indexTable, int nReserved, bool bFinal)
{
    // In the final pass only level 0 adds coordinates, though the layout is still applied to the
    // skins of the other levels.
    const bool bKept = nLod == 0 || !bFinal;
    // Taken before the leaf adds its own. With 24 floats present this is 12; if the leaf adds 8
    // more, a table of 12 entries grows to 16 and the new four all hold 12.
    const uint32_t uiFirst = static_cast<uint32_t>(coordinates.size() / 2);
    if (NodeSkin* pSkin = LightmapSkin(nLod, nFlag))
    {
        // Node, part and material are the same as in RemapTexCoordsForLightmap. The layout is
        // applied before gathering, so the skin hands over coordinates that already went through
        // it.
        ApplyLightmapLayout(m_node.GetHostServices(), GetLightmapMode(), layout, &m_node, pSkin, kPart,
                            static_cast<unsigned>(m_node.GetLeafMaterialId()), nullptr);
        if (bKept)
            pSkin->GatherUnwrappedUvs(coordinates, nullptr);
    }
    // One entry per gathered coordinate pair.
    if (bKept && indexTable.size() < coordinates.size() / 2)
        indexTable.resize(coordinates.size() / 2, uiFirst);
    // The children come last, when the table has caught up with the coordinates, so their entries
    // follow the leaf's.
    NodeChildrenLightmapPass::GatherUnwrappedUvs(nLod, nFlag, layout, coordinates, indexTable, nReserved, bFinal);
}

void LeafLightmapPass::RestoreTexCoords(int nLod)
{
    // Does not go through LightmapSkin, so a skin is restored even if the leaf was deselected or
    // became inactive after remapping.
    if (nLod >= 0 && static_cast<size_t>(nLod) < m_node.m_vecLods.size() &&
        m_node.m_vecLods[static_cast<size_t>(nLod)].pSkin)
        m_node.m_vecLods[static_cast<size_t>(nLod)].pSkin->RestoreTexCoords();
    NodeChildrenLightmapPass::RestoreTexCoords(nLod);
}

void LeafLightmapPass::ApplyUnwrappedUvs(int nLod)
{
    // The level number picks nothing for the leaf itself: the skins of all its levels are served
    // in one call, and only the children receive nLod.
    for (LeafLod& lod : m_node.m_vecLods)
    {
        if (lod.pSkin)
            lod.pSkin->ApplyUnwrappedUvs();
    }
    NodeChildrenLightmapPass::ApplyUnwrappedUvs(nLod);
}
