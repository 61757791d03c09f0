#include "geometry/CCullOctree.h"
#include "geometry/CCullOctreeNode.h"
#include "geometry/CullItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace
{
CullItem Item(float x, float y, float z, float fRadius, float fSize, float fRatio, bool bKeep = false)
{
    CullItem item;
    item.m_fX = x;
    item.m_fY = y;
    item.m_fZ = z;
    item.m_fRadius = fRadius;
    item.m_fSize = fSize;
    item.m_fRatio = fRatio;
    item.m_bKeep = bKeep;
    return item;
}

// Calls f for every leaf with its depth.
void ForEachLeaf(const CCullOctreeNode* pNode, int nDepth, const std::function<void(const CCullOctreeNode*, int)>& f)
{
    if (!pNode->HasChildren())
    {
        f(pNode, nDepth);
        return;
    }
    for (int k = 0; k < 8; ++k)
        ForEachLeaf(pNode->GetChild(k), nDepth + 1, f);
}

std::vector<bool> Culled(const std::vector<CullItem>& vItems)
{
    std::vector<bool> v;
    for (const CullItem& item : vItems)
        v.push_back(item.m_bCulled);
    return v;
}

// Inserts every item at depth 0 and runs the test.
void Cull(std::vector<CullItem>& vItems, const ZelBox& box = ZelBox(-10, -10, -10, 10, 10, 10))
{
    CCullOctree tree(box);
    for (CullItem& item : vItems)
        tree.Insert(&item, 0);
    tree.CullCloseItems();
}
} // namespace

TEST(CCullOctree, PairRuleCases)
{
    struct Case
    {
        const char* m_pName;
        std::vector<CullItem> m_vItems;
        std::vector<bool> m_vExpected;
    };
    const std::vector<Case> cases = {
        // 1 > (1 + 3) x 0.5 is false: the second is culled, then skipped as the outer item.
        {"sizes 1 and 3, ratio 0.5", {Item(0, 0, 0, 1, 1, 0.5f), Item(0.5f, 0, 0, 1, 3, 0.5f)}, {false, true}},
        // 3 > 4 x 0.5: the outer (first) is culled; it still meets the rest of its loop.
        {"sizes 3 and 1, ratio 0.5", {Item(0, 0, 0, 1, 3, 0.5f), Item(0.5f, 0, 0, 1, 1, 0.5f)}, {true, false}},
        {"ratio 0 marks the outer item", {Item(0, 0, 0, 1, 1, 0), Item(0.5f, 0, 0, 1, 9, 0)}, {true, false}},
        {"keep protects the outer item; from the other side the partner is culled",
         {Item(0, 0, 0, 1, 1, 0, true), Item(0.5f, 0, 0, 1, 9, 0)},
         {false, true}},
        {"keep protects the inner item", {Item(0, 0, 0, 1, 1, 0.5f), Item(0.5f, 0, 0, 1, 3, 0.5f, true)}, {false, false}},
        {"too far on one axis for the first's radius", {Item(0, 0, 0, 1, 1, 0.5f), Item(0.5f, 0, 1.5f, 1, 3, 0.5f)},
         {false, false}},
        // The second reaches the first (radius 2) though the first does not reach it.
        {"reach is the outer item's radius", {Item(0, 0, 0, 1, 1, 0), Item(0, 1.5f, 0, 2, 1, 0)}, {false, true}},
        {"same position is skipped", {Item(1, 1, 1, 1, 1, 0), Item(1, 1, 1, 1, 1, 0)}, {false, false}},
        {"culled on entry takes no part",
         {[] {
              CullItem c = Item(0, 0, 0, 1, 1, 0);
              c.m_bCulled = true;
              return c;
          }(),
          Item(0.5f, 0, 0, 1, 1, 0)},
         {true, false}},
        // A culled outer item goes on meeting the rest: the first is culled
        // against the second, and still culls the third.
        {"outer item keeps going after being marked",
         {Item(0, 0, 0, 1, 1, 0.5f), Item(0.5f, 0, 0, 1, 0.5f, 0.5f), Item(0, 0.5f, 0, 1, 5, 0.5f)},
         {true, false, true}},
        {"radius 0 never takes part", {Item(0, 0, 0, 0, 1, 0), Item(0, 0, 0.1f, 0, 1, 0)}, {false, false}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_pName);
        std::vector<CullItem> vItems = k.m_vItems;
        Cull(vItems);
        EXPECT_EQ(Culled(vItems), k.m_vExpected);
    }
}

TEST(CCullOctree, ItemsOfRadiusZeroAreNeverStored)
{
    CCullOctree tree(ZelBox(-1, -1, -1, 1, 1, 1));
    CullItem zero = Item(0, 0, 0, 0, 1, 0);
    CullItem one = Item(0, 0, 0, 0.1f, 1, 0);
    tree.Insert(&zero, 0);
    tree.Insert(&one, 0);
    ASSERT_FALSE(tree.GetRoot()->HasChildren());
    ASSERT_EQ(tree.GetRoot()->GetItems().size(), 1u);
    EXPECT_EQ(tree.GetRoot()->GetItems()[0], &one);

    // Outside the box but within reach of it: taken; beyond reach: not.
    CullItem nearBy = Item(1.5f, 0, 0, 0.6f, 1, 0);
    CullItem farAway = Item(1.5f, 0, 0, 0.5f, 1, 0); // distance exactly 0.5: strict
    tree.Insert(&nearBy, 0);
    tree.Insert(&farAway, 0);
    EXPECT_EQ(tree.GetRoot()->GetItems().size(), 2u);
}

