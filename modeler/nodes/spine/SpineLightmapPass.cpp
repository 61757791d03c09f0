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

enum class PieceKind
{
    Branch,
    Frond,
    Cap
};

// Every piece of one level that holds triangles, part by part: the branch
// skin, the frond geometry and the cap skin, each with its key. Gathering
// and applying the layout walk the pieces alike, so the keys match.
template <class Visit> void ForEachPiece(SpineLod& lod, int nParts, Visit&& visit)
{
    for (int p = 0; p < nParts; ++p)
    {
        SpinePart* pPart = lod.m_apParts[p].get();
        if (pPart == nullptr)
            continue;
        const unsigned uiPart = static_cast<unsigned>(p);
        NodeSkin* pBranch = pPart->m_pBranchSkin.get();
        if (!lod.m_bNoBranch && HasIndices(pBranch))
            visit(PieceKind::Branch, *pPart, *pBranch, uiPart);
        NodeSkin* pFrond = FrondGeometry(*pPart);
        if (!lod.m_bNoFronds && HasIndices(pFrond))
            visit(PieceKind::Frond, *pPart, *pFrond, kFrondPieceBase + uiPart);
        NodeSkin* pCap = CapSkin(*pPart);
        if (!lod.m_bNoCap && HasIndices(pCap))
            visit(PieceKind::Cap, *pPart, *pCap, kCapPieceBase + uiPart);
    }
}

int ModeOf(const UnwrapSettings& settings, PieceKind eKind)
{
    return eKind == PieceKind::Branch ? settings.m_nBranchMode
                                      : (eKind == PieceKind::Frond ? settings.m_nFrondMode : settings.m_nCapMode);
}

unsigned MaterialOf(const CSpineNode& node, PieceKind eKind)
{
    const int nMaterial = eKind == PieceKind::Branch
                              ? node.m_mesh.m_nBranchMaterial
                              : (eKind == PieceKind::Frond ? node.m_mesh.m_nFrondMaterial : node.m_mesh.m_nCapMaterial);
    return static_cast<unsigned>(nMaterial);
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

bool SpineLightmapPass::TakesPartInLightmap(int nLod, int nFlag) const
{
    return (nFlag == 0 || IsSelectedWithGenerator(m_node)) && nLod >= 0 &&
           static_cast<size_t>(nLod) < m_node.m_mesh.m_vLods.size() && m_node.IsActiveInTree();
}

void SpineLightmapPass::RemapTexCoordsForLightmap(int nLod, int nFlag, LightmapLayout& layout)
{
    if (TakesPartInLightmap(nLod, nFlag))
    {
        float afSettings[4];
        m_node.GetOcclusionPass().GetOcclusionParameters(afSettings[0], afSettings[1], afSettings[2], afSettings[3]);
        const float fScale = m_node.RecordValues().Float(CSpineNode::kLightmapScale);
        const UnwrapSettings& settings = GetUnwrapSettings();
        SpineLod& lod = m_node.m_mesh.m_vLods[static_cast<size_t>(nLod)];
        ForEachPiece(lod, m_node.m_shape.VisitedPartCount(),
                     [&](PieceKind eKind, SpinePart& part, NodeSkin& skin, unsigned uiPiece) {
                         skin.BackupTexCoords();
                         // Branch rings start at U 0 in the rebased mode.
                         const bool bRebase = eKind == PieceKind::Branch && settings.m_nBranchMode == 2;
                         if (bRebase)
                             RebaseRings(skin, part.m_vSpine);
                         GatherLightmapPart(ModeOf(settings, eKind), layout, &m_node, &skin, uiPiece,
                                            MaterialOf(m_node, eKind), afSettings, bRebase ? 1 : 0, fScale);
                     });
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
    if (!TakesPartInLightmap(nLod, nFlag))
        return;
    {
        const bool bGather = nLod == 0 || !bFirstLevelOnly;
        const UnwrapSettings& settings = GetUnwrapSettings();
        const NodePropertyRecord* pScale = m_node.Records().GetPropertyRecord(CSpineNode::kLightmapScale);
        SpineLod& lod = m_node.m_mesh.m_vLods[static_cast<size_t>(nLod)];
        ForEachPiece(
            lod, m_node.m_shape.VisitedPartCount(), [&](PieceKind eKind, SpinePart&, NodeSkin& skin, unsigned uiPiece) {
                // Caps take no lightmap scale record.
                ApplyLightmapLayout(m_node.GetHostServices(), ModeOf(settings, eKind), layout, &m_node, &skin, uiPiece,
                                    MaterialOf(m_node, eKind), eKind == PieceKind::Cap ? nullptr : pScale);
                if (bGather)
                    skin.GatherUnwrappedUvs(coordinates, pPositions);
            });
        // Each gathered coordinate pair has its node.
        if (pOwners != nullptr && bGather)
            pOwners->resize(std::max(pOwners->size(), coordinates.size() / 2), &m_node);
    }
}
