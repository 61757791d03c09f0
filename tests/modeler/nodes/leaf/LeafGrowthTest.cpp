/*
 * Checks how a leaf turns timeline growth into a start frame, a count of frames grown and a place
 * on its parent, and how wind and lightmap properties are reset. The growth tests set the timeline
 * and the sync mode, call OnStartResolved, then read the leaf and the arguments recorded by the
 * parent. The wind and lightmap tests instead run the leaf template's generator rules on the
 * properties, or the root node's resets on an edited leaf.
 */
#include "LeafTestFixture.h"
#include "node/NodeGeneratorRules.h"

#include "../../node/StandInGenerator.h"
#include "ZelBezierSpline.h"
#include "model/PlaceholderNode.h"

#include <gtest/gtest.h>

namespace
{

using Leaf = CLeafNode;

// A parent that starts growing its children at fixed frames and moves them
// by a fixed motion; its generator reports a count range.
class GrowingParent : public CPlaceholderNode
{
public:
    GrowingParent() : CPlaceholderNode("Spine") {}

    uint32_t GetGrowthStartStep(float fPercent) const override
    {
        m_vAskedAt.push_back(fPercent);
        return m_uiStartFrame;
    }
    // Halves the percent, so a start that went through here can be told from the one passed in:
    // 0.6 comes back as 0.3. The position and motion are fixed values that a test can recognise on
    // the leaf.
    float MapStartPercent(float fPercent, float fAngle, float fSmoothing, ZelVector3& vPosition, ZelMatrix3&,
                          ZelVector3& vMotion) const override
    {
        m_fAngle = fAngle;
        m_fSmoothing = fSmoothing;
        vPosition = ZelVector3(7.0f, 0.0f, 0.0f);
        vMotion = ZelVector3(0.0f, 0.0f, 2.0f);
        return fPercent * 0.5f;
    }

    uint32_t m_uiStartFrame = 30;
    mutable std::vector<float> m_vAskedAt;
    mutable float m_fAngle = -1.0f;
    mutable float m_fSmoothing = -1.0f;
};

class CountedGenerator : public StandInGenerator
{
public:
    CountedGenerator() : StandInGenerator(nullptr, "Parents", 1) {}
    void GetCountRange(unsigned& uiMin, unsigned& uiMax) const override
    {
        uiMin = 10;
        uiMax = 20;
    }
};

class LeafGrowthTest : public LeafTest
{
protected:
    // The sources of a start frame get distinct values: 30 from the parent's growth start, 20 from
    // its generator's maximum and 12 from its placement count. The result therefore tells which
    // one was used. Frame 100 lies after all of them, so frames grown come out above zero.
    void SetUp() override
    {
        LeafTest::SetUp();
        m_pParent = new GrowingParent();
        m_pParent->m_pGenerator = &m_parentGenerator;
        m_pParent->m_iPlacementCount = 12;
        m_model.GetRootNode()->AddChild(m_pParent, true);
        m_pLeaf = AddLeaf(m_pParent);
        m_pLeaf->m_fAngleStartPercent = 0.25f;
        SetGrowth(true, 1.0f, 100);
    }

    // The parent is the fixture's: it leaves the tree before the model
    // destroys the leaf, and its generator goes before the model.
    void TearDown() override
    {
        // The leaf is handed to the root first, because the model destroys it while the parent is
        // deleted here. The generator pointer is cleared before the delete since it points at a
        // member of the fixture.
        m_pParent->RemoveChild(m_pLeaf, false);
        m_model.GetRootNode()->AddChild(m_pLeaf, true);
        m_model.GetRootNode()->RemoveChild(m_pParent, false);
        m_pParent->m_pGenerator = nullptr;
        delete m_pParent;
    }

    void SetGrowth(bool bGrowth, float fBranchRate, uint32_t uiFrame)
    {
        TreeCompute::TimelineData timeline = m_model.GetCompute().GetTimelineState();
        timeline.m_bGrowth = bGrowth;
        timeline.m_fBranchRateGUI = fBranchRate * 10.0f; // the model keeps a tenth of it
        timeline.m_uiCurrentFrame = uiFrame;
        m_model.GetCompute().SetTimelineState(timeline);
    }

    void SetSync(int nSync) { m_pLeaf->SetRecordValue(Leaf::kGrowthSyncWith, ZelVariant::FromInt(nSync), nullptr); }