TEST(CCullOctree, CrowdedPointSplitsDownToDepthThree)
{
    std::vector<CullItem> vItems(501, Item(0.3f, 0.3f, 0.3f, 0.1f, 1, 0.5f));
    CCullOctree tree(ZelBox(-4, -4, -4, 4, 4, 4));
    for (CullItem& item : vItems)
        tree.Insert(&item, 0);
    EXPECT_TRUE(tree.GetRoot()->GetItems().empty());

    int nLeavesWithItems = 0;
    ForEachLeaf(tree.GetRoot(), 0, [&](const CCullOctreeNode* pLeaf, int nDepth) {
        if (pLeaf->GetItems().empty())
            return;
        ++nLeavesWithItems;
        EXPECT_EQ(nDepth, CCullOctree::kMaxDepth);
        EXPECT_EQ(pLeaf->GetItems().size(), 501u);
    });
    // The sphere around (0.3, 0.3, 0.3) touches the depth-3 cell [0,1]^3 only.
    EXPECT_EQ(nLeavesWithItems, 1);

    // All at one position: nothing is culled.
    tree.CullCloseItems();
    for (const CullItem& item : vItems)
        EXPECT_FALSE(item.m_bCulled);
}

TEST(CCullOctree, ItemsNearACellBorderEnterBothCells)
{
    // 501 items spread over the root force a split; the last one sits on the
    // x = 0 border with reach into both halves.
    std::vector<CullItem> vItems;
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-3.5f, 3.5f);
    for (int i = 0; i < 501; ++i)
        vItems.push_back(Item(u(rng), u(rng), u(rng), 0.01f, 1, 0.5f));
    vItems.push_back(Item(0.05f, 1, 1, 0.1f, 1, 0.5f));
    CCullOctree tree(ZelBox(-4, -4, -4, 4, 4, 4));
    for (CullItem& item : vItems)
        tree.Insert(&item, 0);
    ASSERT_TRUE(tree.GetRoot()->HasChildren());
    int nCells = 0;
    ForEachLeaf(tree.GetRoot(), 0, [&](const CCullOctreeNode* pLeaf, int) {
        for (const CullItem* p : pLeaf->GetItems())
            if (p == &vItems.back())
                ++nCells;
    });
    EXPECT_EQ(nCells, 2);
    // Child 3 covers lower x, upper y and z.
    EXPECT_EQ(tree.GetRoot()->GetChild(3)->GetBox(), ZelBox(-4, 0, 0, 0, 4, 4));
}

TEST(CCullOctree, OnePassLeavesNoCloseUnprotectedPair)
{
    // Items spread widely with small reach over a split tree: afterwards no
    // two remaining items within one's sphere would have the rule cull an
    // unprotected one, and a second pass changes nothing.
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> u(-9.0f, 9.0f);
    std::uniform_real_distribution<float> r01(0.0f, 1.0f);
    std::vector<CullItem> vItems;
    for (int i = 0; i < 3000; ++i)
        vItems.push_back(Item(u(rng), u(rng), u(rng), 0.6f, 0.5f + r01(rng), r01(rng), r01(rng) < 0.1f));
    CCullOctree tree(ZelBox(-10, -10, -10, 10, 10, 10));
    for (CullItem& item : vItems)
        tree.Insert(&item, 0);
    ASSERT_TRUE(tree.GetRoot()->HasChildren());
    tree.CullCloseItems();
    const std::vector<bool> vFirst = Culled(vItems);
    tree.CullCloseItems();
    EXPECT_EQ(Culled(vItems), vFirst);

    int nCulled = 0;
    for (const CullItem& a : vItems)
    {
        nCulled += a.m_bCulled ? 1 : 0;
        if (a.m_bKeep)
        {
            EXPECT_FALSE(a.m_bCulled);
        }
        if (a.m_bCulled)
            continue;
        for (const CullItem& b : vItems)
        {
            if (&a == &b || b.m_bCulled)
                continue;
            // Within a's sphere, a reaches the cell that holds b, so they met.
            const float dx = a.m_fX - b.m_fX, dy = a.m_fY - b.m_fY, dz = a.m_fZ - b.m_fZ;
            if (dx * dx + dy * dy + dz * dz >= a.m_fRadius * a.m_fRadius)
                continue;
            const bool bFirst = a.m_fSize > (a.m_fSize + b.m_fSize) * a.m_fRatio;
            EXPECT_TRUE(bFirst ? a.m_bKeep : b.m_bKeep) << "a close pair survived";
        }
    }
    EXPECT_GT(nCulled, 20);
}
