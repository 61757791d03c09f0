/*
 * Checks what a spine node sets off when one of its properties is edited or one of its buttons is
 * pressed. A test changes a record through Edit and calls UpdateProperties, or hands a button to
 * DoAction or DoGeneratorAction. It then reads the outcome in three places: the node's flags, the
 * model's draw state and fan, and the requests that m_app has recorded. Those requests pile up
 * until ClearRecords, so a test that makes a preparatory edit clears them before it counts.
 */
#include "SpineRulesFixture.h"

#include "generation/CGenerator.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeEditRecord.h"
#include "wind/CFan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Record ids as Edit and GetPropertyRecord take them. They have to agree with the node's own
// numbering, or a test edits a different property.
const int kTexCoordLayer = 17;
const int kResampleCurveFit = 173;
const int kEditGlobalWind = 179;
const int kToggleHandDrawn = 181;
const int kContourStyle = 73;

// True if either flag is set, so a false result proves both clear. Tests that care which one is
// set read the flags separately.
bool Dirty(const CNode* pNode)
{
    return pNode->Flags().IsSkeletonDirty() || pNode->Flags().IsGeometryDirty();
}

// A straight drawn path along z, its frame known: ready for a refit.
void MakeHandDrawn(CSpineNode* pNode)
{
    pNode->m_pHandDrawn = std::make_unique<HandDrawnRecord>();
    // Twelve points one unit apart, z = 0 to 11. No control points are added, so finding some
    // later shows that a refit ran.
    for (int i = 0; i < 12; ++i)
        pNode->m_pHandDrawn->m_vPathPoints.emplace_back(0.0f, 0.0f, static_cast<float>(i));
    pNode->m_pHandDrawn->m_bFrameKnown = true;
}

TEST_F(SpineRulesTest, TheLayerSwitchOnlyRebuildsThePropertyBar)
{
    CSpineNode* pNode = AddSpine();
    Edit(pNode, kTexCoordLayer)->SetInt(2);
    pNode->UpdateProperties();
    EXPECT_FALSE(Dirty(pNode));
    EXPECT_FALSE(m_model.GetDrawState().AreAllBatchesDirty());
    // ASSERT rather than EXPECT, because the next lines index element 0.
    ASSERT_EQ(1u, m_app.PropertyBarRefreshes().size());
    EXPECT_TRUE(m_app.PropertyBarRefreshes()[0].m_bRebuild);
    EXPECT_FALSE(m_app.PropertyBarRefreshes()[0].m_bNow);
    EXPECT_TRUE(pNode->Flags().IsEdited());
}

// The new offset has to reach the render batches, yet neither the skeleton nor the geometry is
// rebuilt and the bar stays as it is.
TEST_F(SpineRulesTest, AnOcclusionEditOnlyRebuildsTheRenderBatches)
{
    CSpineNode* pNode = AddSpine();
    Edit(pNode, CSpineNode::kAmbientOcclusionOffset)->SetFloat(0.25);
    pNode->UpdateProperties();
    EXPECT_FALSE(Dirty(pNode));
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());
    EXPECT_TRUE(m_app.PropertyBarRefreshes().empty());
}

TEST_F(SpineRulesTest, SkeletonAndGeometryEditsMarkWhatTheyAffect)
{
    CSpineNode* pNode = AddSpine();
    // "Frond:Shape:Contour style" reshapes the fronds only.
    Edit(pNode, kContourStyle)->SetInt(1);
    pNode->UpdateProperties();
    EXPECT_TRUE(pNode->Flags().IsGeometryDirty());
    EXPECT_FALSE(pNode->Flags().IsSkeletonDirty());

    // "Segments:Accuracy" regrows the spine; back at neutral the node stays
    // edited.
    Edit(pNode, CSpineNode::kSegmentsAccuracy)->SetInt(60);
    pNode->UpdateProperties();
    // The flag was still clear after the contour edit above, so this edit is what raised it.
    EXPECT_TRUE(pNode->Flags().IsSkeletonDirty());
    // Cleared by hand while the accuracy is still 60, so the flag can only come back through the
    // contour edit that follows.
    pNode->Flags().SetNodeFlag(NodeFlags::kNodeEdited, false);
    Edit(pNode, kContourStyle)->SetInt(0);
    pNode->UpdateProperties();
    EXPECT_FALSE(pNode->Flags().IsEdited()) << "a neutral edit does not mark the node edited";
    // 61 differs from the 60 already stored, so this counts as a new edit and sets the flag again.
    Edit(pNode, CSpineNode::kSegmentsAccuracy)->SetInt(61);
    pNode->UpdateProperties();
    ASSERT_TRUE(pNode->Flags().IsEdited());
    Edit(pNode, CSpineNode::kSegmentsAccuracy)->SetInt(0);
    pNode->UpdateProperties();
    EXPECT_TRUE(pNode->Flags().IsEdited());
}