    CountedGenerator m_parentGenerator;
    GrowingParent* m_pParent = nullptr; // owned here (TearDown)
    CLeafNode* m_pLeaf = nullptr;
};

// Stale values go in first, so an unwanted write would show. With growth off, the 0.6 passed in
// must reach neither the clamped start nor the placement count.
TEST_F(LeafGrowthTest, WithoutGrowthOnlyTheFlagIsCleared)
{
    m_pLeaf->m_uiLeafFlags = CLeafNode::kFlagGrowing | CLeafNode::kFlagFacing;
    m_pLeaf->m_iPlacementCount = 77;
    m_pLeaf->m_fClampedStartPercent = 0.3f;
    SetGrowth(false, 1.0f, 100);
    m_pLeaf->OnStartResolved(0.6f);
    EXPECT_EQ(CLeafNode::kFlagFacing, m_pLeaf->m_uiLeafFlags);
    EXPECT_EQ(77, m_pLeaf->m_iPlacementCount);
    EXPECT_FLOAT_EQ(0.3f, m_pLeaf->m_fClampedStartPercent);
    EXPECT_EQ(0u, m_pLeaf->m_uiGrowthFrames);
}

// Offset 2 gives 10.5, cut to 10, so the parent's 30 becomes 40. Offset -100 gives -499, and the
// sum of -469 is held at 0. The in-place case adds -4 to 30. Start-and-end sync takes the parent's
// placement count of 12 and ignores the offset, as both of its cases show.
TEST_F(LeafGrowthTest, StartFramePerSyncMode)
{
    struct Case
    {
        int nSync;
        float fOffset;
        int32_t nStart;
    };
    // Start % 1 (the default); the integer part of offset x 5 / (speed 1 x
    // rate 1) + 0.5 (-4.5 gives -4).
    for (const Case& c : {Case{Leaf::kSyncParent, 0.0f, 30}, Case{Leaf::kSyncParent, 2.0f, 40},
                          Case{Leaf::kSyncParent, -100.0f, 0}, Case{Leaf::kSyncSiblings, 0.0f, 20},
                          Case{Leaf::kSyncInPlace, -1.0f, 26}, Case{Leaf::kSyncParentStartAndEnd, -100.0f, 12},
                          Case{Leaf::kSyncParentStartAndEnd, 50.0f, 12}})
    {
        SCOPED_TRACE(testing::Message() << "sync " << c.nSync << ", offset " << c.fOffset);
        SetSync(c.nSync);
        m_pLeaf->SetRecordFloat(Leaf::kGrowthOffset, c.fOffset, nullptr);
        m_pLeaf->OnStartResolved(0.6f);
        EXPECT_EQ(c.nStart, m_pLeaf->m_iPlacementCount);
        EXPECT_EQ(static_cast<uint32_t>(100 - c.nStart), m_pLeaf->m_uiGrowthFrames);
        EXPECT_TRUE(m_pLeaf->m_uiLeafFlags & CLeafNode::kFlagGrowing);
    }
    // The three parent-sync cases ask at Start % 1, and the in-place case asks at the resolved
    // 0.6. The sibling and start-and-end cases leave no entry, so they do not query the parent's
    // growth start.
    EXPECT_EQ((std::vector<float>{1.0f, 1.0f, 1.0f, 0.6f}), m_pParent->m_vAskedAt);
}

TEST_F(LeafGrowthTest, TheParentPlacesAGrowingLeafUnlessItGrowsInPlace)
{
    m_pLeaf->OnStartResolved(0.6f);
    EXPECT_FLOAT_EQ(0.3f, m_pLeaf->m_fClampedStartPercent);
    EXPECT_FLOAT_EQ(0.25f, m_pParent->m_fAngle);
    EXPECT_FLOAT_EQ(1.0f, m_pParent->m_fSmoothing);
    EXPECT_EQ(ZelVector3(7.0f, 0.0f, 0.0f), m_pLeaf->m_vecPosition);
    EXPECT_EQ(ZelVector3(0.0f, 0.0f, 2.0f), m_pLeaf->m_vecGrowthMotion);

    SetSync(Leaf::kSyncInPlace);
    m_pLeaf->OnStartResolved(0.6f);
    EXPECT_FLOAT_EQ(0.6f, m_pLeaf->m_fClampedStartPercent);
}

TEST_F(LeafGrowthTest, FramesGrownStartAtZero)
{
    SetGrowth(true, 1.0f, 30);
    m_pLeaf->OnStartResolved(0.5f);
    EXPECT_EQ(30, m_pLeaf->m_iPlacementCount);
    EXPECT_EQ(0u, m_pLeaf->m_uiGrowthFrames);
}

// An offset of 1 gives 5 / 1e-30 = 5e30 frames, far outside int32_t, where a plain float-to-int
// conversion is undefined in C++. Frames grown must then be 0, not a wrapped unsigned difference.
// The negative offset ends at the lower bound of 0.
TEST_F(LeafGrowthTest, ATinyRateSaturatesInsteadOfOverflowing)
{
    SetGrowth(true, 1e-30f, 100);
    m_pLeaf->SetRecordFloat(Leaf::kGrowthOffset, 1.0f, nullptr);
    m_pLeaf->OnStartResolved(0.5f);
    EXPECT_EQ(INT32_MAX, m_pLeaf->m_iPlacementCount);
    EXPECT_EQ(0u, m_pLeaf->m_uiGrowthFrames);
    m_pLeaf->SetRecordFloat(Leaf::kGrowthOffset, -1.0f, nullptr);
    m_pLeaf->OnStartResolved(0.5f);
    EXPECT_EQ(0, m_pLeaf->m_iPlacementCount);
}

TEST_F(LeafTest, ALeafWithoutParentNodeStartsAtFrameZero)
{
    TreeCompute::TimelineData timeline = m_model.GetCompute().GetTimelineState();
    timeline.m_bGrowth = true;
    m_model.GetCompute().SetTimelineState(timeline);
    CLeafNode* pLeaf = AddLeaf();
    m_model.GetRootNode()->RemoveChild(pLeaf, false);
    pLeaf->m_iPlacementCount = 55;
    pLeaf->OnStartResolved(0.5f);
    EXPECT_EQ(0, pLeaf->m_iPlacementCount);
    m_model.GetRootNode()->AddChild(pLeaf, true);
}

// --- wind and lightmap resets ----------------------------------------------------------------

TEST_F(LeafTest, WindScalarResetShapesItsCurves)
{
    CSplineProperty* pScalar = Curve(Leaf::kWindScalar);
    pScalar->SetCurveValue(3.0f);
    pScalar->SetVariance(0.5f);
    m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf)->GetGeneratorRules().ResetGeneratorCurves(Properties());
    EXPECT_EQ(1.0f, pScalar->GetCurveValue());
    EXPECT_EQ(0.0f, pScalar->GetVariance());
    ASSERT_NE(nullptr, pScalar->GetParentCurve());
    EXPECT_FLOAT_EQ(1.0f, pScalar->GetParentCurve()->Evaluate(0.3f));
    // The profile must rise from (0, 0) to (1, 1), unlike the flat parent curve. The handle length
    // tells this shape from another rise between the same end points.
    const std::vector<ZelBezierControlPoint>& points = pScalar->GetProfileCurve()->GetControlPoints();
    ASSERT_EQ(2u, points.size());
    EXPECT_EQ(0.0f, points[0].x);
    EXPECT_EQ(0.0f, points[0].y);
    EXPECT_EQ(1.0f, points[1].x);
    EXPECT_EQ(1.0f, points[1].y);
    EXPECT_FLOAT_EQ(0.75f, points[1].length);
}

