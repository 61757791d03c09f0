/*
 * Applies the last adjustments to skins that are already built for a spine's levels of detail.
 * Frond skins are scaled part by part while the levels are being meshed; the next-level positions
 * and the sink then run once over all levels. Order matters in the frond step: the pivots are read
 * out of the occlusion slots before ApplyAmbientOcclusion uses those slots up.
 */
#include "meshing/spine/SpineLevelSkins.h"

#include "meshing/spine/Cap.h"
#include "meshing/spine/SpineLod.h"
#include "meshing/spine/SpinePart.h"
#include "node/NodeSkin.h"

namespace
{
// Scales a skin's vertices and next-level positions about a pivot per
// vertex: the side record's first three ambient-occlusion slots (where the
// frond stage leaves the row's spine point), less vOffset; or about the
// origin with bAboutOrigin.
void ScaleAboutPivots(NodeSkin& skin, float fScale, float fNextScale, const ZelVector3& vOffset, bool bAboutOrigin)
{
    NodeSkinVertex* pVertices = skin.GetVertices();
    const NodeSkinVertexExtra* pExtras = skin.GetExtras();
    for (uint32_t i = 0; i < skin.GetVertexCount(); ++i)
    {
        NodeSkinVertex& vertex = pVertices[i];
        const ZelVector3 vPivot =
            bAboutOrigin ? ZelVector3() : ZelVector3::Load(pExtras[i].m_afAmbientOcclusion) - vOffset;
        // Pivot and positions lose the same offset, and it is not added back on storing, so the
        // vertices end up relative to the anchor even at scale 1. With offset 0, pivot 2, position
        // 5 and scale 0.5, the vertex lands at 2 + 3 * 0.5 = 3.5.
        const ZelVector3 vPosition = ZelVector3::Load(vertex.m_afPosition) - vOffset;
        const ZelVector3 vLodPosition = ZelVector3::Load(vertex.m_afLodPosition) - vOffset;
        (vPivot + (vPosition - vPivot) * fScale).Store(vertex.m_afPosition);
        (vPivot + (vLodPosition - vPivot) * fNextScale).Store(vertex.m_afLodPosition);
    }
}
} // namespace

void SpineLevelSkins::ScaleFronds(SpinePart& part, float fScale, float fNextScale, bool bLeafStyle, bool bDropSaved)
{
    if (NodeSkin* pSkin = part.m_pFrondSkin.get())
    {
        // Leaf-style fronds come back from their anchor first.
        const ZelVector3 vAnchor = bLeafStyle ? pSkin->GetAnchor() : ZelVector3();
        ScaleAboutPivots(*pSkin, fScale, fNextScale, vAnchor, false);
        pSkin->ApplyAmbientOcclusion(true, bDropSaved, true);
    }
    if (NodeSkin* pSkin = part.m_pFrondMeshSkin.get())
    {
        ScaleAboutPivots(*pSkin, fScale, fNextScale, ZelVector3(), bLeafStyle);
        pSkin->ApplyAmbientOcclusion(true, bDropSaved, true);
    }
}

void SpineLevelSkins::SetNextLevelPositions(std::vector<SpineLod>& lods, int nParts, bool bDropSaved)
{
    const size_t nLevels = lods.size();
    for (size_t n = 0; n < nLevels; ++n)
    {
        SpineLod& lod = lods[n];
        const SpineLod* pNext = n + 1 < nLevels ? &lods[n + 1] : nullptr;
        for (int p = 0; p < nParts; ++p)
        {
            SpinePart* pPart = lod.m_apParts[p].get();
            if (pPart == nullptr || !pPart->m_pCap)
                continue;
            const SpinePart* pNextPart = pNext != nullptr ? pNext->m_apParts[p].get() : nullptr;
            // The last level has no next one, so both flags stay false there and nothing is asked
            // to collapse.
            const bool bCapDropsNext = pNext != nullptr && (pNextPart == nullptr || !pNextPart->m_pCap);
            const bool bBranchDropsNext = pNext != nullptr && pNext->m_bNoBranch;
            pPart->m_pCap->SetNextLodPositions(pPart->m_pBranchSkin.get(), bCapDropsNext, bBranchDropsNext);
        }
        // A loop of its own, because the one above skips parts without a cap and their branch
        // skins need their occlusion applied too.
        for (int p = 0; p < nParts; ++p)
        {
            NodeSkin* pSkin = lod.m_apParts[p] ? lod.m_apParts[p]->m_pBranchSkin.get() : nullptr;
            if (pSkin != nullptr)
                pSkin->ApplyAmbientOcclusion(true, bDropSaved, true);
        }
    }
}

void SpineLevelSkins::ApplySink(float fSink, std::vector<SpineLod>& lods, int nParts, ZelBox& bounds)
{
    const SpinePart* pMain = lods.empty() ? nullptr : lods[0].m_apParts[0].get();
    if (pMain == nullptr)
        return;
    const std::vector<SpineVertex>& main = pMain->m_vSpine;
    if (main.size() < 2)
        return;
    // One vector taken from level 0 moves every level, so the levels keep their places relative to
    // one another. A sink of 0.5 along (0, 0, 1) gives (0, 0, 0.5).
    const ZelVector3 vSink = fSink * main[1].m_mFrame.Column(2);
    if (LengthSquared(vSink) == 0.0f)
        return;
    for (SpineLod& lod : lods)
    {
        for (int p = 0; p < nParts; ++p)
        {
            if (!lod.m_apParts[p])
                continue;
            SpinePart& part = *lod.m_apParts[p];
            if (part.m_pCap)
                part.m_pCap->m_sSkin.Translate(vSink);
            for (NodeSkin* pSkin : {part.m_pBranchSkin.get(), part.m_pFrondSkin.get(), part.m_pFrondMeshSkin.get()})
            {
                if (pSkin != nullptr)
                    pSkin->Translate(vSink);
            }
        }
    }
    if (bounds.IsValid())
    {
        bounds.m_vMin -= vSink;
        bounds.m_vMax -= vSink;
    }
}
