// The branch surface's index lists (triangle strips band by band, quads of
// the bands between rings of equal counts): the bands are laid out by
// BranchBands and handed to the part's branch skin.

#include "meshing/spine/BranchIndices.h"

#include "meshing/spine/BranchBands.h"
#include "node/NodeSkin.h"

#include <algorithm>
#include <cstdint>

namespace
{
// The rings of the part's spine points, in the branch skin.
void GatherRings(const std::vector<SpineVertex>& spine, std::vector<RingSpan>& rings)
{
    rings.resize(spine.size());
    for (size_t k = 0; k < spine.size(); ++k)
    {
        rings[k].m_uiFirstVertex = static_cast<uint32_t>(spine[k].m_nFirstRingVertex);
        rings[k].m_nVertexCount = spine[k].m_nRingVertexCount;
    }
}
} // namespace

void BranchIndices::Build(std::vector<SpineVertex>& spine, bool bBorder, NodeSkin& skin, HostConsole& console)
{
    // Scratch lists kept per thread, so a compute allocates them once.
    thread_local std::vector<RingSpan> rings;
    thread_local std::vector<uint32_t> strips;
    thread_local std::vector<size_t> starts;
    GatherRings(spine, rings);
    BranchBands::BuildStrips(rings, bBorder, strips, starts);
    skin.ResizeIndices(
        static_cast<uint32_t>(std::min<uint64_t>(BranchBands::CountStripRoom(rings, bBorder), UINT32_MAX)));

    // The skin turns each strip into triangles; a spine point's band starts
    // at the triangle index written when its strip begins.
    uint32_t uiWritten = 0;
    for (size_t s = 0; s < starts.size(); ++s)
    {
        if (s + 1 < spine.size())
            spine[s].m_nFirstBandIndex = static_cast<int32_t>(uiWritten);
        skin.BeginStrip();
        const size_t nEnd = s + 1 < starts.size() ? starts[s + 1] : strips.size();
        for (size_t i = starts[s]; i < nEnd; ++i)
            skin.AddStripIndex(strips[i], uiWritten);
    }
    skin.SetIndexCount(console, uiWritten);
}

void BranchIndices::BuildQuads(const std::vector<SpineVertex>& spine, bool bBorder, NodeSkin& skin)
{
    thread_local std::vector<RingSpan> rings;
    thread_local std::vector<uint32_t> quads;
    GatherRings(spine, rings);
    BranchBands::BuildQuads(rings, bBorder, quads);
    skin.ResizeQuadIndices(static_cast<uint32_t>(std::min<size_t>(quads.size(), UINT32_MAX)));
    if (uint32_t* pOut = skin.GetQuadIndices(); pOut != nullptr && !quads.empty())
        std::copy(quads.begin(), quads.end(), pOut);
}
