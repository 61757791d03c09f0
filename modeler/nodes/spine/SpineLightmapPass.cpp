// A spine node's two lightmap phases: its pieces into the layout, then the
// packed layout back into the pieces.
//
// Every piece of one level is keyed by its part: the part index for a
// branch skin, 10 + part for the frond geometry, 20 + part for a cap skin.

#include "nodes/spine/SpineLightmapPass.h"

#include "nodes/spine/SpineNode.h"

#include "HostServices.h"
#include "ZelDisplayObject.h"
#include "node/CNodeGenerator.h"
#include "node/NodeDrawQueries.h"
#include "node/LightmapParts.h"
#include "node/NodeSkin.h"
#include "node/UnwrapSettings.h"
#include "meshing/spine/Cap.h"
#include "meshing/spine/SpinePart.h"

#include <algorithm>

namespace
{
const unsigned kFrondPieceBase = 10;
const unsigned kCapPieceBase = 20;

bool HasIndices(const NodeSkin* pSkin)
{
    return pSkin != nullptr && pSkin->GetIndexCount() > 0;
}

// The frond geometry of a part: the mesh fronds when they hold triangles,
// else the frond strips (which may hold none).
NodeSkin* FrondGeometry(SpinePart& part)
{
    return HasIndices(part.m_pFrondMeshSkin.get()) ? part.m_pFrondMeshSkin.get() : part.m_pFrondSkin.get();
}

NodeSkin* CapSkin(SpinePart& part)
{
    return part.m_pCap ? &part.m_pCap->m_sSkin : nullptr;
}

// Subtracts fBase from the lightmap U of n vertices from uiFirst on, as far
// as the skin holds them.
void ShiftU(NodeSkin& skin, int32_t nFirst, int32_t n, float fBase)
{
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    const int64_t nEnd = std::min<int64_t>(static_cast<int64_t>(nFirst) + n, skin.GetVertexCount());
    for (int64_t i = std::max<int64_t>(nFirst, 0); i < nEnd; ++i)
        pExtras[i].m_afUnwrappedUv[0] -= fBase;
}

// Every ring of the branch starts at lightmap U 0; the ring after the last
// spine point (a cap's border ring) moves with the last ring.
void RebaseRings(NodeSkin& skin, const std::vector<SpineVertex>& spine)
{
    const int64_t nVertices = skin.GetVertexCount();
    const NodeSkinVertexExtra* pExtras = skin.GetExtras();
    for (size_t k = 0; k < spine.size(); ++k)
    {
        const int32_t nFirst = spine[k].m_nFirstRingVertex;
        const int32_t n = spine[k].m_nRingVertexCount;
        if (n <= 0 || nFirst < 0 || nFirst >= nVertices)
            continue;
        const float fBase = pExtras[nFirst].m_afUnwrappedUv[0];
        ShiftU(skin, nFirst, n, fBase);
        if (k + 1 == spine.size() && static_cast<int64_t>(nFirst) + n < nVertices)
            ShiftU(skin, nFirst + n, n, fBase);
    }
}
} // namespace

SpineLightmapPass::SpineLightmapPass(CSpineNode& node)
    : NodeChildrenLightmapPass(node)
    , m_node(node)
{
}

