// The frond's lists: one strip of triangles between each pair of kept rows,
// and the same cells as quads.

#include "meshing/spine/FrondIndices.h"

#include "node/NodeSkin.h"

#include <algorithm>
#include <climits>
#include <cstdint>

// Makes room for every copy but writes only the first frond. Start 2, end 10 and 3 dropped rows
// leave G = 5 bands; with N = 3 that is 6 * 2 * 5 = 60 indices, and 4 copies reserve 240.
// m_nFrondDroppedRows must match the rows flagged in the spine, or the room and the written lists
// disagree.
bool FrondIndices::Build(const SpineMeshSettings& settings, const std::vector<SpineVertex>& spine, FrondLayout& layout,
                         NodeSkin& skin)
{
    const int32_t N = layout.m_nFrondRowVertices;
    const int32_t G = layout.m_nFrondEnd - layout.m_nFrondDroppedRows - layout.m_nFrondStart;
    const uint32_t uiCopies = static_cast<uint32_t>(std::max(layout.m_nFrondCount, 1));
    // Counted wide: rows a skin can hold may still need more indices than a
    // list can address.
    const int64_t nIndices = 6 * static_cast<int64_t>(N - 1) * G;
    const uint64_t uiTotal = static_cast<uint64_t>(std::max<int64_t>(nIndices, 0)) * uiCopies;
    if (nIndices > INT32_MAX || uiTotal > UINT32_MAX || !skin.ResizeIndices(static_cast<uint32_t>(uiTotal)))
    {
        layout.m_nFrondIndexCount = 0;
        skin.ResizeIndices(0);
        skin.ClearQuadIndices(true);
        return false;
    }
    layout.m_nFrondIndexCount = static_cast<int32_t>(nIndices);

    // The kept rows in order: the first and last are never dropped.
    auto nextKept = [&](int32_t k) {
        int32_t k2 = k + 1;
        // Stops at m_nFrondEnd at the latest, so the last band always ends on that row.
        while (k2 < layout.m_nFrondEnd && spine[static_cast<size_t>(k2)].m_bFrondRowDropped)
            ++k2;
        return k2;
    };
    uint32_t uiWrite = 0;
    for (int32_t k = layout.m_nFrondStart; k < layout.m_nFrondEnd; k = nextKept(k))
    {
        const uint32_t a = static_cast<uint32_t>(spine[static_cast<size_t>(k)].m_nFrondFirstVertex);
        const uint32_t b = static_cast<uint32_t>(spine[static_cast<size_t>(nextKept(k))].m_nFrondFirstVertex);
        skin.BeginStrip();
        // Alternating between the two rows gives 2 * N strip vertices, hence 2 * (N - 1) triangles
        // per band.
        for (uint32_t d = 0; d < static_cast<uint32_t>(N); ++d)
        {
            skin.AddStripIndex(a + d, uiWrite);
            skin.AddStripIndex(b + d, uiWrite);
        }
    }
    skin.SetIndexCount(*settings.m_pConsole, uiWrite);

    // The product fits because it is smaller than the triangle total checked above, with 4 indices
    // per cell against 6. Without room for quads the triangles still stand, so the result is true.
    if (!settings.m_fronds.m_bQuadLeaves || !skin.ResizeQuadIndices(static_cast<uint32_t>(G * (N - 1) * 4) * uiCopies))
    {
        skin.ClearQuadIndices(true);
        return true;
    }
    uint32_t* pQuads = skin.GetQuadIndices();
    uint32_t q = 0;
    for (int32_t k = layout.m_nFrondStart; k < layout.m_nFrondEnd; k = nextKept(k))
    {
        const uint32_t a = static_cast<uint32_t>(spine[static_cast<size_t>(k)].m_nFrondFirstVertex);
        const uint32_t b = static_cast<uint32_t>(spine[static_cast<size_t>(nextKept(k))].m_nFrondFirstVertex);
        for (uint32_t d = 0; d + 1 < static_cast<uint32_t>(N); ++d)
        {
            // Goes round the cell, along the later row and back along the earlier one.
            pQuads[q++] = b + d;
            pQuads[q++] = b + d + 1;
            pQuads[q++] = a + d + 1;
            pQuads[q++] = a + d;
        }
    }
    return true;
}
