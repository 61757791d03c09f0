#include "LeafTestFixture.h"

#include "node/NodeEditRecord.h"
#include "wind/CFan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Leaf = CLeafNode;

// IsPropertyEnabled stays true for all four properties in both states; only IsEnabled flips. Weld
// on leaves just the surface adhesion editable, weld off just the two distances and the exponent.
// Running true before false also covers the switch back.
TEST_F(LeafTest, WeldSwitchesTheDistancesAgainstTheSurfaceAdhesion)
{
    for (bool bWeld : {true, false})
    {
        SCOPED_TRACE(bWeld ? "welded" : "not welded");
        Property(Leaf::kWeld)->SetBool(bWeld);
        for (int nIndex : {Leaf::kMinDistance, Leaf::kMaxDistance, Leaf::kExponent, Leaf::kSurfaceAdhesion})
            EXPECT_TRUE(m_pGenerator->IsPropertyEnabled(Property(nIndex))) << nIndex;
        EXPECT_EQ(!bWeld, Property(Leaf::kMinDistance)->IsEnabled());
        EXPECT_EQ(!bWeld, Property(Leaf::kMaxDistance)->IsEnabled());
        EXPECT_EQ(!bWeld, Property(Leaf::kExponent)->IsEnabled());
        EXPECT_EQ(bWeld, Property(Leaf::kSurfaceAdhesion)->IsEnabled());
    }
}

// Of the four combinations only one locks the size: actual size on with the scalar not ignored.
// The lock is again on IsEnabled, while IsPropertyEnabled holds throughout.
TEST_F(LeafTest, SizeIsEditableUnlessTheActualSizeIsUsedWithTheScalar)
{
    struct Case
    {
        bool bUseActual;
        bool bIgnoreScalar;
        bool bEditable;
    };
    // The rows run on the same generator, so each one sets both switches and depends on nothing
    // left by the row before.
    for (const Case& c : {Case{false, false, true}, Case{false, true, true}, Case{true, false, false},
                          Case{true, true, true}})
    {
        Property(Leaf::kUseActualSize)->SetBool(c.bUseActual);
        Property(Leaf::kIgnoreSizeScalar)->SetBool(c.bIgnoreScalar);
        EXPECT_TRUE(m_pGenerator->IsPropertyEnabled(Property(Leaf::kLeavesSize)));
        EXPECT_EQ(c.bEditable, Property(Leaf::kLeavesSize)->IsEnabled()) << c.bUseActual << c.bIgnoreScalar;
    }
}

// Orientation 0 opens hang and alignment, 1 opens the sensitivities, and 2 opens neither group.
// The lighting style picks between the global reference (0) and the global anchor (1).
TEST_F(LeafTest, GeneratorRulesFollowOrientationAndLightingStyle)
{
    const std::vector<int> orientationBound = {Leaf::kMeshesHang, Leaf::kMeshesAlignment};
    const std::vector<int> sensitivities = {Leaf::kSensitivityParent, Leaf::kSensitivitySky, Leaf::kSensitivityAngle,
                                            Leaf::kSensitivityParentAmount};
    for (int nOrientation : {0, 1, 2})
    {
        SCOPED_TRACE(nOrientation);
        Property(Leaf::kOrientation)->SetInt(nOrientation);
        for (int nIndex : orientationBound)
            EXPECT_EQ(nOrientation == 0, m_pGenerator->IsPropertyEnabled(Property(nIndex))) << nIndex;
        for (int nIndex : sensitivities)
            EXPECT_EQ(nOrientation == 1, m_pGenerator->IsPropertyEnabled(Property(nIndex))) << nIndex;
    }
    for (int nStyle : {0, 1})
    {
        Property(Leaf::kGlobalStyle)->SetInt(nStyle);
        EXPECT_EQ(nStyle == 0, m_pGenerator->IsPropertyEnabled(Property(Leaf::kGlobalReference)));
        EXPECT_EQ(nStyle == 1, m_pGenerator->IsPropertyEnabled(Property(Leaf::kGlobalAnchor)));
    }
    // These are off on the generator with orientation left at 2 and style at 1. The bare numbers
    // are template indices: 6 to 9 are the "Cards:Leaf card offset" rows and 63 is "Season:Start
    // distance".
    for (int nIndex : std::vector<int>{Leaf::kDistance, Leaf::kIgnoreSpread, 6, 7, 8, 9, Leaf::kFaceCamera,
                                       Leaf::kGrowthStartRotation, Leaf::kKeepOverride, Leaf::kGrowthSyncWith, 63})
        EXPECT_FALSE(m_pGenerator->IsPropertyEnabled(Property(nIndex))) << Property(nIndex)->GetName();
    EXPECT_TRUE(m_pGenerator->IsPropertyEnabled(Property(Leaf::kWeld)));
    EXPECT_TRUE(m_pGenerator->IsPropertyEnabled(Property(Leaf::kLightmapScale)));
}

