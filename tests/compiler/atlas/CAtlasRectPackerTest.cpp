#include "atlas/CAtlasRectPacker.h"
#include "atlas/CPackRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{

SPackItem Record(float fShort, float fLong, uint32_t uiItem = 0)
{
    SPackItem record;
    record.m_fWidth = fShort;
    record.m_fHeight = fLong;
    record.m_uiItem = uiItem;
    return record;
}

void ExpectRects(const std::vector<SFreeRect>& actual, const std::vector<SFreeRect>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_EQ(actual[i].m_fWidth, expected[i].m_fWidth) << i;
        EXPECT_EQ(actual[i].m_fHeight, expected[i].m_fHeight) << i;
        EXPECT_EQ(actual[i].m_fX, expected[i].m_fX) << i;
        EXPECT_EQ(actual[i].m_fY, expected[i].m_fY) << i;
    }
}

// One placement as the packer's rules state it, with the free list kept the
// plain way: the first rectangle that holds the record in a scan of the
// whole list, the whole list stably re-sorted by area afterwards.
bool PlaceByTheRules(SPackItem& record, std::vector<SFreeRect>& rects, bool bSimilarSizes)
{
    float s = record.m_fWidth;
    float l = record.m_fHeight;
    size_t i = 0;
    while (i < rects.size() && !(rects[i].m_fWidth >= s && rects[i].m_fHeight >= l))
        ++i;
    if (i == rects.size())
        return false;
    const SFreeRect r = rects[i];
    float m = r.m_fWidth - s;
    float n = r.m_fHeight - l;
    if (r.m_fWidth > l && r.m_fHeight > s && std::min(r.m_fWidth - l, r.m_fHeight - s) < std::min(m, n))
    {
        std::swap(s, l);
        record.m_bRotated = !record.m_bRotated;
        m = r.m_fWidth - s;
        n = r.m_fHeight - l;
    }
    record.m_fWidth = s;
    record.m_fHeight = l;
    record.m_fX = r.m_fX;
    record.m_fY = r.m_fY;
    if (bSimilarSizes ? n >= m : m >= n)
    {
        rects[i] = {r.m_fWidth - s, r.m_fHeight, r.m_fX + s, r.m_fY};
        rects.push_back({s, r.m_fHeight - l, r.m_fX, r.m_fY + l});
    }
    else
    {
        rects[i] = {r.m_fWidth, r.m_fHeight - l, r.m_fX, r.m_fY + l};
        rects.push_back({r.m_fWidth - s, l, r.m_fX + s, r.m_fY});
    }
    std::stable_sort(rects.begin(), rects.end(),
                     [](const SFreeRect& a, const SFreeRect& b) { return a.Area() < b.Area(); });
    while (!rects.empty() && rects.front().Area() < 0.0001f)
        rects.erase(rects.begin());
    return true;
}

} // namespace

TEST(AtlasRectPackerTest, PlacementTurnsOnlyForAStrictlySmallerLeftoverAndCutsByTheRule)
{
    const struct
    {
        const char* m_pCase;
        SFreeRect m_rect;
        float m_fShort, m_fLong;
        bool m_bSimilarSizes;
        bool m_bRotated;
        std::vector<SFreeRect> m_expected; // the free list afterwards, by area
    } kCases[] = {
        // Leftovers 20 x 10 unturned and turned: a tie keeps a square as it is.
        {"square", {30, 20, 0, 0}, 10, 10, false, false, {{10, 10, 0, 10}, {20, 20, 10, 0}}},
        // Unturned leftovers 21 x 70, turned 1 x 90: turned.
        {"turned", {31, 100, 0, 0}, 10, 30, false, true, {{1, 10, 30, 0}, {31, 90, 0, 10}}},
        // Turning needs room to spare both ways: 30 wide is not more than 30.
        {"no spare room", {30, 100, 0, 0}, 10, 30, false, false, {{20, 30, 10, 0}, {30, 70, 0, 30}}},
        // Leftovers 20 across, 10 up: variety cuts vertically ...
        {"variety vertical", {30, 20, 5, 7}, 10, 10, false, false, {{10, 10, 5, 17}, {20, 20, 15, 7}}},
        // ... similar sizes horizontally.
        {"similar horizontal", {30, 20, 5, 7}, 10, 10, true, false, {{20, 10, 15, 7}, {30, 10, 5, 17}}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pCase);
        std::vector<SFreeRect> rects{c.m_rect};
        SPackItem record = Record(c.m_fShort, c.m_fLong, 3);
        ASSERT_TRUE(CAtlasRectPacker::Place(record, rects, c.m_bSimilarSizes));
        EXPECT_EQ(record.m_bRotated, c.m_bRotated);
        EXPECT_EQ(record.m_fX, c.m_rect.m_fX);
        EXPECT_EQ(record.m_fY, c.m_rect.m_fY);
        EXPECT_EQ(record.m_fWidth, c.m_bRotated ? c.m_fLong : c.m_fShort);
        EXPECT_EQ(record.m_uiItem, 3u);
        ExpectRects(rects, c.m_expected);
    }
}

