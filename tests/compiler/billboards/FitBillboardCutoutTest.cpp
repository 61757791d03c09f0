/*
 * Checks that a cutout's polygon follows the chosen type and count, first through the direct fit
 * on a silhouette and then through a tree that holds its own cutout and settings. Both tests build
 * on one silhouette of 32 full columns. In the tree test the silhouette goes in before the
 * settings change, and the fit then clears the out-of-date mark.
 */
#include "ZelProperty.h"
#include "billboards/FitBillboardCutout.h"
#include "settings/CSettingsTree.h"
#include "settings/SBillboardCutout.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A 64 x 64 silhouette of the middle columns 16 to 47.
SBillboardCutout MiddleColumns()
{
    SBillboardCutout cutout;
    // Sizes the mask before the loop writes to it by index.
    cutout.ResetMask(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 16; x <= 47; ++x)
            cutout.m_vMask[static_cast<size_t>(x + 64 * y)] = true;
    return cutout;
}
} // namespace

TEST(FitBillboardCutout, ThePolygonFollowsTheTypeOverTheSilhouette)
{
    const SBillboardCutout silhouette = MiddleColumns();
    const SCutoutPolygon slices = FitCutoutPolygon(silhouette, CSettingsTree::CUTOUT_TYPE_SLICES, 2);
    EXPECT_EQ(slices.m_vVertices.size(), 4u);
    EXPECT_EQ(slices.m_vIndices, (std::vector<uint32_t>{0, 2, 3, 0, 3, 1}));

    // The count means points here, while for slices it means slices with two points each: 8 gives
    // 8 points, and 2 slices gave 4.
    const SCutoutPolygon adaptive = FitCutoutPolygon(silhouette, CSettingsTree::CUTOUT_TYPE_ADAPTIVE, 8);
    EXPECT_EQ(adaptive.m_vVertices.size(), 8u);
    EXPECT_LE(adaptive.m_vIndices.size(), 18u);
    EXPECT_FALSE(adaptive.m_vIndices.empty());

    const SCutoutPolygon none = FitCutoutPolygon(silhouette, CSettingsTree::CUTOUT_TYPE_NONE, 8);
    EXPECT_TRUE(none.m_vVertices.empty());
    EXPECT_TRUE(none.m_vIndices.empty());

    SBillboardCutout empty;
    empty.ResetMask(64, 64);
    const SCutoutPolygon nothing = FitCutoutPolygon(empty, CSettingsTree::CUTOUT_TYPE_SLICES, 3);
    EXPECT_TRUE(nothing.m_vVertices.empty()) << "an empty silhouette gives nothing";
}

// The tree's edit marks its cutout; the fit takes the tree's type and count,
// keeps the silhouette for later changes and leaves the cutout up to date.
TEST(FitBillboardCutout, TheTreesCutoutIsFittedWithItsOwnSettings)
{
    CSettingsTree tree;
    tree.UpdateProperties();
    tree.GetCutout() = MiddleColumns();
    tree.GetPropertyByNumber(CSettingsTree::CUTOUT_TYPE)->SetInt(CSettingsTree::CUTOUT_TYPE_ADAPTIVE);
    tree.GetPropertyByNumber(CSettingsTree::CUTOUT_SLICE_COUNT)->SetInt(8);
    ASSERT_TRUE(tree.IsCutoutOutOfDate());
    FitTreeCutout(tree);
    EXPECT_FALSE(tree.IsCutoutOutOfDate());
    // Kept as a reference, so the checks after the second fit read the new contents.
    const SBillboardCutout& cutout = tree.GetCutout();
    EXPECT_EQ(cutout.m_vVertices.size(), 8u);
    EXPECT_EQ(cutout.m_vIndices, FitCutoutPolygon(MiddleColumns(), CSettingsTree::CUTOUT_TYPE_ADAPTIVE, 8).m_vIndices);

    // Type none must clear the polygon fitted just before, not keep it.
    tree.GetPropertyByNumber(CSettingsTree::CUTOUT_TYPE)->SetInt(CSettingsTree::CUTOUT_TYPE_NONE);
    FitTreeCutout(tree);
    EXPECT_TRUE(cutout.m_vVertices.empty());
    EXPECT_TRUE(cutout.m_vIndices.empty());
    EXPECT_EQ(cutout.m_vMask.size(), 64u * 64u) << "the silhouette stays for later changes";
}
