// The branch surface's index lists (triangle strips band by band, quads of
// the bands between rings of equal counts) and the ray query children use
// to find the surface.

#include "nodes/SpineNode.h"

#include "node/NodeSkin.h"
#include "nodes/Cap.h"
#include "nodes/SpinePart.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// The part has a cap with a border ring after its end ring.
bool HasBorderRing(const SpinePart& part)
{
    return part.m_pCap && part.m_pCap->m_fBorder != 0.0f;
}

uint32_t Nearest(int32_t nCount, float f)
{
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<float>(nCount - 1) * f + 0.5f));
}
} // namespace

// Reserves room for the whole list, then writes one strip for each pair of neighbouring rings and
// one more for the cap border, and finally sets the count to what was written. AddStripIndex is
// handed uiWritten and is the only place that can advance it. The ring vertices must already be
// numbered, since m_nFirstRingVertex and m_nRingVertexCount are read here.
void CSpineNode::BuildBranchIndices(SpinePart& part) const
{
    NodeSkin* pSkin = part.m_pBranchSkin.get();
    if (pSkin == nullptr)
        return;
    std::vector<SpineVertex>& spine = part.m_vSpine;
    const size_t nPoints = spine.size();
    uint64_t ulRoom = 0;
    // Rings of a and b vertices need a + b - 2 triangles between them. For 5 and 3 that is 6
    // triangles, or 18 indices. The strip below passes 10 indices, which span 8 triangles, but two
    // of those repeat a corner on the smaller ring and are not counted.
    for (size_t k = 0; k + 1 < nPoints; ++k)
        ulRoom += 3ull * static_cast<uint64_t>(spine[k].m_nRingVertexCount + spine[k + 1].m_nRingVertexCount - 2);
    // The point count is tested first because spine.back() needs a non-empty spine.
    const bool bBorder = nPoints > 0 && HasBorderRing(part);
    if (bBorder)
        ulRoom += 6ull * static_cast<uint64_t>(spine.back().m_nRingVertexCount) - 6ull;
    pSkin->ResizeIndices(static_cast<uint32_t>(std::min<uint64_t>(ulRoom, UINT32_MAX)));

    uint32_t uiWritten = 0;
    for (size_t k = 0; k + 1 < nPoints; ++k)
    {
        SpineVertex& ring = spine[k];
        const SpineVertex& next = spine[k + 1];
        // Recorded before the band adds anything, so it is the offset of the band's first index.
        // The last ring starts no band and the border strip records no offset, so the end ring's
        // field is left untouched.
        ring.m_nFirstBandIndex = static_cast<int32_t>(uiWritten);
        pSkin->BeginStrip();
        // Stepping by the larger count visits each vertex of the fuller ring once, while the
        // smaller ring repeats some of its own.
        const int32_t N = std::max(ring.m_nRingVertexCount, next.m_nRingVertexCount);
        for (int32_t l = 0; l < N; ++l)
        {
            const float f = N > 1 ? static_cast<float>(l) / static_cast<float>(N - 1) : 0.0f;
            // The upper ring comes first in each pair, which fixes the side the triangles face.
            // The border strip and the quads keep the same winding, so a change here has to be
            // made there too.
            pSkin->AddStripIndex(Nearest(next.m_nRingVertexCount, f) + static_cast<uint32_t>(next.m_nFirstRingVertex),
                                 uiWritten);
            pSkin->AddStripIndex(Nearest(ring.m_nRingVertexCount, f) + static_cast<uint32_t>(ring.m_nFirstRingVertex),
                                 uiWritten);
        }
    }
    if (bBorder)
    {
        const SpineVertex& end = spine.back();
        const uint32_t uiEnd = static_cast<uint32_t>(end.m_nFirstRingVertex);
        // The border ring's vertices must directly follow the end ring's and be equal in number,
        // so vertex k of one pairs with vertex k of the other.
        const uint32_t uiBorder = uiEnd + static_cast<uint32_t>(end.m_nRingVertexCount);
        pSkin->BeginStrip();
        for (uint32_t k = 0; k < static_cast<uint32_t>(end.m_nRingVertexCount); ++k)
        {
            pSkin->AddStripIndex(uiBorder + k, uiWritten);
            pSkin->AddStripIndex(uiEnd + k, uiWritten);
        }
    }
    pSkin->SetIndexCount(uiWritten);
}

void CSpineNode::BuildBranchQuads(SpinePart& part) const
{
    NodeSkin* pSkin = part.m_pBranchSkin.get();
    if (pSkin == nullptr)
        return;
    const std::vector<SpineVertex>& spine = part.m_vSpine;
    const size_t nPoints = spine.size();
    const bool bBorder = nPoints > 0 && HasBorderRing(part);
    uint64_t ulRoom = 0;
    for (size_t k = 0; k + 1 < nPoints; ++k)
    {
        // The same test decides below which bands are written, so room and output stay in step. A
        // band between rings of different counts gets no quads at all.
        if (spine[k].m_nRingVertexCount == spine[k + 1].m_nRingVertexCount)
            ulRoom += 4ull * static_cast<uint64_t>(std::max(spine[k].m_nRingVertexCount - 1, 0));
    }
    if (bBorder)
        ulRoom += 4ull * static_cast<uint64_t>(std::max(spine.back().m_nRingVertexCount - 1, 0));
    pSkin->ResizeQuadIndices(static_cast<uint32_t>(std::min<uint64_t>(ulRoom, UINT32_MAX)));
    uint32_t* pOut = pSkin->GetQuadIndices();
    if (pOut == nullptr)
        return;

    uint32_t uiWritten = 0;
    // Writes n - 1 quads and does not join the last vertex back to the first. With the lower ring
    // starting at 10, the upper at 15 and n = 5, the first quad is 16, 15, 10, 11, and 16 indices
    // are written in all.
    auto band = [&](uint32_t uiLower, uint32_t uiUpper, int32_t n) {
        for (int32_t l = 0; l + 1 < n; ++l)
        {
            const uint32_t u = static_cast<uint32_t>(l);
            pOut[uiWritten++] = uiUpper + u + 1;
            pOut[uiWritten++] = uiUpper + u;
            pOut[uiWritten++] = uiLower + u;
            pOut[uiWritten++] = uiLower + u + 1;
        }
    };
    for (size_t k = 0; k + 1 < nPoints; ++k)
    {
        const int32_t n = spine[k].m_nRingVertexCount;
        if (n == spine[k + 1].m_nRingVertexCount)
            band(static_cast<uint32_t>(spine[k].m_nFirstRingVertex), static_cast<uint32_t>(spine[k + 1].m_nFirstRingVertex),
                 n);
    }
    if (bBorder)
    {
        const SpineVertex& end = spine.back();
        const uint32_t uiEnd = static_cast<uint32_t>(end.m_nFirstRingVertex);
        band(uiEnd, uiEnd + static_cast<uint32_t>(end.m_nRingVertexCount), end.m_nRingVertexCount);
    }
    pSkin->ResizeQuadIndices(uiWritten);
}