TEST(AtlasRectPackerTest, AnItemFillingItsRectangleLeavesNoStrip)
{
    // Exactly: both strips have no area. One way: one strip with area stays.
    std::vector<SFreeRect> rects{{10, 20, 0, 0}, {50, 50, 100, 100}};
    SPackItem record = Record(10, 20);
    ASSERT_TRUE(CAtlasRectPacker::Place(record, rects, false));
    ExpectRects(rects, {{50, 50, 100, 100}});

    rects = {{10, 30, 0, 0}};
    ASSERT_TRUE(CAtlasRectPacker::Place(record = Record(10, 20), rects, false));
    ExpectRects(rects, {{10, 10, 0, 20}});
}

TEST(AtlasRectPackerTest, APlacementTakesTheSmallestRectangleThatHoldsItAndFailsWithoutOne)
{
    // By area: 5 x 5 is too small, 8 x 40 too narrow, 12 x 30 holds it.
    std::vector<SFreeRect> rects{{5, 5, 0, 0}, {8, 40, 10, 0}, {12, 30, 20, 0}, {40, 40, 40, 0}};
    SPackItem record = Record(10, 20);
    ASSERT_TRUE(CAtlasRectPacker::Place(record, rects, false));
    EXPECT_EQ(record.m_fX, 20.0f);

    std::vector<SFreeRect> small{{5, 5, 0, 0}, {8, 40, 10, 0}};
    const std::vector<SFreeRect> before = small;
    SPackItem unplaced = Record(10, 20);
    EXPECT_FALSE(CAtlasRectPacker::Place(unplaced, small, false));
    ExpectRects(small, before);
    std::vector<SFreeRect> none;
    EXPECT_FALSE(CAtlasRectPacker::Place(unplaced, none, false));
}

// The packer keeps its free list in order by moving the two changed
// rectangles; placements and lists must be those of a full stable re-sort
// after every placement, also where many rectangles share an area.
TEST(AtlasRectPackerTest, PlacementsMatchAFullStableResortOfTheFreeList)
{
    const float kSides[] = {1, 2, 3, 4, 6, 8, 12};
    for (int nSeed = 0; nSeed < 300; ++nSeed)
    {
        CPackRandom random(nSeed);
        const bool bSimilarSizes = nSeed % 2 == 1;
        std::vector<SFreeRect> packed{{48.0f + static_cast<float>(nSeed % 5), 40.0f, 0, 0}};
        std::vector<SFreeRect> reference = packed;
        for (int nItem = 0; nItem < 200; ++nItem)
        {
            const float a = kSides[random.Next() % 7];
            const float b = kSides[random.Next() % 7];
            SPackItem record = Record(std::min(a, b), std::max(a, b), static_cast<uint32_t>(nItem));
            SPackItem expected = record;
            const bool bPlaced = CAtlasRectPacker::Place(record, packed, bSimilarSizes);
            ASSERT_EQ(bPlaced, PlaceByTheRules(expected, reference, bSimilarSizes)) << nSeed << " " << nItem;
            if (!bPlaced)
                break;
            ASSERT_EQ(record.m_fX, expected.m_fX);
            ASSERT_EQ(record.m_fY, expected.m_fY);
            ASSERT_EQ(record.m_bRotated, expected.m_bRotated);
            ASSERT_NO_FATAL_FAILURE(ExpectRects(packed, reference)) << nSeed << " " << nItem;
        }
    }
}