// A node may refuse what its generator allows: the distances and the exponent are enabled on the
// generator in the weld test but disabled as node edits here.
TEST_F(LeafTest, NodeEditsOfGeneratorOnlyPropertiesAreDisabled)
{
    CLeafNode* pLeaf = AddLeaf();
    PrepareEdits(pLeaf);
    for (int nIndex : std::vector<int>{Leaf::kMaxDistance, Leaf::kMinDistance, Leaf::kExponent, 6, 7, 8, 9,
                                       Leaf::kFaceCamera, Leaf::kGrowthStartRotation, Leaf::kEditLeafCollision,
                                       Leaf::kGrowthSpeedScale, Leaf::kGrowthSyncWith, 63, 68})
        EXPECT_FALSE(pLeaf->IsPropertyEnabled(Edit(pLeaf, nIndex))) << Edit(pLeaf, nIndex)->GetName();
    // The children count and the position are not template properties but separate members of the
    // node edits, so they are checked by name: the count is closed, the position open.
    EXPECT_FALSE(pLeaf->IsPropertyEnabled(pLeaf->Edits().GetNodeEdits()->m_pChildrenCount));
    for (int nIndex : {Leaf::kLeavesSize, Leaf::kWeld, Leaf::kEditGlobalWind, Leaf::kLightmapScale})
        EXPECT_TRUE(pLeaf->IsPropertyEnabled(Edit(pLeaf, nIndex))) << Edit(pLeaf, nIndex)->GetName();
    EXPECT_TRUE(pLeaf->IsPropertyEnabled(pLeaf->Edits().GetNodeEdits()->m_pPosition));
}

TEST_F(LeafTest, NodeEditRulesFollowTheNodesOrientation)
{
    CLeafNode* pLeaf = AddLeaf();
    PrepareEdits(pLeaf);
    // Option edits: 0 keeps the generated value, n picks option n - 1.
    for (int nOrientation : {0, 1, 2})
    {
        SCOPED_TRACE(nOrientation);
        // The loop value is the option, so the edit gets one more: for option 1 the edit is set to
        // 2, and the sky sensitivity opens.
        Edit(pLeaf, Leaf::kOrientation)->SetInt(nOrientation + 1);
        EXPECT_EQ(nOrientation == 0, pLeaf->IsPropertyEnabled(Edit(pLeaf, Leaf::kMeshesHang)));
        EXPECT_EQ(nOrientation == 0, pLeaf->IsPropertyEnabled(Edit(pLeaf, Leaf::kMeshesAlignment)));
        EXPECT_EQ(nOrientation == 1, pLeaf->IsPropertyEnabled(Edit(pLeaf, Leaf::kSensitivitySky)));
    }
    // By the same shift 2 picks style option 1, which closes the reference and opens the anchor.
    Edit(pLeaf, Leaf::kGlobalStyle)->SetInt(2);
    EXPECT_FALSE(pLeaf->IsPropertyEnabled(Edit(pLeaf, Leaf::kGlobalReference)));
    EXPECT_TRUE(pLeaf->IsPropertyEnabled(Edit(pLeaf, Leaf::kGlobalAnchor)));
}