void SpineLightmapPass::RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout)
{
    if ((nFlag == 0 || IsSelectedWithGenerator(m_node)) && nLod >= 0 &&
        static_cast<size_t>(nLod) < m_node.m_vLods.size() && m_node.IsActiveInTree())
    {
        float afSettings[4];
        m_node.GetOcclusionPass().GetOcclusionParameters(afSettings[0], afSettings[1], afSettings[2], afSettings[3]);
        const float fScale = m_node.Records().Float(CSpineNode::kLightmapScale);
        const UnwrapSettings& settings = GetUnwrapSettings();
        SpineLod& lod = m_node.m_vLods[static_cast<size_t>(nLod)];
        for (int p = 0; p < m_node.VisitedPartCount(); ++p)
        {
            SpinePart* pPart = lod.m_apParts[p].get();
            if (pPart == nullptr)
                continue;
            const unsigned uiPart = static_cast<unsigned>(p);
            NodeSkin* pBranch = pPart->m_pBranchSkin.get();
            if (!lod.m_bNoBranch && HasIndices(pBranch))
            {
                pBranch->BackupTexCoords();
                const bool bRebase = settings.m_nBranchMode == 2;
                if (bRebase)
                    RebaseRings(*pBranch, pPart->m_vSpine);
                GatherLightmapPart(settings.m_nBranchMode, layout, &m_node, pBranch, uiPart,
                                   static_cast<unsigned>(m_node.m_nBranchMaterial), afSettings, bRebase ? 1 : 0,
                                   fScale);
            }
            NodeSkin* pFrond = FrondGeometry(*pPart);
            if (!lod.m_bNoFronds && HasIndices(pFrond))
            {
                pFrond->BackupTexCoords();
                GatherLightmapPart(settings.m_nFrondMode, layout, &m_node, pFrond, kFrondPieceBase + uiPart,
                                   static_cast<unsigned>(m_node.m_nFrondMaterial), afSettings, 0, fScale);
            }
            NodeSkin* pCap = CapSkin(*pPart);
            if (!lod.m_bNoCap && HasIndices(pCap))
            {
                pCap->BackupTexCoords();
                GatherLightmapPart(settings.m_nCapMode, layout, &m_node, pCap, kCapPieceBase + uiPart,
                                   static_cast<unsigned>(m_node.m_nCapMaterial), afSettings, 0, fScale);
            }
        }
    }
    NodeChildrenLightmapPass::RemapTexCoordsForLightmap(nLod, nFlag, layout);
}

void SpineLightmapPass::GatherUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout, std::vector<float>& coordinates,
                                           std::vector<uint32_t>& indexTable, int nReserved, bool bFirstLevelOnly)
{
    GatherOwnUnwrappedUvs(nLod, nFlag, layout, coordinates, nullptr, nullptr, bFirstLevelOnly);
    NodeChildrenLightmapPass::GatherUnwrappedUvs(nLod, nFlag, layout, coordinates, indexTable, nReserved,
                                                 bFirstLevelOnly);
}

void SpineLightmapPass::RestoreTexCoords(int) {}

void SpineLightmapPass::GatherOwnUnwrappedUvs(int nLod, int nFlag, LightmapLayout& layout,
                                              std::vector<float>& coordinates, std::vector<const CNode*>* pOwners,
                                              std::vector<float>* pPositions, bool bFirstLevelOnly)
{
    if ((nFlag != 0 && !IsSelectedWithGenerator(m_node)) || nLod < 0 ||
        static_cast<size_t>(nLod) >= m_node.m_vLods.size() || !m_node.IsActiveInTree())
        return;
    {
        const bool bGather = nLod == 0 || !bFirstLevelOnly;
        const UnwrapSettings& settings = GetUnwrapSettings();
        const NodePropertyRecord* pScale = m_node.GetPropertyRecord(CSpineNode::kLightmapScale);
        SpineLod& lod = m_node.m_vLods[static_cast<size_t>(nLod)];
        const auto apply = [&](int nMode, NodeSkin* pSkin, unsigned uiPiece, int nMaterial,
                               const NodePropertyRecord* pRecord) {
            ApplyLightmapLayout(m_node.GetHostServices(), nMode, layout, &m_node, pSkin, uiPiece,
                                static_cast<unsigned>(nMaterial), pRecord);
            if (bGather)
                pSkin->GatherUnwrappedUvs(coordinates, pPositions);
        };
        for (int p = 0; p < m_node.VisitedPartCount(); ++p)
        {
            SpinePart* pPart = lod.m_apParts[p].get();
            if (pPart == nullptr)
                continue;
            const unsigned uiPart = static_cast<unsigned>(p);
            NodeSkin* pBranch = pPart->m_pBranchSkin.get();
            if (!lod.m_bNoBranch && HasIndices(pBranch))
                apply(settings.m_nBranchMode, pBranch, uiPart, m_node.m_nBranchMaterial, pScale);
            NodeSkin* pFrond = FrondGeometry(*pPart);
            if (!lod.m_bNoFronds && HasIndices(pFrond))
                apply(settings.m_nFrondMode, pFrond, kFrondPieceBase + uiPart, m_node.m_nFrondMaterial, pScale);
            NodeSkin* pCap = CapSkin(*pPart);
            if (!lod.m_bNoCap && HasIndices(pCap))
                apply(settings.m_nCapMode, pCap, kCapPieceBase + uiPart, m_node.m_nCapMaterial, nullptr);
        }
        // Each gathered coordinate pair has its node.
        if (pOwners != nullptr && bGather)
            pOwners->resize(std::max(pOwners->size(), coordinates.size() / 2), &m_node);
    }
}