TEST_F(SpineRulesTest, TheSelectedNodeRefreshesTheBarForPanelProperties)
{
    CSpineNode* pNode = AddSpine();
    // "Geometry Types:Branch" refreshes the bar, but only for a selected node.
    Edit(pNode, CSpineNode::kGeometryTypesBranch)->SetInt(2);
    pNode->UpdateProperties();
    EXPECT_TRUE(m_app.PropertyBarRefreshes().empty());
    // The qualified call runs the base class's SetSelected, without virtual dispatch.
    pNode->ZelDisplayObject::SetSelected(true);
    Edit(pNode, CSpineNode::kGeometryTypesBranch)->SetInt(1);
    pNode->UpdateProperties();
    ASSERT_EQ(1u, m_app.PropertyBarRefreshes().size());
    EXPECT_TRUE(m_app.PropertyBarRefreshes()[0].m_bRebuild);
}

TEST_F(SpineRulesTest, TheCurveFitScalarRefitsControlPointsUnlessAFileLoads)
{
    // Each pass adds its own node, so control points and flags from the loading pass cannot colour
    // the editing one.
    for (bool bLoading : {true, false})
    {
        SCOPED_TRACE(bLoading ? "loading" : "editing");
        CSpineNode* pNode = AddSpine();
        MakeHandDrawn(pNode);
        // The loading flag stays up across both Changed and UpdateProperties, and is lowered
        // before the results are read.
        m_app.m_bLoadingModelFile = bLoading;
        CSplineProperty* pScalar = pNode->Records().GetPropertyRecord(kResampleCurveFit)->GetEditCurve();
        ASSERT_NE(nullptr, pScalar);
        pScalar->SetCurveValue(0.5f);
        pScalar->Changed();
        pNode->UpdateProperties();
        m_app.m_bLoadingModelFile = false;
        // Loading expects no control points, editing expects some: the expected emptiness equals
        // bLoading itself.
        EXPECT_EQ(bLoading, pNode->m_pHandDrawn->m_vControlPoints.empty());
        EXPECT_EQ(!bLoading, pNode->Flags().IsSkeletonDirty()) << "the refit marks the node dirty";
    }
}

TEST_F(SpineRulesTest, TheActionButtonsAreTheTwoEditsAndTheClearButton)
{
    CSpineNode* pNode = AddSpine();
    EXPECT_TRUE(pNode->IsActionProperty(Edit(pNode, kEditGlobalWind)));
    EXPECT_TRUE(pNode->IsActionProperty(Edit(pNode, kToggleHandDrawn)));
    EXPECT_TRUE(pNode->IsActionProperty(pNode->Edits().GetNodeEdits()->m_pClear));
    EXPECT_FALSE(pNode->IsActionProperty(Edit(pNode, CSpineNode::kGeometryTypesBranch)));
    // A null property is accepted and is simply not an action.
    EXPECT_FALSE(pNode->IsActionProperty(nullptr));
}

