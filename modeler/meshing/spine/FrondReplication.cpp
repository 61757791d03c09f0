// The frond copies: every kept row of the first frond repeated per copy,
// turned a step further about the spine each time.

#include "meshing/spine/FrondReplication.h"

#include "HostConsole.h"
#include "ZelBox.h"
#include "node/NodeSkin.h"

#include <algorithm>
#include <cstdint>

// Fills the rest of a skin whose first F vertices are the first frond, by copying that frond once
// per further copy and turning each row about its own spine point. Vertices come first, in the row
// order of the first frond, then the triangle indices and the quad indices, each shifted by F per
// copy. That shift holds only if every copy writes exactly F vertices in the same order. With
// fewer than two copies, or too little vertex room, the skin is left as it is.
void FrondReplication::Build(const SpineMeshSettings& settings, const FrondInput& input,
                             const std::vector<SpineVertex>& spine, const FrondLayout& layout, NodeSkin& skin,
                             ZelBox& bounds)
{
    const SpineFrondSettings& frond = settings.m_fronds;
    const int32_t N = layout.m_nFrondRowVertices;
    const int32_t nKept = layout.m_nFrondEnd - layout.m_nFrondDroppedRows - layout.m_nFrondStart + 1;
    const uint32_t F = static_cast<uint32_t>(nKept * N);
    const uint32_t uiCopies = static_cast<uint32_t>(std::max(layout.m_nFrondCount, 1));
    // The product is taken in 64 bits: 70000 vertices times 70000 copies would wrap in 32 bits and
    // could pass the test.
    if (uiCopies < 2 || static_cast<uint64_t>(F) * uiCopies > skin.GetVertexCount())
        return;

    // Every level spaces its copies as the first level does.
    const int32_t c0 = input.m_nFirstLevelCount;
    // A spacing of 1 with three copies at the first level gives steps of 60 degrees, so the copies
    // stand at 0, 60 and 120 where the curve is 1.
    const float fStep = frond.m_fSpacing * 180.0f / static_cast<float>(std::max(c0, 1));
    const bool bFlip = frond.m_bFlipCopies;
    const bool bNextDrops = input.m_bNextLevelDrops;
    const float fFirst = spine[static_cast<size_t>(layout.m_nFrondStart)].m_fPercent;
    const float fSpan = spine[static_cast<size_t>(layout.m_nFrondEnd)].m_fPercent - fFirst;

    NodeSkinVertex* pVertices = skin.GetVertices();
    NodeSkinVertexExtra* pExtras = skin.GetExtras();
    uint32_t uiDest = F;
    for (uint32_t i = 1; i < uiCopies; ++i)
    {
        const bool bMirror = bFlip && i % 2 == 1;
        // Copies the next level no longer has take the spine point as their LOD position: with a
        // next count of 2, copy 2 and those after it fold into the spine.
        const bool bOnSpine = bNextDrops || static_cast<int32_t>(i) >= input.m_nNextLevelCount;
        for (int32_t k = layout.m_nFrondStart; k <= layout.m_nFrondEnd; ++k)
        {
            const SpineVertex& point = spine[static_cast<size_t>(k)];
            if (point.m_bFrondRowDropped || point.m_nFrondVertexCount == 0)
                continue;
            // Copies whose first and last rows share a percent turn as at the start.
            const float t = fSpan != 0.0f ? std::min(std::max((point.m_fPercent - fFirst) / fSpan, 0.0f), 1.0f) : 0.0f;
            ZelMatrix3 M;
            M.SetIdentity();
            M.RotateAxis(point.m_mFrame.Column(2), fStep * static_cast<float>(i) * frond.m_spacing.At(t));
            M.Orthonormalize();
            for (int32_t j = 0; j < N; ++j, ++uiDest)
            {
                const uint32_t uiSource = static_cast<uint32_t>(point.m_nFrondFirstVertex + j);
                NodeSkinVertex& vertex = pVertices[uiDest];
                NodeSkinVertexExtra& extra = pExtras[uiDest];
                vertex = pVertices[uiSource];
                extra = pExtras[uiSource];
                const ZelVector3 vPosition =
                    M * (ZelVector3::Load(vertex.m_afPosition) - point.m_vPosition) + point.m_vPosition;
                vPosition.Store(vertex.m_afPosition);
                (M * ZelVector3::Load(vertex.m_afNormal)).Store(vertex.m_afNormal);
                (M * ZelVector3::Load(vertex.m_afBinormal)).Store(vertex.m_afBinormal);
                (M * ZelVector3::Load(vertex.m_afTangent)).Store(vertex.m_afTangent);
                // Every second copy runs its texture the other way across, so 0.2 becomes 0.8.
                if (bMirror)
                    vertex.m_afTexCoord[0] = 1.0f - vertex.m_afTexCoord[0];
                (M * ZelVector3::Load(extra.m_afGrowthVelocity)).Store(extra.m_afGrowthVelocity);
                (bOnSpine ? point.m_vPosition : vPosition).Store(vertex.m_afLodPosition);
                bounds.GrowToContain(vPosition);
            }
        }
    }

    // The index storage holds every copy's list (reserved with the first).
    const uint32_t uiIndices = std::min(static_cast<uint32_t>(layout.m_nFrondIndexCount), skin.GetIndexCount());
    uint32_t* pIndices = skin.GetIndices();
    // With F = 12, index 5 of the first frond becomes 29 in copy 2. The writes go past the current
    // index count, which is raised only afterwards.
    for (uint32_t i = 1; i < uiCopies; ++i)
        for (uint32_t n = 0; n < uiIndices; ++n)
            pIndices[i * uiIndices + n] = pIndices[n] + i * F;
    skin.SetIndexCount(*settings.m_pConsole, uiIndices * uiCopies);
    if (skin.HasQuads() && skin.GetQuadIndexCount() > 0)
    {
        // Unlike the triangle count, the quad count already covers all copies, so it is divided to
        // get one copy's share and is not set again.
        const uint32_t q = skin.GetQuadIndexCount() / uiCopies;
        uint32_t* pQuads = skin.GetQuadIndices();
        for (uint32_t i = 1; i < uiCopies; ++i)
            for (uint32_t n = 0; n < q; ++n)
                pQuads[i * q + n] = pQuads[n] + i * F;
    }
}
