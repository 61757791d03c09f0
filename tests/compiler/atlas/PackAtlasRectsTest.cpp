/*
 * Packs small sets of atlas items and judges the packer by the positions, turns and sizes it
 * writes back to them. Two tests turn whole layouts into text and compare them, one with a stored
 * baseline and one between repeated runs, so the random swaps have to follow from the seed alone.
 * The others pin single rules on small inputs: when packing fails, what counts in the area, and
 * when an item stands turned. Each test builds its own items and page, because packing changes
 * both.
 */
#include "AtlasPackTestItems.h"
#include "BaselineRewrite.h"
#include "TestDataFiles.h"

#include "atlas/PackAtlasRects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const CSettingsAtlasTexture::TreeSet kNoLocks;

// 20 material textures of mixed sizes that fill their page so tightly that
// the first order fails and the random swaps decide the layout.
const uint16_t kFixtureSizes[20][2] = {
    {139, 47}, {76, 52},  {75, 105}, {135, 155}, {125, 103}, {141, 95}, {41, 77},  {150, 110}, {146, 75}, {103, 58},
    {96, 124}, {96, 125}, {57, 82},  {132, 132}, {145, 103}, {120, 86}, {72, 63},  {47, 108},  {59, 141}, {45, 154},
};

// One line per item in item order, so two texts are equal only if the page, the positions and the
// turns all agree.
std::string LayoutText(const std::vector<CSettingsAtlasTexture*>& items, const ZelVector2& page)
{
    std::ostringstream text;
    text << "page " << page.x << ' ' << page.y << '\n';
    for (size_t i = 0; i < items.size(); ++i)
        text << i << ' ' << items[i]->GetPosition().x << ' ' << items[i]->GetPosition().y << ' '
             << (items[i]->IsRotated() ? "turned" : "upright") << '\n';
    return text.str();
}


// The fixture's layout with a seed and a cutting rule, from a 64 x 64 page.
std::string FixtureLayout(int nSeed, bool bSimilarSizes)
{
    PackTestItems items;
    for (const auto& size : kFixtureSizes)
        items.AddTexture(size[0], size[1]);
    // The page goes in as the starting size and comes back as the size used. An item of 150 x 110
    // cannot lie on 64 x 64, so the call has to enlarge it before the checks below read it.
    ZelVector2 page(64.0f, 64.0f);
    EXPECT_TRUE(PackAtlasRects(items.Items(), page, true, nSeed, 1.0f, kNoLocks, bSimilarSizes));
    EXPECT_TRUE(PlacedWithoutOverlap(items.Items(), page));
    return LayoutText(items.Items(), page);
}
} // namespace

TEST(PackAtlasRectsTest, TheFixtureLayoutIsTheStoredOne)
{
    std::string strLayouts;
    for (bool bSimilarSizes : {false, true})
    {
        const std::string strLayout = FixtureLayout(7, bSimilarSizes);
        // The draws shape it: the stored layout pins the random sequence.
        EXPECT_NE(strLayout, FixtureLayout(8, bSimilarSizes)) << bSimilarSizes;
        // The loop order and these headings are part of the stored text: changing either one
        // breaks the comparison even if the packer is untouched.
        strLayouts += std::string(bSimilarSizes ? "similar sizes\n" : "variety of sizes\n") + strLayout;
    }

    const std::string strPath = TestDataPath("compiler/atlas_layout_seed7.txt");
    // A rewriting run ends as skipped, not passed, since it has compared nothing with the stored
    // file.
    if (RewritesBaselines())
    {
        std::ofstream(strPath) << strLayouts;
        GTEST_SKIP() << "layout written to " << strPath;
    }
    std::ifstream stored(strPath);
    ASSERT_TRUE(stored.good()) << strPath;
    std::stringstream storedText;
    storedText << stored.rdbuf();
    EXPECT_EQ(strLayouts, storedText.str());
}

TEST(PackAtlasRectsTest, TheSameSeedItemsAndPageGiveTheSameLayoutOnEveryRun)
{
    PackTestItems items;
    // Fixed steps spread the sizes without a random source: i = 3 gives 8 + 111 % 90 = 29 by 8 +
    // 159 % 70 = 27.
    for (int i = 0; i < 60; ++i)
        items.AddTexture(static_cast<uint16_t>(8 + (i * 37) % 90), static_cast<uint16_t>(8 + (i * 53) % 70));
    std::string strFirst;
    for (int nRun = 0; nRun < 3; ++nRun)
    {
        // The same items are packed three times, so the former placement is wiped and the page
        // starts at 64 x 64 again; otherwise a run could begin from the result of the last one.
        items.MarkUnplaced();
        ZelVector2 page(64.0f, 64.0f);
        ASSERT_TRUE(PackAtlasRects(items.Items(), page, true, 12345, 1.0f, kNoLocks, false));
        EXPECT_TRUE(PlacedWithoutOverlap(items.Items(), page));
        const std::string strLayout = LayoutText(items.Items(), page);
        if (nRun == 0)
            strFirst = strLayout;
        EXPECT_EQ(strLayout, strFirst) << nRun;
    }
}