// With the flag false, the number passed is stored as the wind group: 0 keeps the rising profile,
// which is 0.5 halfway, and 1 replaces it with one that is 1 there. With the flag true, the 3 is
// not stored; the group stays 1 and the scalar drops from 2 to 0.
TEST_F(LeafTest, WindGroupChoice)
{
    CNode* pTemplate = m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf);
    CSplineProperty* pScalar = Curve(Leaf::kWindScalar);
    pScalar->EnableProfileSpline()->SetPreset(3);
    const std::vector<ZelBezierControlPoint> rising = pScalar->GetProfileCurve()->GetControlPoints();

    pTemplate->GetGeneratorRules().NotifyGeneratorUpdate(0, false, Properties());
    EXPECT_EQ(0, Property(Leaf::kWindGroup)->GetInt());
    EXPECT_EQ(rising.size(), pScalar->GetProfileCurve()->GetControlPoints().size()) << "curves untouched";
    EXPECT_FLOAT_EQ(0.5f, pScalar->GetProfileCurve()->Evaluate(0.5f));

    pTemplate->GetGeneratorRules().NotifyGeneratorUpdate(1, false, Properties());
    EXPECT_EQ(1, Property(Leaf::kWindGroup)->GetInt());
    EXPECT_FLOAT_EQ(1.0f, pScalar->GetProfileCurve()->Evaluate(0.5f));

    pScalar->SetCurveValue(2.0f);
    pTemplate->GetGeneratorRules().NotifyGeneratorUpdate(3, true, Properties());
    EXPECT_EQ(0.0f, pScalar->GetCurveValue());
    EXPECT_EQ(1, Property(Leaf::kWindGroup)->GetInt());
}

TEST_F(LeafTest, LightmapScaleResetAndEditClears)
{
    CSplineProperty* pScale = Curve(Leaf::kLightmapScale);
    pScale->EnableParentSpline()->SetPreset(3);
    m_model.GetNodeTemplates().Get(CTreeModel::kTemplateLeaf)->GetGeneratorRules().ResetGeneratorCurve(Properties());
    EXPECT_EQ(0.0f, pScale->GetCurveValue());
    EXPECT_FLOAT_EQ(1.0f, pScale->GetParentCurve()->Evaluate(0.2f));

    // Two records are edited to show how far each reset reaches. ResetLightmapScalar on the root
    // clears the leaf's lightmap edit but keeps the wind edit, which ResetGeneration then clears.
    CLeafNode* pLeaf = AddLeaf();
    PrepareEdits(pLeaf);
    SetCurveEdit(pLeaf, Leaf::kLightmapScale, 0.5f);
    SetCurveEdit(pLeaf, Leaf::kWindScalar, 0.5f);
    pLeaf->UpdateProperties();
    ASSERT_TRUE(pLeaf->Edits().IsRecordEdited(Leaf::kLightmapScale));
    m_model.GetRootNode()->ResetLightmapScalar();
    EXPECT_FALSE(pLeaf->Edits().IsRecordEdited(Leaf::kLightmapScale));
    EXPECT_TRUE(pLeaf->Edits().IsRecordEdited(Leaf::kWindScalar));
    m_model.GetRootNode()->ResetGeneration();
    EXPECT_FALSE(pLeaf->Edits().IsRecordEdited(Leaf::kWindScalar));
}

} // namespace
