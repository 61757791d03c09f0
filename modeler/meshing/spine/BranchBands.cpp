/*
 * Lays out the faces between neighbouring rings as plain index lists, without touching a skin.
 * BuildStrips and BuildQuads empty their outputs and append band after band, with the border band
 * last; CountStripRoom works out the index room for the same bands. The border ring has no span of
 * its own: it is taken to follow the last ring directly, with the same vertex count.
 */
#include "meshing/spine/BranchBands.h"

#include <algorithm>

namespace
{
uint32_t Nearest(int32_t nCount, float f)
{
    // Adding 0.5 before the cut rounds to the nearest vertex: 5 vertices at f = 0.5 give 2.5, so
    // 2. The count must be at least 1 and f within 0 to 1.
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<float>(nCount - 1) * f + 0.5f));
}

void AddQuadBand(uint32_t uiLower, uint32_t uiUpper, int32_t n, std::vector<uint32_t>& quads)
{
    // n vertices give n - 1 quads; none joins the last vertex to the first.
    for (int32_t l = 0; l + 1 < n; ++l)
    {
        const uint32_t u = static_cast<uint32_t>(l);
        quads.push_back(uiUpper + u + 1);
        quads.push_back(uiUpper + u);
        quads.push_back(uiLower + u);
        quads.push_back(uiLower + u + 1);
    }
}
} // namespace

void BranchBands::BuildStrips(const std::vector<RingSpan>& rings, bool bBorder, std::vector<uint32_t>& vertices,
                              std::vector<size_t>& stripStarts)
{
    vertices.clear();
    stripStarts.clear();
    const size_t nRings = rings.size();
    for (size_t k = 0; k + 1 < nRings; ++k)
    {
        const RingSpan& ring = rings[k];
        const RingSpan& next = rings[k + 1];
        // One start per band, in ring order, so a start's position in the list is also the number
        // of its lower ring.
        stripStarts.push_back(vertices.size());
        // For rings of 5 and 3 the narrower one gives vertices 0, 1, 1, 2, 2. A repeat makes a
        // triangle with two equal corners, which closes the band without a gap.
        const int32_t N = std::max(ring.m_nVertexCount, next.m_nVertexCount);
        for (int32_t l = 0; l < N; ++l)
        {
            const float f = N > 1 ? static_cast<float>(l) / static_cast<float>(N - 1) : 0.0f;
            vertices.push_back(Nearest(next.m_nVertexCount, f) + next.m_uiFirstVertex);
            vertices.push_back(Nearest(ring.m_nVertexCount, f) + ring.m_uiFirstVertex);
        }
    }
    if (bBorder && nRings > 0)
    {
        const RingSpan& end = rings.back();
        const uint32_t uiBorder = end.m_uiFirstVertex + static_cast<uint32_t>(end.m_nVertexCount);
        stripStarts.push_back(vertices.size());
        for (uint32_t k = 0; k < static_cast<uint32_t>(end.m_nVertexCount); ++k)
        {
            vertices.push_back(uiBorder + k);
            vertices.push_back(end.m_uiFirstVertex + k);
        }
    }
}

uint64_t BranchBands::CountStripRoom(const std::vector<RingSpan>& rings, bool bBorder)
{
    uint64_t ulRoom = 0;
    const size_t nRings = rings.size();
    for (size_t k = 0; k + 1 < nRings; ++k)
        ulRoom += 3ull * static_cast<uint64_t>(rings[k].m_nVertexCount + rings[k + 1].m_nVertexCount - 2);
    if (bBorder && nRings > 0)
        ulRoom += 6ull * static_cast<uint64_t>(rings.back().m_nVertexCount) - 6ull;
    return ulRoom;
}

void BranchBands::BuildQuads(const std::vector<RingSpan>& rings, bool bBorder, std::vector<uint32_t>& quads)
{
    quads.clear();
    const size_t nRings = rings.size();
    for (size_t k = 0; k + 1 < nRings; ++k)
    {
        const int32_t n = rings[k].m_nVertexCount;
        // Bands between unequal rings get no quads, though BuildStrips does cover them.
        if (n == rings[k + 1].m_nVertexCount)
            AddQuadBand(rings[k].m_uiFirstVertex, rings[k + 1].m_uiFirstVertex, n, quads);
    }
    if (bBorder && nRings > 0)
    {
        const RingSpan& end = rings.back();
        AddQuadBand(end.m_uiFirstVertex, end.m_uiFirstVertex + static_cast<uint32_t>(end.m_nVertexCount),
                    end.m_nVertexCount, quads);
    }
}
