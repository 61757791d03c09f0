// The band layout of an end cap on small ring counts: which vertices each
// strip pairs, that the skin never outgrows the room asked for, and the quads.

#include "meshing/spine/CapBands.h"
#include "node/NodeSkin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// Checks the strips, index room and quads laid over an end cap whose vertices are numbered ring by
// ring from the rim, the centre counting as a last ring of one vertex. BuildStrips fills one flat
// vertex list and the offset at which each strip starts; Strip cuts strip s back out of that pair,
// the last strip running to the end of the list. The slices are then compared with hand-written
// lists or fed to a NodeSkin, while the quads are compared as one flat list.
std::vector<uint32_t> Strip(const std::vector<uint32_t>& vertices, const std::vector<size_t>& starts, size_t s)
{
    const size_t nEnd = s + 1 < starts.size() ? starts[s + 1] : vertices.size();
    return std::vector<uint32_t>(vertices.begin() + static_cast<std::ptrdiff_t>(starts[s]),
                                 vertices.begin() + static_cast<std::ptrdiff_t>(nEnd));
}
} // namespace

TEST(CapBands, StripsRunInnerRingFirstAndCloseOnTheFirstSpoke)
{
    struct Case
    {
        const char* pWhat;
        uint32_t uiRings;
        uint32_t uiSpokes;
        std::vector<std::vector<uint32_t>> strips;
    };
    const Case cases[] = {
        // Rings 0-3 and 4-7, centre 8.
        {"two spoke rings", 3, 4, {{4, 0, 5, 1, 6, 2, 7, 3, 4, 0}, {8, 4, 8, 5, 8, 6, 8, 7, 8, 4}}},
        // Ring 0-2, centre 3: the only band meets the centre.
        {"one spoke ring", 2, 3, {{3, 0, 3, 1, 3, 2, 3, 0}}},
        {"centre alone", 1, 3, {}},
        {"no rings", 0, 3, {}},
    };
    for (const Case& c : cases)
    {
        // The stale 99s show that BuildStrips replaces what the vectors held: a leftover start
        // would upset the strip count, even where no strips are expected.
        std::vector<uint32_t> vertices = {99};
        std::vector<size_t> starts = {99};
        CapBands::BuildStrips(c.uiRings, c.uiSpokes, vertices, starts);
        ASSERT_EQ(c.strips.size(), starts.size()) << c.pWhat;
        for (size_t s = 0; s < starts.size(); ++s)
            EXPECT_EQ(c.strips[s], Strip(vertices, starts, s)) << c.pWhat << ", strip " << s;
    }
}

TEST(CapBands, TheSkinNeverOutgrowsTheRoomAndOnlyNamesCapVertices)
{
    for (uint32_t uiRings : {2u, 3u, 7u})
    {
        for (uint32_t uiSpokes : {3u, 8u, 17u})
        {
            std::vector<uint32_t> vertices;
            std::vector<size_t> starts;
            CapBands::BuildStrips(uiRings, uiSpokes, vertices, starts);
            const uint32_t uiRoom = CapBands::CountStripRoom(uiRings, uiSpokes);
            NodeSkin skin;
            ASSERT_TRUE(skin.ResizeIndices(uiRoom));
            // Declared outside the strip loop so that it adds up the indices of the whole skin,
            // which is what the room has to cover.
            uint32_t uiWritten = 0;
            for (size_t s = 0; s < starts.size(); ++s)
            {
                skin.BeginStrip();
                for (uint32_t v : Strip(vertices, starts, s))
                    skin.AddStripIndex(v, uiWritten);
            }
            EXPECT_LE(uiWritten, uiRoom) << uiRings << " rings, " << uiSpokes << " spokes";
            EXPECT_GT(uiWritten, 0u) << uiRings << " rings, " << uiSpokes << " spokes";
            // The centre ring holds a single vertex: 3 rings of 8 spokes give 2 * 8 + 1 = 17
            // vertices, so 16 is the highest index a strip may name.
            const uint32_t uiVertices = (uiRings - 1) * uiSpokes + 1;
            for (uint32_t v : vertices)
                EXPECT_LT(v, uiVertices) << uiRings << " rings, " << uiSpokes << " spokes";
        }
    }
}

TEST(CapBands, QuadsJoinTheSpokeRingsThenCloseOnTheCentreTwoSpokesAtATime)
{
    std::vector<uint32_t> quads = {99};
    CapBands::BuildQuads(3, 4, quads);
    const std::vector<uint32_t> expected = {
        5, 4, 0, 1, 6, 5, 1, 2, 7, 6, 2, 3, 4, 7, 3, 0, // band 0-1: inner ring first, closed on spoke 0
        4, 5, 6, 8, 6, 7, 4, 8,                         // ring 1 (4-7) to the centre (8)
    };
    EXPECT_EQ(expected, quads);

    // Three spokes: one quad of spokes 0-2 and the centre.
    CapBands::BuildQuads(2, 3, quads);
    // The vector still holds the 24 entries of the call above, so an exact match also shows that
    // the list is replaced. The wedge from spoke 2 back to spoke 0 gets no quad.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3}), quads);

    CapBands::BuildQuads(1, 4, quads);
    EXPECT_TRUE(quads.empty());
}
