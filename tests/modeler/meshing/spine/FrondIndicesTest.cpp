// The frond's lists on a hand-laid strip of three rows of three vertices:
// triangles and quads join each kept row to the next, and lists no skin can
// address are refused.

#include "FrondStageFixture.h"
#include "meshing/spine/FrondIndices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace
{
// Three spine points with rows of three vertices; the middle row dropped
// (and its room taken by the last) when asked.
std::vector<SpineVertex> MakeRows(bool bDropMiddle)
{
    std::vector<SpineVertex> spine(3);
    int32_t nFirst = 0;
    for (size_t k = 0; k < spine.size(); ++k)
    {
        if (bDropMiddle && k == 1)
        {
            spine[k].m_bFrondRowDropped = true;
            spine[k].m_nFrondFirstVertex = -1;
            continue;
        }
        spine[k].m_nFrondFirstVertex = nFirst;
        spine[k].m_nFrondVertexCount = 3;
        nFirst += 3;
    }
    return spine;
}

FrondLayout MakeLayout(bool bDropMiddle, int32_t nRowVertices = 3)
{
    FrondLayout layout;
    layout.m_nFrondStart = 0;
    layout.m_nFrondEnd = 2;
    layout.m_nFrondRowVertices = nRowVertices;
    layout.m_nFrondDroppedRows = bDropMiddle ? 1 : 0;
    layout.m_nFrondCount = 1;
    return layout;
}
} // namespace

// Every cell between two kept rows gives two triangles (and one quad), each
// spanning exactly those two rows; a dropped row is stepped over.
TEST(FrondIndices, CellsJoinEachKeptRowToTheNext)
{
    struct Case
    {
        const char* pWhat;
        bool bDropMiddle;
        bool bQuads;
        int32_t nIndices;
    };
    const Case cases[] = {
        {"three rows", false, false, 24},
        {"three rows as quads", false, true, 24},
        {"the middle row dropped", true, false, 12},
        {"the middle row dropped, as quads", true, true, 12},
    };
    for (const Case& c : cases)
    {
        RecordingConsole console;
        SpineMeshSettings settings;
        settings.m_pConsole = &console;
        settings.m_fronds.m_bQuadLeaves = c.bQuads;
        const std::vector<SpineVertex> spine = MakeRows(c.bDropMiddle);
        FrondLayout layout = MakeLayout(c.bDropMiddle);
        NodeSkin skin;
        skin.ResizeVertices(c.bDropMiddle ? 6 : 9);
        ASSERT_TRUE(FrondIndices::Build(settings, spine, layout, skin)) << c.pWhat;
        EXPECT_EQ(c.nIndices, layout.m_nFrondIndexCount) << c.pWhat;
        ASSERT_EQ(static_cast<uint32_t>(c.nIndices), skin.GetIndexCount()) << c.pWhat;
        std::set<std::set<uint32_t>> cells;
        for (uint32_t i = 0; i < skin.GetIndexCount(); i += 3)
        {
            const uint32_t a = skin.GetIndex(i);
            const uint32_t b = skin.GetIndex(i + 1);
            const uint32_t d = skin.GetIndex(i + 2);
            EXPECT_TRUE(a != b && b != d && a != d) << c.pWhat << ", triangle " << i / 3;
            // Rows are three apart: a triangle spans one row and the next.
            const uint32_t uiLow = std::min({a, b, d}) / 3;
            const uint32_t uiHigh = std::max({a, b, d}) / 3;
            EXPECT_EQ(uiLow + 1, uiHigh) << c.pWhat << ", triangle " << i / 3;
        }
        if (!c.bQuads)
        {
            EXPECT_FALSE(skin.HasQuads()) << c.pWhat;
            continue;
        }
        ASSERT_EQ(static_cast<uint32_t>(c.nIndices / 6 * 4), skin.GetQuadIndexCount()) << c.pWhat;
        for (uint32_t q = 0; q < skin.GetQuadIndexCount(); q += 4)
        {
            std::set<uint32_t> cell;
            for (uint32_t n = 0; n < 4; ++n)
                cell.insert(skin.GetQuadIndex(q + n));
            EXPECT_EQ(4u, cell.size()) << c.pWhat;
            EXPECT_EQ(1u, *cell.rbegin() / 3 - *cell.begin() / 3) << c.pWhat;
            EXPECT_TRUE(cells.insert(cell).second) << c.pWhat << ": each cell once";
        }
    }
}

// Lists longer than an index can address, for one frond or for all its
// copies, are refused before anything is written.
TEST(FrondIndices, ListsNoSkinCanHoldAreRefused)
{
    struct Case
    {
        const char* pWhat;
        int32_t nRowVertices;
        int32_t nCount;
    };
    const Case cases[] = {
        {"one frond", 200000000, 1},
        {"its copies", 100000, 10000},
    };
    for (const Case& c : cases)
    {
        RecordingConsole console;
        SpineMeshSettings settings;
        settings.m_pConsole = &console;
        settings.m_fronds.m_bQuadLeaves = true;
        const std::vector<SpineVertex> spine = MakeRows(false);
        FrondLayout layout = MakeLayout(false, c.nRowVertices);
        layout.m_nFrondCount = c.nCount;
        NodeSkin skin;
        skin.ResizeIndices(6);
        EXPECT_FALSE(FrondIndices::Build(settings, spine, layout, skin)) << c.pWhat;
        EXPECT_EQ(0, layout.m_nFrondIndexCount) << c.pWhat;
        EXPECT_EQ(0u, skin.GetIndexCount()) << c.pWhat;
        EXPECT_EQ(0u, skin.GetQuadIndexCount()) << c.pWhat;
    }
}
