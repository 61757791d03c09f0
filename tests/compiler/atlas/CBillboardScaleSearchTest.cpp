#include "AtlasPackTestItems.h"

#include "ZelProperty.h"
#include "atlas/CBillboardScaleSearch.h"
#include "settings/CSettingsTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using Search = CBillboardScaleSearch;

// Trees and their billboard images (the images are not handed to the trees).
class BillboardPage
{
public:
    CSettingsTree* AddTree()
    {
        m_vTrees.push_back(std::make_unique<CSettingsTree>());
        return m_vTrees.back().get();
    }

    CSettingsAtlasTexture* AddImage(CSettingsTree* pTree, float fWidth, float fHeight)
    {
        CSettingsAtlasTexture* pImage = m_items.AddBillboard(fWidth, fHeight);
        pImage->SetTree(pTree);
        return pImage;
    }

    const std::vector<CSettingsAtlasTexture*>& Images() const { return m_items.Items(); }
    PackTestItems& Items() { return m_items; }

private:
    std::vector<std::unique_ptr<CSettingsTree>> m_vTrees;
    PackTestItems m_items;
};

} // namespace

TEST(BillboardScaleSearchTest, APassLocksAFifthOfTheAtlasTreesAndAtLeastOne)
{
    const size_t kQuotas[][2] = {{0, 1}, {3, 1}, {4, 1}, {5, 1}, {9, 1}, {10, 2}, {12, 2}, {25, 5}};
    for (const auto& quota : kQuotas)
        EXPECT_EQ(Search::ExtraSpaceQuota(quota[0]), quota[1]) << quota[0] << " trees";
}

TEST(BillboardScaleSearchTest, LockingTakesTheTreesOfTheLastLargeEnoughImages)
{
    for (size_t nTrees : {12u, 3u})
    {
        SCOPED_TRACE(nTrees);
        BillboardPage page;
        std::vector<CSettingsTree*> trees;
        for (size_t i = 0; i < nTrees; ++i)
        {
            trees.push_back(page.AddTree());
            // Two images per tree: the tree counts once.
            for (int k = 0; k < 2; ++k)
                page.AddImage(trees.back(), 4, 4)->SetPlacedSize(ZelVector2(10.0f, 6.0f));
        }
        // The last tree's images are no larger than the largest base side.
        for (size_t k = 1; k <= 2; ++k)
            page.Images()[page.Images().size() - k]->SetPlacedSize(ZelVector2(2.0f, 2.0f));

        CSettingsAtlasTexture::TreeSet locked;
        const size_t nQuota = Search::ExtraSpaceQuota(nTrees);
        EXPECT_EQ(Search::LockTrees(page.Images(), 2.0f, nQuota, locked), nQuota);
        CSettingsAtlasTexture::TreeSet expected(trees.end() - 1 - static_cast<std::ptrdiff_t>(nQuota),
                                                trees.end() - 1);
        EXPECT_EQ(locked, expected);
        // The next pass goes on before them.
        EXPECT_EQ(Search::LockTrees(page.Images(), 2.0f, nQuota, locked), std::min(nQuota, nTrees - 1 - nQuota));
        EXPECT_EQ(locked.count(trees.back()), 0u);
    }
}

