/*
 * Takes a branch's two skins through lightmap unwrapping. RemapTexCoordsForLightmap backs up the
 * texture coordinates and hands the skins to the layout; the gathering methods then apply that
 * layout and collect the resulting coordinates, so they must follow with the same level and flag.
 * ApplyUnwrappedUvs and RestoreTexCoords pass their work on to the skins. Each pass deals with the
 * node's own skins first and then calls the base class.
 */
#include "nodes/subdiv/SubDivLightmapPass.h"

#include "nodes/subdiv/SubDivNode.h"

#include "HostServices.h"
#include "ZelDisplayObject.h"
#include "node/CNodeGenerator.h"
#include "node/NodeDrawQueries.h"
#include "node/LightmapParts.h"
#include "node/UnwrapSettings.h"

#include <algorithm>
#include <vector>

namespace
{
// Gathering a part and applying the layout to it must use the same piece number for the same skin.
const unsigned kBranchPiece = 0;
const unsigned kCapPiece = 1;
const unsigned char kUntwisted = 1;

} // namespace

SubDivLightmapPass::SubDivLightmapPass(CSubDivNode& node)
    : NodeChildrenLightmapPass(node)
    , m_node(node)
{
}

bool SubDivLightmapPass::TakesPartInLightmap(int nLod, int nFlag) const
{
    // Only level 0 is unwrapped. A flag other than 0 narrows the pass to selected branches.
    return nLod == 0 && m_node.IsActiveInTree() && (nFlag == 0 || IsSelectedWithGenerator(m_node));
}

float SubDivLightmapPass::GetLightmapTwist() const
{
    const float fTwist = m_node.RecordFloat(CSubDivNode::kBaseTwist);
    // With flipping on, the parity of the seed id sets the sign: a twist of 2 becomes -2 for seed
    // id 6 and stays 2 for 7.
    return m_node.RecordBool(CSubDivNode::kBaseFlipTwist) && m_node.m_uiSeedId % 2 == 0 ? -fTwist : fTwist;
}

void SubDivLightmapPass::RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout)
{
    if (TakesPartInLightmap(nLod, nFlag))
    {
        float afSettings[4];
        m_node.GetOcclusionPass().GetOcclusionParameters(afSettings[0], afSettings[1], afSettings[2], afSettings[3]);
        const UnwrapSettings& settings = GetUnwrapSettings();
        if (m_node.m_sBranchSkin.GetIndexCount() > 0)
        {
            // The backup comes before the skin is handed to the layout, so that RestoreTexCoords
            // has the earlier coordinates to return to.
            m_node.m_sBranchSkin.BackupTexCoords();
            unsigned char uiFlags = 0;
            // A piece of its own is laid out untwisted: the base U carries
            // twist x V, which would shear the piece across the atlas.
            if (settings.m_nBranchMode == 2)
            {
                const float fTwist = GetLightmapTwist();
                NodeSkinVertexExtra* pExtras = m_node.m_sBranchSkin.GetExtras();
                // Only U changes. With a twist of 2, a vertex at U 1.5 and V 0.5 moves to U 0.5.
                for (uint32_t i = 0; i < m_node.m_sBranchSkin.GetVertexCount(); ++i)
                    pExtras[i].m_afUnwrappedUv[0] -= fTwist * pExtras[i].m_afUnwrappedUv[1];
                uiFlags = kUntwisted;
            }
            GatherLightmapPart(settings.m_nBranchMode, layout, &m_node, &m_node.m_sBranchSkin, kBranchPiece,
                               static_cast<unsigned>(m_node.m_nBranchMaterial), afSettings, uiFlags,
                               m_node.RecordFloat(CSubDivNode::kLightmapScale));
        }
        if (m_node.m_sCapSkin.GetIndexCount() > 0)
        {
            m_node.m_sCapSkin.BackupTexCoords();
            // The cap goes in without the untwisted flag and at a fixed scale of 1; the lightmap
            // scale property applies to the branch skin alone.
            GatherLightmapPart(settings.m_nCapMode, layout, &m_node, &m_node.m_sCapSkin, kCapPiece,
                               static_cast<unsigned>(m_node.m_nCapMaterial), afSettings, 0, 1.0f);
        }
    }
    // Called even when this node takes no part, since its children are tested on their own.
    NodeChildrenLightmapPass::RemapTexCoordsForLightmap(nLod, nFlag, layout);
}

void SubDivLightmapPass::GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout,
                                            std::vector<float>& coordinates, std::vector<uint32_t>& indexTable,
                                            int nReserved, bool bFinal)
{
    GatherOwnUnwrappedUvs(nLod, nFlag, layout, coordinates, nullptr, nullptr);
    NodeChildrenLightmapPass::GatherUnwrappedUvs(nLod, nFlag, layout, coordinates, indexTable, nReserved, bFinal);
}

// Owners and positions are optional. The owner list is only ever extended: coordinates hold two
// floats per pair, so with 6 owners and 20 floats the resize adds 4 entries for this node. Taking
// the larger size keeps entries already there from being cut off.
void SubDivLightmapPass::GatherOwnUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout,
                                               std::vector<float>& coordinates, std::vector<const CNode*>* pOwners,
                                               std::vector<float>* pPositions)
{
    if (!TakesPartInLightmap(nLod, nFlag))
        return;
    const UnwrapSettings& settings = GetUnwrapSettings();
    if (m_node.m_sBranchSkin.GetVertexCount() > 0)
    {
        // The layout is applied before gathering, so the list receives the coordinates as placed.
        // The order of branch, then cap, fixes their order in the list.
        ApplyLightmapLayout(m_node.GetHostServices(), settings.m_nBranchMode, layout, &m_node, &m_node.m_sBranchSkin,
                            kBranchPiece, static_cast<unsigned>(m_node.m_nBranchMaterial),
                            m_node.Records().GetPropertyRecord(CSubDivNode::kLightmapScale));
        m_node.m_sBranchSkin.GatherUnwrappedUvs(coordinates, pPositions);
    }
    if (m_node.m_sCapSkin.GetVertexCount() > 0)
    {
        ApplyLightmapLayout(m_node.GetHostServices(), settings.m_nCapMode, layout, &m_node, &m_node.m_sCapSkin,
                            kCapPiece, static_cast<unsigned>(m_node.m_nCapMaterial), nullptr);
        m_node.m_sCapSkin.GatherUnwrappedUvs(coordinates, pPositions);
    }
    // Each gathered coordinate pair has its node.
    if (pOwners != nullptr)
        pOwners->resize(std::max(pOwners->size(), coordinates.size() / 2), &m_node);
}

void SubDivLightmapPass::RestoreTexCoords(int nLod)
{
    // Backups are made at level 0 only, so other levels have nothing of this node to restore.
    if (nLod == 0)
    {
        m_node.m_sBranchSkin.RestoreTexCoords();
        m_node.m_sCapSkin.RestoreTexCoords();
    }
    NodeChildrenLightmapPass::RestoreTexCoords(nLod);
}

void SubDivLightmapPass::ApplyUnwrappedUvs(int nLod)
{
    // The level matters only to the base call; the node's own skins are applied whatever its
    // value.
    m_node.m_sBranchSkin.ApplyUnwrappedUvs();
    m_node.m_sCapSkin.ApplyUnwrappedUvs();
    NodeChildrenLightmapPass::ApplyUnwrappedUvs(nLod);
}
