// The band layout of a branch surface on hand-made rings: which vertices
// each strip pairs, the border band, the quads, and that the room it asks
// for is the number of triangles the skin makes of the strips.

#include "meshing/spine/BranchBands.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// Rings laid out one after another from vertex 0.
std::vector<RingSpan> Rings(const std::vector<int32_t>& counts)
{
    std::vector<RingSpan> rings;
    uint32_t uiFirst = 0;
    for (int32_t n : counts)
    {
        RingSpan ring;
        ring.m_uiFirstVertex = uiFirst;
        ring.m_nVertexCount = n;
        rings.push_back(ring);
        uiFirst += static_cast<uint32_t>(n);
    }
    return rings;
}

std::vector<uint32_t> Strip(const std::vector<uint32_t>& vertices, const std::vector<size_t>& starts, size_t s)
{
    const size_t nEnd = s + 1 < starts.size() ? starts[s + 1] : vertices.size();
    return std::vector<uint32_t>(vertices.begin() + static_cast<std::ptrdiff_t>(starts[s]),
                                 vertices.begin() + static_cast<std::ptrdiff_t>(nEnd));
}
} // namespace

TEST(BranchBands, StripsPairTheNextRingWithTheNearestVertexOfThisOne)
{
    struct Case
    {
        const char* pWhat;
        std::vector<int32_t> counts;
        bool bBorder;
        std::vector<std::vector<uint32_t>> strips;
    };
    const Case cases[] = {
        {"equal rings", {3, 3}, false, {{3, 0, 4, 1, 5, 2}}},
        // Ring 0 has 5 vertices (0-4), ring 1 has 3 (5-7): the narrower
        // ring's vertex at fraction l / 4 rounds to the nearest.
        {"wider lower ring", {5, 3}, false, {{5, 0, 6, 1, 6, 2, 7, 3, 7, 4}}},
        {"wider upper ring", {2, 3}, false, {{2, 0, 3, 1, 4, 1}}},
        // The border ring follows the end ring in the vertex list.
        {"border band", {3, 3}, true, {{3, 0, 4, 1, 5, 2}, {6, 3, 7, 4, 8, 5}}},
        {"one ring, no band", {4}, false, {}},
        {"no rings", {}, true, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint32_t> vertices = {99};
        std::vector<size_t> starts = {99};
        BranchBands::BuildStrips(Rings(c.counts), c.bBorder, vertices, starts);
        ASSERT_EQ(c.strips.size(), starts.size()) << c.pWhat;
        for (size_t s = 0; s < starts.size(); ++s)
            EXPECT_EQ(c.strips[s], Strip(vertices, starts, s)) << c.pWhat << ", strip " << s;
    }
}

TEST(BranchBands, TheRoomIsEveryTriangleTheSkinMakesOfTheStrips)
{
    const std::vector<std::vector<int32_t>> layouts = {{9, 9, 5, 5, 3}, {3, 7, 3}, {17, 17}};
    for (const std::vector<int32_t>& counts : layouts)
    {
        for (bool bBorder : {false, true})
        {
            const std::vector<RingSpan> rings = Rings(counts);
            std::vector<uint32_t> vertices;
            std::vector<size_t> starts;
            BranchBands::BuildStrips(rings, bBorder, vertices, starts);
            const uint64_t ulRoom = BranchBands::CountStripRoom(rings, bBorder);
            NodeSkin skin;
            ASSERT_TRUE(skin.ResizeIndices(static_cast<uint32_t>(ulRoom)));
            uint32_t uiWritten = 0;
            for (size_t s = 0; s < starts.size(); ++s)
            {
                skin.BeginStrip();
                for (uint32_t v : Strip(vertices, starts, s))
                    skin.AddStripIndex(v, uiWritten);
            }
            // A band of rings of a and b vertices makes a + b - 2 triangles,
            // the repeated vertices of the narrower ring giving none: the
            // room is exact, so the skin never grows its list.
            EXPECT_EQ(ulRoom, uiWritten) << counts.size() << " rings, border " << bBorder;
        }
    }
}

TEST(BranchBands, QuadsOnlyJoinRingsOfEqualCounts)
{
    std::vector<uint32_t> quads = {99};
    // Rings 0-1 equal (3 each), 1-2 differ, plus the border band of ring 2.
    BranchBands::BuildQuads(Rings({3, 3, 2}), true, quads);
    const std::vector<uint32_t> expected = {
        4, 3, 0, 1, 5, 4, 1, 2, // band 0-1: upper ring first
        9, 8, 6, 7,             // border band: ring 2 (6-7) to the border (8-9)
    };
    EXPECT_EQ(expected, quads);

    BranchBands::BuildQuads(Rings({4, 2}), false, quads);
    EXPECT_TRUE(quads.empty());
}