TEST(PackAtlasRectsTest, AnItemLargerThanAFixedPageFailsAndWritesNothing)
{
    PackTestItems items;
    items.AddTexture(16, 16);
    // 65 exceeds both sides of the page, so turning does not help. The other two items would fit.
    items.AddTexture(65, 8);
    items.AddBillboard(4, 4);
    items.MarkUnplaced();
    ZelVector2 page(64.0f, 64.0f);
    EXPECT_FALSE(PackAtlasRects(items.Items(), page, false, 0, 1.0f, kNoLocks, false));
    // -1 is the mark of an unplaced item. The items that would fit must keep it too: a failure
    // leaves no partial layout.
    for (const CSettingsAtlasTexture* pItem : items.Items())
    {
        EXPECT_EQ(pItem->GetPosition().x, -1.0f);
        EXPECT_EQ(pItem->GetPlacedSize().x, -1.0f);
    }
    EXPECT_EQ(page.x, 64.0f);
    EXPECT_EQ(page.y, 64.0f);

    // An empty list fails as well, even with a page that may grow.
    PackTestItems none;
    EXPECT_FALSE(PackAtlasRects(none.Items(), page, true, 0, 1.0f, kNoLocks, false));
}

TEST(PackAtlasRectsTest, OnlyItemsThatAreNoBillboardImagesCountInTheArea)
{
    PackTestItems items;
    items.AddTexture(10, 20);
    items.AddBillboard(30, 40);
    items.AddTexture(5, 3);
    std::vector<SPackItem> records;
    // 10 x 20 and 5 x 3 make 215. The billboard's area is left out although it gets a record, and
    // the scale of 2 enlarges it alone, from 30 x 40 to 60 x 80.
    EXPECT_EQ(BuildPackRecords(items.Items(), 2.0f, kNoLocks, records), 200.0 + 15.0);
    ASSERT_EQ(records.size(), 3u);
    // Short side first; the wide texture and the billboard at scale 2.
    EXPECT_EQ(records[1].m_fWidth, 60.0f);
    EXPECT_EQ(records[1].m_fHeight, 80.0f);
    EXPECT_FALSE(records[1].m_bRotated);
    EXPECT_EQ(records[2].m_fWidth, 3.0f);
    EXPECT_TRUE(records[2].m_bRotated);

    PackTestItems billboards;
    for (int i = 0; i < 6; ++i)
        billboards.AddBillboard(30, 30);
    // A list that is not empty can thus have an area of 0.
    EXPECT_EQ(BuildPackRecords(billboards.Items(), 1.0f, kNoLocks, records), 0.0);
}

TEST(PackAtlasRectsTest, PlacementsAreWrittenBackWithBillboardSizesUnturned)
{
    // The wide billboard image stands in the room the texture leaves on a
    // 64 x 32 page: turned, its own size written back.
    PackTestItems items;
    CSettingsAtlasTexture* pTexture = items.AddTexture(32, 32);
    CSettingsAtlasTexture* pBillboard = items.AddBillboard(30, 10);
    items.MarkUnplaced();
    ZelVector2 page(64.0f, 32.0f);
    // The texture takes 32 x 32 and leaves 32 x 32 beside it, where the billboard stands 10 wide
    // and 30 high from x = 32.
    ASSERT_TRUE(PackAtlasRects(items.Items(), page, false, 0, 1.0f, kNoLocks, false));
    EXPECT_TRUE(PlacedWithoutOverlap(items.Items(), page));
    EXPECT_FALSE(pTexture->IsRotated());
    EXPECT_EQ(pTexture->GetPlacedSize().x, -1.0f) << "a texture has no packed size written";
    EXPECT_TRUE(pBillboard->IsRotated());
    // The size stays 30 x 10 although the image covers 10 x 30 on the page, so a reader has to
    // apply the turn itself.
    EXPECT_EQ(pBillboard->GetPlacedSize().x, 30.0f);
    EXPECT_EQ(pBillboard->GetPlacedSize().y, 10.0f);
    EXPECT_EQ(pBillboard->GetPosition().x, 32.0f);
}

// Records put the short side first; with equal sides, here 10 to 87, the tie has to count as
// upright.
TEST(PackAtlasRectsTest, SquaresNeverTurn)
{
    PackTestItems items;
    for (int i = 0; i < 12; ++i)
        items.AddTexture(static_cast<uint16_t>(10 + 7 * i), static_cast<uint16_t>(10 + 7 * i));
    for (bool bSimilarSizes : {false, true})
    {
        ZelVector2 page(64.0f, 64.0f);
        ASSERT_TRUE(PackAtlasRects(items.Items(), page, true, 3, 1.0f, kNoLocks, bSimilarSizes));
        for (const CSettingsAtlasTexture* pItem : items.Items())
            EXPECT_FALSE(pItem->IsRotated());
    }
}