TEST(AtlasRectPackerTest, AGrowingSquarePageRunsHalfWidthDoubleHeightThenDoublesTheNarrowSide)
{
    ZelVector2 page(256.0f, 256.0f);
    const float kSizes[][2] = {{128, 512}, {256, 512}, {512, 512}, {256, 1024}, {512, 1024}};
    for (const auto& size : kSizes)
    {
        CAtlasRectPacker::Grow(page);
        EXPECT_EQ(page.x, size[0]);
        EXPECT_EQ(page.y, size[1]);
    }
}

TEST(AtlasRectPackerTest, PackChecksTheAreaFirstAndGrowsUntilTheShapesFit)
{
    CAtlasRectPacker packer;
    // Larger than a fixed page: false, nothing changes.
    std::vector<SPackItem> records{Record(80, 80)};
    ZelVector2 page(64.0f, 64.0f);
    EXPECT_FALSE(packer.Pack(records, page, false, 1, false, 6400.0));
    EXPECT_EQ(records[0].m_fX, 0.0f);
    EXPECT_EQ(page.x, 64.0f);
    EXPECT_EQ(page.y, 64.0f);
    // The area check alone fails a fixed page, even where the shapes would fit.
    records = {Record(8, 8)};
    EXPECT_FALSE(packer.Pack(records, page, false, 1, false, 64.0 * 64.0 + 1.0));
    // No area to hold (billboard images only): the shapes decide.
    EXPECT_TRUE(packer.Pack(records, page, false, 1, false, 0.0));

    // Two 6 x 6 squares fit a 10 x 10 page by area but not by shape: a
    // fixed page fails after its tries, a growing one passes 5 x 20 (too
    // narrow) and stops at 10 x 20.
    std::vector<SPackItem> squares{Record(6, 6, 0), Record(6, 6, 1)};
    ZelVector2 small(10.0f, 10.0f);
    EXPECT_FALSE(packer.Pack(squares, small, false, 1, false, 72.0));
    EXPECT_EQ(packer.GetTryCount(), 250);
    EXPECT_EQ(small.x, 10.0f);
    ASSERT_TRUE(packer.Pack(squares, small, true, 1, false, 72.0));
    EXPECT_EQ(packer.GetTryCount(), 250 + 250 + 1);
    EXPECT_EQ(small.x, 10.0f);
    EXPECT_EQ(small.y, 20.0f);

    // An area of three pages grows 64 x 64 to 32 x 128, 64 x 128, 128 x 128 before trying.
    std::vector<SPackItem> big{Record(64, 64, 0), Record(64, 64, 1), Record(64, 64, 2)};
    ZelVector2 square(64.0f, 64.0f);
    ASSERT_TRUE(packer.Pack(big, square, true, 1, false, 3.0 * 64.0 * 64.0));
    EXPECT_EQ(square.x, 128.0f);
    EXPECT_EQ(square.y, 128.0f);
}

TEST(AtlasRectPackerTest, NothingToPackOrSizesThatAreNoNumbersFailAtOnce)
{
    CAtlasRectPacker packer;
    ZelVector2 page(64.0f, 64.0f);
    std::vector<SPackItem> none;
    EXPECT_FALSE(packer.Pack(none, page, true, 0, false, 0.0));
    for (float fBad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    {
        std::vector<SPackItem> records{Record(4, 4), Record(2, fBad, 1)};
        EXPECT_FALSE(packer.Pack(records, page, true, 0, false, 16.0)) << fBad;
        EXPECT_EQ(page.x, 64.0f);
        EXPECT_EQ(page.y, 64.0f);
    }
    ZelVector2 flat(64.0f, 0.0f);
    std::vector<SPackItem> records{Record(4, 4)};
    EXPECT_FALSE(packer.Pack(records, flat, true, 0, false, 16.0));
}

TEST(AtlasRectPackerTest, TheDrawsAreTheSameSequenceOnEveryPlatform)
{
    // x = x * 214013 + 2531011; draw = bits 16 to 30 of x.
    CPackRandom random(1);
    const uint32_t kExpected[] = {41, 18467, 6334, 26500, 19169};
    for (uint32_t uiExpected : kExpected)
        EXPECT_EQ(random.Next(), uiExpected);
    CPackRandom large(1073741823);
    uint32_t x = 1073741823u;
    for (int i = 0; i < 100; ++i)
    {
        x = x * 214013u + 2531011u;
        ASSERT_EQ(large.Next(), (x >> 16) & 0x7fffu);
    }
}
