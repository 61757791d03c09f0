// CSubDivNode: the lightmap passes. The branch skin is piece 0 and the cap
// skin piece 1 of the node, each keyed by its material. Both passes run on
// level 0 only (the skins the cage refined) and visit the children whether
// or not this node takes part.

#include "nodes/subdiv/SubDivNode.h"

#include "HostServices.h"
#include "ZelDisplayObject.h"
#include "node/CNodeGenerator.h"
#include "node/LightmapParts.h"
#include "node/UnwrapSettings.h"

#include <algorithm>
#include <vector>

namespace
{
const unsigned kBranchPiece = 0;
const unsigned kCapPiece = 1;
const unsigned char kUntwisted = 1;

// A selected generator counts for its nodes, so picking the generator alone is enough. A node
// without a generator, or whose generator has no display object, is judged by its own selection.
bool IsSelectedWithGenerator(const CNode& node)
{
    const CNodeGenerator* pGenerator = node.GetGenerator();
    const ZelDisplayObject* pObject = pGenerator != nullptr ? pGenerator->AsDisplayObject() : nullptr;
    return node.IsSelected() || (pObject != nullptr && pObject->IsSelected());
}
} // namespace

// With nFlag 0 every active node takes part on level 0; any other value narrows this to the
// selected ones. The gathering and the reading back both ask this test, so both must be called
// with the same nFlag for the same pieces to be met in each.
bool CSubDivNode::TakesPartInLightmap(int nLod, int nFlag) const
{
    return nLod == 0 && IsActiveInTree() && (nFlag == 0 || IsSelectedWithGenerator(*this));
}

// With the flip enabled, even seeds turn the other way: a twist of 2 gives -2 for seed 6 and stays
// 2 for seed 7.
float CSubDivNode::GetLightmapTwist() const
{
    const float fTwist = RecordFloat(kBaseTwist);
    return RecordBool(kBaseFlipTwist) && m_uiSeedId % 2 == 0 ? -fTwist : fTwist;
}

void CSubDivNode::RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout)
{
    if (TakesPartInLightmap(nLod, nFlag))
    {
        float afSettings[4];
        GetOcclusionParameters(afSettings[0], afSettings[1], afSettings[2], afSettings[3]);
        const UnwrapSettings& settings = GetUnwrapSettings();
        if (m_sBranchSkin.GetIndexCount() > 0)
        {
            // Must come before the U below is rewritten; RestoreTexCoords is the counterpart.
            m_sBranchSkin.BackupTexCoords();
            unsigned char uiFlags = 0;
            // A piece of its own is laid out untwisted: the base U carries
            // twist x V, which would shear the piece across the atlas.
            if (settings.m_nBranchMode == 2)
            {
                const float fTwist = GetLightmapTwist();
                NodeSkinVertexExtra* pExtras = m_sBranchSkin.GetExtras();
                // Takes the shear out in place: with a twist of 2, a vertex at U 1.5 and V 0.5
                // moves to U 0.5. The twist has to be the one the base U was built with, sign
                // included, or the piece stays slanted.
                for (uint32_t i = 0; i < m_sBranchSkin.GetVertexCount(); ++i)
                    pExtras[i].m_afUnwrappedUv[0] -= fTwist * pExtras[i].m_afUnwrappedUv[1];
                // Set only together with the subtraction above; in the other modes U keeps its
                // twist and the flags stay 0.
                uiFlags = kUntwisted;
            }
            GatherLightmapPart(settings.m_nBranchMode, layout, this, &m_sBranchSkin, kBranchPiece,
                               static_cast<unsigned>(m_nBranchMaterial), afSettings, uiFlags,
                               RecordFloat(kLightmapScale));
        }
        if (m_sCapSkin.GetIndexCount() > 0)
        {
            m_sCapSkin.BackupTexCoords();
            // The cap goes in with no flags and a fixed scale of 1, as the lightmap scale property
            // belongs to the branch skin only.
            GatherLightmapPart(settings.m_nCapMode, layout, this, &m_sCapSkin, kCapPiece,
                               static_cast<unsigned>(m_nCapMaterial), afSettings, 0, 1.0f);
        }
    }
    CNode::RemapTexCoordsForLightmap(nLod, nFlag, layout);
}

void CSubDivNode::GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                                     std::vector<uint32_t>& indexTable, int nReserved, bool bFinal)
{
    // The node's own coordinates are gathered before the base class takes over, without owners or
    // positions, which this route does not ask for.
    GatherOwnUnwrappedUvs(nLod, nFlag, layout, coordinates, nullptr, nullptr);
    CNode::GatherUnwrappedUvs(nLod, nFlag, layout, coordinates, indexTable, nReserved, bFinal);
}

// Coordinates are pairs of floats, so the owner list is filled up to half their count: with 12
// owners listed and 40 floats gathered, 8 entries of this node are added. The list must already
// cover all earlier pairs, or this node would be entered for them too.
void CSubDivNode::GatherOwnUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                                        std::vector<const CNode*>* pOwners, std::vector<float>* pPositions)
{
    if (!TakesPartInLightmap(nLod, nFlag))
        return;
    const UnwrapSettings& settings = GetUnwrapSettings();
    if (m_sBranchSkin.GetVertexCount() > 0)
    {
        // The layout is looked up by the mode, skin, piece number and material used in
        // RemapTexCoordsForLightmap, so the two calls must change together. It is applied before
        // the skin's coordinates are gathered.
        ApplyLightmapLayout(GetHostServices(), settings.m_nBranchMode, layout, this, &m_sBranchSkin, kBranchPiece,
                            static_cast<unsigned>(m_nBranchMaterial), GetPropertyRecord(kLightmapScale));
        m_sBranchSkin.GatherUnwrappedUvs(coordinates, pPositions);
    }
    if (m_sCapSkin.GetVertexCount() > 0)
    {
        ApplyLightmapLayout(GetHostServices(), settings.m_nCapMode, layout, this, &m_sCapSkin, kCapPiece,
                            static_cast<unsigned>(m_nCapMaterial), nullptr);
        m_sCapSkin.GatherUnwrappedUvs(coordinates, pPositions);
    }
    // Each gathered coordinate pair has its node.
    if (pOwners != nullptr)
        pOwners->resize(std::max(pOwners->size(), coordinates.size() / 2), this);
}

void CSubDivNode::RestoreTexCoords(int nLod)
{
    if (nLod == 0)
    {
        m_sBranchSkin.RestoreTexCoords();
        m_sCapSkin.RestoreTexCoords();
    }
    CNode::RestoreTexCoords(nLod);
}

void CSubDivNode::ApplyUnwrappedUvs(int nLod)
{
    // There is no level test because the node has one pair of skins for all levels; nLod only
    // matters to the base class.
    m_sBranchSkin.ApplyUnwrappedUvs();
    m_sCapSkin.ApplyUnwrappedUvs();
    CNode::ApplyUnwrappedUvs(nLod);
}
