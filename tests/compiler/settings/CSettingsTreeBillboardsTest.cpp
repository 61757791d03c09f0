/*
 * Checks how a tree's billboard images are created, kept and dropped when its settings or its
 * model record change, and when its cutout counts as out of date. The fixture fills the tree's
 * record by hand instead of loading a model, then the tests change a property or a record field
 * and call UpdateTreeBillboardImages. Its return value tells whether an image was made or the tree
 * was marked dirty; merely dropping images gives false. A held-object witness and the recording
 * host show that dropped images are deleted and their textures given up.
 */
#include "RecordingSysApp.h"
#include "../app/RecordingCompilerHost.h"

#include "ZelBase.h"
#include "ZelProperty.h"
#include "billboards/UpdateTreeBillboardImages.h"
#include "settings/CSettingsAtlas.h"
#include "settings/CSettingsAtlasTexture.h"
#include "settings/CSettingsTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

namespace
{
// Records which held objects were told they are deleted.
class DeletionWitness : public ZelBase
{
public:
    // Keeps the address for later comparison and does not look into the object, which is being
    // deleted at this point.
    void OnHeldObjectDeleted(ZelBase* pObject) override { m_told.insert(pObject); }
    std::set<ZelBase*> m_told;
};

class TreeBillboardsTest : public ::testing::Test
{
protected:
    TreeBillboardsTest()
    {
        // The images take their atlas from the tree, so the tree needs one before the first image
        // is made.
        m_tree.SetOwningAtlas(&m_atlas);
        // The new tree's first update (its model load finds no file) runs
        // before the record is filled by hand.
        m_tree.UpdateProperties();
        // A loaded tree: LODs on, the last LOD with geometry, radius 2 and
        // height 10, billboards from distance 100.
        SCompilerTreeRecord& record = m_tree.GetRecord();
        record.m_bLodEnabled = true;
        record.m_fBillboardStart = 100.0f;
        record.m_vLods.resize(2);
        SCompilerLod& last = record.m_vLods.back();
        last.m_bHasGeometry = true;
        // The radius gives the width and the z bounds give the height. Divided by the start
        // distance of 100 the image size is 2 * 2 / 100 = 0.04 by 10 / 100 = 0.1, the numbers the
        // tests expect.
        last.m_fRadius = 2.0f;
        last.m_vBoundsMin = ZelVector3(-2.0f, -2.0f, 0.0f);
        last.m_vBoundsMax = ZelVector3(2.0f, 2.0f, 10.0f);
        (void)Property(CSettingsTree::FILENAME)->GetString();
    }

    ZelProperty* Property(CSettingsTree::EProperty eNumber) const { return m_tree.GetPropertyByNumber(eNumber); }

    // Gives the tree a silhouette and a cutout to see them emptied.
    void GiveCutout()
    {
        // ResetMask comes first, since it makes the mask the size that index 5 needs. The single
        // triangle leaves no list of the cutout empty, so ExpectNoBillboards can tell emptied
        // lists from ones never filled.
        SBillboardCutout& cutout = m_tree.GetCutout();
        cutout.ResetMask(4, 4);
        cutout.m_vMask[5] = true;
        cutout.m_vVertices = {{0, 0}, {1, 0}, {1, 1}};
        cutout.m_vIndices = {0, 1, 2};
    }

    void ExpectNoBillboards()
    {
        EXPECT_TRUE(m_tree.GetBillboardImages().empty());
        EXPECT_EQ(m_tree.GetHorizontalBillboardImage(), nullptr);
        const SBillboardCutout& cutout = m_tree.GetCutout();
        EXPECT_TRUE(cutout.m_vMask.empty());
        EXPECT_EQ(cutout.m_nWidth, 0);
        EXPECT_EQ(cutout.m_nHeight, 0);
        EXPECT_TRUE(cutout.m_vVertices.empty());
        EXPECT_TRUE(cutout.m_vIndices.empty());
        // The mark is cleared as well: having no billboards is a finished state, not one waiting
        // for another update.
        EXPECT_FALSE(m_tree.AreBillboardsDirty());
    }

    // The recording hosts come first and the tree last, so the hosts are there while atlas and
    // tree are built and destroyed, and the atlas the tree points to outlives it.
    RecordingSysApp m_app;
    RecordingCompilerHost m_host;
    CSettingsAtlas m_atlas;
    CSettingsTree m_tree;
};
} // namespace

