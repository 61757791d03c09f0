// The leaf's lightmap passes: one part per present level, gathered with the
// facing or non-facing unwrap mode, remapped, gathered back with one index
// entry per coordinate pair, and restored.

#include "LeafDrawnFixture.h"

#include "node/LightmapLayout.h"
#include "node/LightmapLayoutEntry.h"
#include "node/UnwrapSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The tests write unwrap modes straight into the settings that GetUnwrapSettings returns by
// reference, so the fixture copies them before each test and puts them back afterwards. Without
// that, the modes left by one test would decide the entry counts of the next.
class LeafLightmap : public LeafDrawnTest
{
protected:
    void SetUp() override
    {
        LeafDrawnTest::SetUp();
        m_saved = GetUnwrapSettings();
    }
    void TearDown() override { GetUnwrapSettings() = m_saved; }

    UnwrapSettings m_saved;
};

TEST_F(LeafLightmap, ALeafAbsentAtALevelAddsNothingThereButDoesElsewhere)
{
    CLeafNode* pLeaf = AddDrawnLeaf(false, 2, 2u);
    LightmapLayout atOne;
    pLeaf->GetLightmapPass().RemapTexCoordsForLightmap(1, 0, atOne);
    EXPECT_EQ(0u, atOne.GetCount());
    // Nothing was remapped at this level, so no backup may be taken for it either.
    EXPECT_FALSE(SkinOf(pLeaf, 1).HasTexCoordBackup());
    LightmapLayout atZero;
    pLeaf->GetLightmapPass().RemapTexCoordsForLightmap(0, 0, atZero);
    ASSERT_EQ(1u, atZero.GetCount());
    EXPECT_TRUE(SkinOf(pLeaf, 0).HasTexCoordBackup());
    EXPECT_EQ(&SkinOf(pLeaf, 0), atZero.GetEntry(0).m_pSkin);
    EXPECT_EQ(5u, atZero.GetEntry(0).m_uiSub) << "keyed by the material";
}

TEST_F(LeafLightmap, FacingAndOtherLeavesFollowTheirOwnUnwrapMode)
{
    struct Case
    {
        int nFacingMode;
        int nOtherMode;
        size_t nEntries;
    };
    // A card and a mesh leaf of one material: a shared mode gives them one
    // entry, mode 2 one each, mode 0 leaves a kind out.
    const Case cases[] = {{1, 1, 1}, {2, 2, 2}, {0, 2, 1}, {2, 0, 1}, {0, 0, 0}};
    CLeafNode* pCard = AddDrawnLeaf(true, 1);
    CLeafNode* pMesh = AddDrawnLeaf(false, 1);
    for (const Case& c : cases)
    {
        GetUnwrapSettings().m_nFacingLeafMode = c.nFacingMode;
        GetUnwrapSettings().m_nNonFacingLeafMode = c.nOtherMode;
        // A new layout for each case keeps the entries of earlier cases out of the count.
        LightmapLayout layout;
        // Run on the parent, whose pass reaches both leaves, so that the two kinds meet in one
        // layout and can share an entry.
        m_parent.GetLightmapPass().RemapTexCoordsForLightmap(0, 0, layout);
        EXPECT_EQ(c.nEntries, layout.GetCount()) << &c - cases;
        // Undo the remap, so that the next case starts from the original coordinates.
        m_parent.GetLightmapPass().RestoreTexCoords(0);
    }
    (void)pCard;
    (void)pMesh;
}

TEST_F(LeafLightmap, TheSelectedOnlyPassTakesSelectedLeavesAlone)
{
    CLeafNode* pLeaf = AddDrawnLeaf(false, 1);
    LightmapLayout layout;
    pLeaf->GetLightmapPass().RemapTexCoordsForLightmap(0, 1, layout);
    EXPECT_EQ(0u, layout.GetCount());
    pLeaf->SetSelected(true);
    // The layout is reused on purpose: the first call left it empty, so its one entry comes from
    // this call.
    pLeaf->GetLightmapPass().RemapTexCoordsForLightmap(0, 1, layout);
    EXPECT_EQ(1u, layout.GetCount());
}

TEST_F(LeafLightmap, GatheringAppendsTheUvsAndGrowsTheIndexTableToTheirCount)
{
    CLeafNode* pLeaf = AddDrawnLeaf(false, 2);
    LightmapLayout layout;
    pLeaf->GetLightmapPass().RemapTexCoordsForLightmap(0, 0, layout);
    pLeaf->GetLightmapPass().RemapTexCoordsForLightmap(1, 0, layout);
    // Two pairs of an earlier part without table entries.
    std::vector<float> coordinates = {0.5f, 0.5f, 0.25f, 0.25f};
    std::vector<uint32_t> table;
    // The table is first filled up to the two earlier pairs and then gets one entry for each of
    // the leaf's three indices, 2 + 3 = 5. The coordinates grow by three pairs of floats, 4 + 6 =
    // 10.
    pLeaf->GetLightmapPass().GatherUnwrappedUvs(0, 0, layout, coordinates, table, 0, true);
    EXPECT_EQ(4u + 6u, coordinates.size()) << "three indices";
    EXPECT_EQ(5u, table.size());
    EXPECT_EQ(2u, table.back()) << "the leaf's first coordinate pair";
    // Level 1 of a single-level gathering is remapped but not gathered.
    pLeaf->GetLightmapPass().GatherUnwrappedUvs(1, 0, layout, coordinates, table, 0, true);
    EXPECT_EQ(10u, coordinates.size());
    EXPECT_EQ(5u, table.size());
    // With the last argument false, level 1 is gathered too: 10 + 6 = 16 floats and 5 + 3 = 8
    // entries.
    pLeaf->GetLightmapPass().GatherUnwrappedUvs(1, 0, layout, coordinates, table, 0, false);
    EXPECT_EQ(16u, coordinates.size());
    EXPECT_EQ(8u, table.size());
}

TEST_F(LeafLightmap, RestoringBringsBackTheTextureCoordinates)
{
    CLeafNode* pLeaf = AddDrawnLeaf(false, 1);
    NodeSkin& skin = SkinOf(pLeaf, 0);
    skin.GetVertices()[1].m_afTexCoord[0] = 0.75f;
    LightmapLayout layout;
    pLeaf->GetLightmapPass().RemapTexCoordsForLightmap(0, 0, layout);
    // Overwritten after the remap, so that 0.75 can only return from the backup the remap took.
    skin.GetVertices()[1].m_afTexCoord[0] = 0.0f;
    pLeaf->GetLightmapPass().RestoreTexCoords(0);
    EXPECT_EQ(0.75f, skin.GetVertices()[1].m_afTexCoord[0]);
}
} // namespace