TEST_F(SpineRulesTest, NoButtonActsWhileAFileLoadsOrAnUndoApplies)
{
    CSpineNode* pNode = AddSpine();
    MakeHandDrawn(pNode);
    // Gives the clear button something to clear; the record must still be edited after each pass.
    Edit(pNode, CSpineNode::kSegmentsAccuracy)->SetInt(60);
    pNode->UpdateProperties();
    // Drops whatever the edit above recorded, so the zero counts below speak for the buttons
    // alone.
    m_app.ClearRecords();
    for (int nBusy = 0; nBusy < 2; ++nBusy)
    {
        SCOPED_TRACE(nBusy == 0 ? "loading" : "undoing");
        // One condition holds at a time: pass 0 is loading only, pass 1 is undoing only.
        m_app.m_bLoadingModelFile = nBusy == 0;
        m_app.m_bApplyingUndo = nBusy == 1;
        for (ZelProperty* pButton :
             {Edit(pNode, kEditGlobalWind), Edit(pNode, kToggleHandDrawn), pNode->Edits().GetNodeEdits()->m_pClear})
            pNode->DoAction(pButton);
        for (const char* pName : {"Wind:Edit global wind", "Hand Drawn:Toggle hand drawn"})
            pNode->DoGeneratorAction(Property(pName), Properties());
        // A toggle that got through would have removed this record.
        EXPECT_NE(nullptr, pNode->m_pHandDrawn);
        EXPECT_TRUE(pNode->Edits().IsRecordEdited(CSpineNode::kSegmentsAccuracy));
        EXPECT_FALSE(m_pGenerator->IsHandDrawn());
        EXPECT_FALSE(m_model.GetFan()->IsSelected());
        EXPECT_EQ(0, m_app.RecomputeRequests());
        EXPECT_TRUE(m_app.UndoPushes().empty());
        EXPECT_TRUE(m_app.PropertyBarRefreshes().empty());
    }
}

TEST_F(SpineRulesTest, EditGlobalWindSelectsTheFan)
{
    CSpineNode* pNode = AddSpine();
    Edit(pNode, CSpineNode::kSegmentsAccuracy)->SetInt(60);
    pNode->UpdateProperties();
    m_app.ClearRecords();
    pNode->DoAction(Edit(pNode, kEditGlobalWind));
    EXPECT_TRUE(m_model.GetFan()->IsSelected());
    EXPECT_EQ(1, m_app.RecomputeRequests());
    EXPECT_TRUE(pNode->Edits().IsRecordEdited(CSpineNode::kSegmentsAccuracy)) << "not the clear button";

    // Deselected so that the last check can only pass through the generator's action.
    m_model.GetFan()->SetSelected(false);
    pNode->DoGeneratorAction(Property("Wind:Edit global wind"), Properties());
    EXPECT_TRUE(m_model.GetFan()->IsSelected());
}

TEST_F(SpineRulesTest, ToggleHandDrawnSwitchesTheNodeAndRebuildsTheBarAtOnce)
{
    CSpineNode* pNode = AddSpine();
    MakeHandDrawn(pNode);
    pNode->DoAction(Edit(pNode, kToggleHandDrawn));
    EXPECT_EQ(nullptr, pNode->m_pHandDrawn) << "a hand-drawn node leaves hand-drawn editing";
    EXPECT_EQ(std::vector<ZelPropertyContainer*>{pNode}, m_app.UndoPushesOf("Toggle hand drawn"));
    EXPECT_GE(m_app.ViewUpdateRequests(), 1);
    ASSERT_FALSE(m_app.PropertyBarRefreshes().empty());
    // Only the last refresh is examined, as others may come before it. It must be immediate,
    // unlike the deferred one after a layer switch.
    EXPECT_TRUE(m_app.PropertyBarRefreshes().back().m_bRebuild);
    EXPECT_TRUE(m_app.PropertyBarRefreshes().back().m_bNow);
}

TEST_F(SpineRulesTest, TheGeneratorsToggleConvertsTheWholeGenerator)
{
    CSpineNode* pNode = AddSpine();
    AddSpine();
    pNode->DoGeneratorAction(Property("Hand Drawn:Toggle hand drawn"), Properties());
    EXPECT_TRUE(m_pGenerator->IsHandDrawn());
    const std::vector<ZelPropertyContainer*> pushes = m_app.UndoPushesOf("Toggle hand drawn");
    // Guards the access to pushes[0]. Further pushes may follow, but the generator's has to be the
    // first.
    ASSERT_FALSE(pushes.empty());
    EXPECT_EQ(m_pGenerator, pushes[0]) << "one undo step for the generator first";
}

} // namespace