TEST_F(TreeBillboardsTest, EightViewsGetImagesOfTheRequestedSize)
{
    EXPECT_TRUE(UpdateTreeBillboardImages(m_tree)) << "images were created";
    const std::vector<CSettingsAtlasTexture*>& images = m_tree.GetBillboardImages();
    ASSERT_EQ(images.size(), 8u);
    for (CSettingsAtlasTexture* pImage : images)
    {
        ASSERT_NE(pImage, nullptr);
        EXPECT_EQ(pImage->GetTree(), &m_tree);
        EXPECT_EQ(pImage->GetAtlas(), &m_atlas);
        EXPECT_TRUE(pImage->IsBillboard());
        EXPECT_FALSE(pImage->IsHorizontal());
        EXPECT_FLOAT_EQ(pImage->GetBaseSize().x, 4.0f / 100.0f);
        EXPECT_FLOAT_EQ(pImage->GetBaseSize().y, 10.0f / 100.0f);
    }
    EXPECT_EQ(m_tree.GetHorizontalBillboardImage(), nullptr);
    // With nothing changed the second call reports false. Setting the mark by hand below gives
    // true without a new image, and the call clears the mark.
    EXPECT_FALSE(UpdateTreeBillboardImages(m_tree)) << "nothing new, nothing out of date";
    m_tree.SetBillboardsDirty(true);
    EXPECT_TRUE(UpdateTreeBillboardImages(m_tree));
    EXPECT_FALSE(m_tree.AreBillboardsDirty());
}

TEST_F(TreeBillboardsTest, FewerViewsDropTheLastImagesAndKeepTheFirstWithTheirTextures)
{
    UpdateTreeBillboardImages(m_tree);
    // A copy, since the list inside the tree shrinks with the update and the old addresses are
    // needed afterwards.
    const std::vector<CSettingsAtlasTexture*> before = m_tree.GetBillboardImages();
    ASSERT_EQ(before.size(), 8u);
    DeletionWitness witness;
    for (size_t i = 0; i < before.size(); ++i)
    {
        // Image i gets texture 100 + i on layer 0 and 200 + i on layer 1, so each texture ID found
        // later names its image and layer.
        before[i]->SetBillboardLayerTexture(0, static_cast<uint32_t>(100 + i));
        before[i]->SetBillboardLayerTexture(1, static_cast<uint32_t>(200 + i));
        witness.Hold(before[i]);
    }

    Property(CSettingsTree::BILLBOARD_NUMBER)->SetInt(4);
    (void)Property(CSettingsTree::FILENAME)->GetString();
    // Cleared so that the return value speaks for the images alone. Going from eight views to four
    // creates nothing and gives false.
    m_tree.SetBillboardsDirty(false);
    EXPECT_FALSE(UpdateTreeBillboardImages(m_tree)) << "no image made and the tree was not out of date";

    const std::vector<CSettingsAtlasTexture*>& after = m_tree.GetBillboardImages();
    ASSERT_EQ(after.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        // The same objects, not equal new ones, because new images would have lost their textures.
        EXPECT_EQ(after[i], before[i]);
        EXPECT_EQ(after[i]->GetBillboardLayerTexture(0), 100 + i);
        EXPECT_EQ(after[i]->GetBillboardLayerTexture(1), 200 + i);
    }
    // The dropped images were told ZelBase::Delete and gave their textures up.
    EXPECT_EQ(witness.m_told.size(), 4u);
    // The last four addresses belong to deleted images by now. They may be compared but not used.
    for (size_t i = 4; i < 8; ++i)
        EXPECT_EQ(witness.m_told.count(before[i]), 1u) << i;
    // Sorted because the order in which textures are queued does not matter. Expected are both
    // layers of images 4 to 7.
    std::vector<uint32_t> queued = m_host.m_vQueuedDeletions;
    std::sort(queued.begin(), queued.end());
    EXPECT_EQ(queued, (std::vector<uint32_t>{104, 105, 106, 107, 204, 205, 206, 207}));
    // Only the kept images are still held; the deleted ones must not be touched here.
    for (CSettingsAtlasTexture* pImage : after)
        witness.Release(pImage);
}

TEST_F(TreeBillboardsTest, NoVerticalViewsWithTheHorizontalOneGiveOneSquareImage)
{
    Property(CSettingsTree::BILLBOARD_NUMBER)->SetInt(0);
    Property(CSettingsTree::HORIZONTAL_INCLUDE)->SetBool(true);
    EXPECT_TRUE(UpdateTreeBillboardImages(m_tree));
    EXPECT_TRUE(m_tree.GetBillboardImages().empty());
    CSettingsAtlasTexture* pHorizontal = m_tree.GetHorizontalBillboardImage();
    ASSERT_NE(pHorizontal, nullptr);
    EXPECT_TRUE(pHorizontal->IsHorizontal());
    EXPECT_TRUE(pHorizontal->IsBillboard());
    EXPECT_EQ(pHorizontal->GetTree(), &m_tree);
    EXPECT_EQ(pHorizontal->GetAtlas(), &m_atlas);
    // Seen from above both sides are the diameter: 2 * 2 / 100 = 0.04. The height of 10 plays no
    // part.
    EXPECT_FLOAT_EQ(pHorizontal->GetBaseSize().x, 4.0f / 100.0f);
    EXPECT_FLOAT_EQ(pHorizontal->GetBaseSize().y, 4.0f / 100.0f);

    DeletionWitness witness;
    witness.Hold(pHorizontal);
    Property(CSettingsTree::HORIZONTAL_INCLUDE)->SetBool(false);
    UpdateTreeBillboardImages(m_tree);
    EXPECT_EQ(m_tree.GetHorizontalBillboardImage(), nullptr);
    EXPECT_EQ(witness.m_told.count(pHorizontal), 1u);
}