TEST_F(LeafTest, ChangedEditsActAsTheirFlagsSay)
{
    CLeafNode* pLeaf = AddLeaf();
    PrepareEdits(pLeaf);
    // Update and the cleared batch flag give a clean start. The two ASSERTs stop the test if that
    // fails, since flags already set would make the later checks meaningless.
    pLeaf->Update(0);
    m_model.GetDrawState().SetAllBatchesDirty(false);
    ASSERT_FALSE(pLeaf->Flags().IsSkeletonDirty());
    ASSERT_FALSE(pLeaf->Flags().IsGeometryDirty());

    // "Ambient Occlusion:Offset" only rebuilds the render batches.
    Edit(pLeaf, 26)->SetFloat(0.25);
    pLeaf->UpdateProperties();
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());
    EXPECT_FALSE(pLeaf->Flags().IsSkeletonDirty());
    EXPECT_FALSE(pLeaf->Flags().IsGeometryDirty());
    EXPECT_TRUE(pLeaf->Flags().IsEdited());

    // "Leaves:Size" affects the geometry only.
    Edit(pLeaf, Leaf::kLeavesSize)->SetFloat(2.0);
    pLeaf->UpdateProperties();
    EXPECT_TRUE(pLeaf->Flags().IsGeometryDirty());
    // The geometry flag stays set from here on, so the weld step below looks at the skeleton flag,
    // which this line shows to be still clear.
    EXPECT_FALSE(pLeaf->Flags().IsSkeletonDirty());

    // "Placement:Weld" recomputes the skeleton and, the node being
    // selected, refreshes the property bar.
    pLeaf->ZelDisplayObject::SetSelected(true);
    const size_t nRefreshes = m_app.PropertyBarRefreshes().size();
    Edit(pLeaf, Leaf::kWeld)->SetInt(1);
    pLeaf->UpdateProperties();
    EXPECT_TRUE(pLeaf->Flags().IsSkeletonDirty());
    // An ASSERT, because the next line calls back(), which needs at least one recorded refresh.
    ASSERT_EQ(nRefreshes + 1, m_app.PropertyBarRefreshes().size());
    EXPECT_TRUE(m_app.PropertyBarRefreshes().back().m_bRebuild);
}

// Pressing the button selects the tree generator and filters its properties to the leaf collision.
// The vectors are compared whole, so a second filter or selection call would fail too.
TEST_F(LeafTest, EditLeafCollisionShowsTheTreeGeneratorsLeafCollision)
{
    AddLeaf();
    ZelProperty* pButton = Property(Leaf::kEditLeafCollision);
    ASSERT_TRUE(m_pGenerator->IsActionProperty(pButton));
    EXPECT_TRUE(m_pGenerator->IsActionProperty(Property(Leaf::kEditGlobalWind)));
    EXPECT_FALSE(m_pGenerator->IsActionProperty(Property(Leaf::kWeld)));
    m_pGenerator->DoAction(pButton);
    EXPECT_EQ(std::vector<std::string>{"Leaf Collision"}, m_app.PropertyFilters());
    EXPECT_EQ(std::vector<bool>{false}, m_app.m_vSelectAll);
    EXPECT_TRUE(m_model.GetTreeGenerator()->IsSelected());
}

TEST_F(LeafTest, EditGlobalWindShowsTheFanUnlessADocumentIsBusy)
{
    CLeafNode* pLeaf = AddLeaf();
    PrepareEdits(pLeaf);
    // Gives the node an edit that could be lost, so that the last checks can show the button does
    // not clear it.
    SetCurveEdit(pLeaf, Leaf::kWindScalar, 0.5f);
    pLeaf->UpdateProperties();
    ASSERT_TRUE(pLeaf->Edits().IsRecordEdited(Leaf::kWindScalar));
    ZelProperty* pButton = Edit(pLeaf, Leaf::kEditGlobalWind);
    ASSERT_TRUE(pLeaf->IsActionProperty(pButton));

    // During undo: nothing at all, not even the node base's handling.
    const int nRecomputes = m_app.RecomputeRequests();
    // Preparing the edits may already have requested recomputes or pushed undo steps, so both
    // counts are taken here and compared as differences.
    const size_t nPushes = m_app.UndoPushes().size();
    m_app.m_bApplyingUndo = true;
    pLeaf->DoAction(pButton);
    // The generator's button has to stay silent during undo as well, hence both presses before the
    // flag is dropped.
    m_pGenerator->DoAction(Property(Leaf::kEditGlobalWind));
    m_app.m_bApplyingUndo = false;
    EXPECT_TRUE(m_app.m_vSelectAll.empty());
    EXPECT_TRUE(m_app.PropertyFilters().empty());
    EXPECT_EQ(nRecomputes, m_app.RecomputeRequests());
    EXPECT_FALSE(m_model.GetFan()->IsSelected());

    pLeaf->DoAction(pButton);
    EXPECT_EQ(std::vector<bool>{false}, m_app.m_vSelectAll);
    EXPECT_TRUE(m_model.GetFan()->IsSelected());
    EXPECT_EQ(std::vector<std::string>{""}, m_app.PropertyFilters());
    // Exactly one recompute is requested by the press outside undo, while the undo stack count
    // below stays where it was.
    EXPECT_EQ(nRecomputes + 1, m_app.RecomputeRequests());
    // The button is not the node's clear button: the edits stay.
    EXPECT_TRUE(pLeaf->Edits().IsRecordEdited(Leaf::kWindScalar));
    EXPECT_EQ(nPushes, m_app.UndoPushes().size());
}

} // namespace