TEST(BillboardScaleSearchTest, TheSearchKeepsTheLargestScaleThatFitsWithItsPlacements)
{
    // One 4 x 4 image on a 64 x 64 page fits while round(4 F) <= 64.
    BillboardPage page;
    CSettingsAtlasTexture* pImage = page.AddImage(page.AddTree(), 4, 4);
    Search search(page.Images(), ZelVector2(64.0f, 64.0f), 0, true, page.Images(), 0.1f, 1);
    ASSERT_TRUE(search.Run(false));
    EXPECT_LT(search.GetScale(), 16.125f);
    EXPECT_GT(search.GetScale(), 16.125f - 0.02f);
    EXPECT_EQ(pImage->GetPlacedSize().x, 64.0f);
    EXPECT_EQ(pImage->GetPlacedSize().y, 64.0f);
    EXPECT_TRUE(search.GetLockedTrees().empty());

    // Two images side by side (or stacked) reach half the page each:
    // round(4 F) <= 32.
    BillboardPage two;
    two.AddImage(two.AddTree(), 4, 4);
    two.AddImage(two.AddTree(), 4, 4);
    Search halves(two.Images(), ZelVector2(64.0f, 64.0f), 0, false, two.Images(), 0.1f, 2);
    ASSERT_TRUE(halves.Run(false));
    EXPECT_LT(halves.GetScale(), 8.125f);
    EXPECT_GT(halves.GetScale(), 8.125f - 0.02f);
    EXPECT_TRUE(PlacedWithoutOverlap(two.Images(), ZelVector2(64.0f, 64.0f)));
}

TEST(BillboardScaleSearchTest, BillboardsThatDoNotFitAtScaleOneKeepTheirPlacements)
{
    BillboardPage page;
    CSettingsAtlasTexture* pImage = page.AddImage(page.AddTree(), 4, 4);
    pImage->GetPropertyByNumber(CSettingsAtlasTexture::OUTER_MARGIN)->SetInt(40);
    page.Items().MarkUnplaced();
    Search search(page.Images(), ZelVector2(64.0f, 64.0f), 0, true, page.Images(), 0.1f, 1);
    EXPECT_FALSE(search.Run(true));
    EXPECT_EQ(search.GetScale(), 1.0f);
    EXPECT_EQ(pImage->GetPosition().x, -1.0f);
    EXPECT_EQ(pImage->GetPlacedSize().x, -1.0f);
}

TEST(BillboardScaleSearchTest, ExtraSpaceLocksEveryTreeAtLastAndNeverShrinksTheScale)
{
    // Three trees of different shapes: with a quota of one, three passes.
    const ZelVector2 kPage(128.0f, 64.0f);
    float afScales[2] = {0.0f, 0.0f};
    for (bool bExtra : {false, true})
    {
        BillboardPage page;
        page.AddImage(page.AddTree(), 4, 4);
        CSettingsTree* pTall = page.AddTree();
        page.AddImage(pTall, 1, 4);
        page.AddImage(pTall, 1, 4);
        page.AddImage(page.AddTree(), 4, 1);
        Search search(page.Images(), kPage, 3, false, page.Images(), 0.1f, 3);
        ASSERT_TRUE(search.Run(bExtra));
        afScales[bExtra ? 1 : 0] = search.GetScale();
        EXPECT_EQ(search.GetLockedTrees().size(), bExtra ? 3u : 0u);
        EXPECT_TRUE(PlacedWithoutOverlap(page.Images(), kPage));
    }
    EXPECT_GE(afScales[1], afScales[0]);
}

// A locked tree's images ask for their packed size plus the margins once
// more, so the next pass may find no room even at the scale that fitted:
// the placements of the last pass that fitted stay, and that is no failure.
TEST(BillboardScaleSearchTest, ALaterPassWithoutRoomKeepsTheLastPlacementsThatFitted)
{
    const ZelVector2 kPage(64.0f, 32.0f);
    BillboardPage page;
    for (int i = 0; i < 2; ++i)
        page.AddImage(page.AddTree(), 4, 4)->GetPropertyByNumber(CSettingsAtlasTexture::OUTER_MARGIN)->SetInt(3);
    Search search(page.Images(), kPage, 0, false, page.Images(), 0.1f, 2);
    EXPECT_TRUE(search.Run(true));
    EXPECT_EQ(search.GetLockedTrees().size(), 2u);
    EXPECT_TRUE(PlacedWithoutOverlap(page.Images(), kPage));
    for (const CSettingsAtlasTexture* pImage : page.Images())
        EXPECT_EQ(pImage->GetPlacedSize().y, 32.0f) << "filled the page's height in the first pass";
}