TEST_F(TreeBillboardsTest, GrassHasNoBillboardsAndNoCutout)
{
    // Images and a cutout have to exist before the switch to grass, otherwise the check for empty
    // lists would pass without any work done.
    UpdateTreeBillboardImages(m_tree);
    GiveCutout();
    Property(CSettingsTree::USED_AS_GRASS)->SetBool(true);
    EXPECT_FALSE(UpdateTreeBillboardImages(m_tree));
    ExpectNoBillboards();
}

TEST_F(TreeBillboardsTest, TreesWithoutLodsOrGeometryHaveNoBillboards)
{
    m_tree.GetRecord().m_vLods.back().m_bHasGeometry = false;
    GiveCutout();
    m_tree.SetBillboardsDirty(true);
    EXPECT_FALSE(UpdateTreeBillboardImages(m_tree));
    ExpectNoBillboards();

    // Geometry is back before the LODs are switched off, so the second half tests the LOD switch
    // on its own.
    m_tree.GetRecord().m_vLods.back().m_bHasGeometry = true;
    m_tree.GetRecord().m_bLodEnabled = false;
    EXPECT_FALSE(UpdateTreeBillboardImages(m_tree));
    ExpectNoBillboards();
}

// A model without a far LOD gives the billboard distance -1: no billboards
// and one warning, never negative or infinite sizes.
TEST_F(TreeBillboardsTest, UnusableBillboardDistanceGivesNoBillboardsAndAWarning)
{
    // The distance divides the image size, so zero would give infinite sizes and a negative one
    // negative sizes. NaN is a case of its own, since a test for "not above zero" written as a
    // plain comparison lets it pass.
    for (float fStart : {-1.0f, 0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    {
        m_app.ClearRecords();
        // A usable distance brings the eight images back, so each bad value has something to
        // remove. It also separates the rounds: each of them expects a warning of its own.
        m_tree.GetRecord().m_fBillboardStart = 100.0f;
        UpdateTreeBillboardImages(m_tree);
        ASSERT_EQ(m_tree.GetBillboardImages().size(), 8u);
        GiveCutout();
        m_tree.GetRecord().m_fBillboardStart = fStart;
        EXPECT_FALSE(UpdateTreeBillboardImages(m_tree)) << fStart;
        ExpectNoBillboards();
        // A second update with the same bad distance, which must not repeat the warning.
        UpdateTreeBillboardImages(m_tree);
        EXPECT_EQ(m_app.CountConsole("<warning>"), 1u) << "warned once, " << fStart;
        EXPECT_EQ(m_app.CountConsole("no usable billboard distance"), 1u);
    }
}

TEST_F(TreeBillboardsTest, ACutoutTypeOrCountChangeMarksTheCutoutOutOfDateAtTheNextRead)
{
    EXPECT_TRUE(m_tree.IsCutoutOutOfDate()) << "a new tree has fitted nothing yet";
    m_tree.SetCutoutOutOfDate(false);
    // The edits run on one tree, so each value has to differ from the one in place at that moment.
    // The last row works because the first one left the type adaptive.
    const struct
    {
        CSettingsTree::EProperty m_eProperty;
        int m_nValue;
    } aEdits[] = {
        {CSettingsTree::CUTOUT_TYPE, CSettingsTree::CUTOUT_TYPE_ADAPTIVE},
        {CSettingsTree::CUTOUT_SLICE_COUNT, 6},
        {CSettingsTree::CUTOUT_TYPE, CSettingsTree::CUTOUT_TYPE_NONE},
    };
    for (const auto& edit : aEdits)
    {
        SCOPED_TRACE(edit.m_eProperty);
        // Adds one to the current number, so this is a real change in each round, and shows that
        // not just any edit marks the cutout.
        Property(CSettingsTree::BILLBOARD_NUMBER)->SetInt(Property(CSettingsTree::BILLBOARD_NUMBER)->GetInt() + 1);
        EXPECT_FALSE(m_tree.IsCutoutOutOfDate()) << "another billboard property";
        Property(edit.m_eProperty)->SetInt(edit.m_nValue);
        // No property is read between the edit and this call, so the query itself has to take the
        // waiting edit into account.
        EXPECT_TRUE(m_tree.IsCutoutOutOfDate()) << "the edit counts before any other read";
        m_tree.SetCutoutOutOfDate(false);
    }
}
