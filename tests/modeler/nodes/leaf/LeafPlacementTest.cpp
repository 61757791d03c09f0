/*
 * Checks where the skeleton pass puts a leaf and how it turns it. The fixture's parent supplies a
 * fixed start point, a radius and a surface hit that the tests set by hand, then ComputeSkeleton
 * runs and the leaf's fields are read back. With weld on, the leaf first casts a ray at the parent
 * and takes the hit; on a miss, or without weld, it moves a computed distance along its out axis.
 * The last tests show that a leaf without a valid position loses its skins, and that the geometry
 * pass must come after the skeleton pass and builds nothing for such a leaf.
 */
#include "LeafGeometryFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using Leaf = CLeafNode;

const float kTolerance = 1e-5f;
// About 0.7071, the length of both parts of a unit vector turned by 45 degrees.
const float kHalfRoot = std::sqrt(0.5f);

void ExpectNear(const ZelVector3& expected, const ZelVector3& actual, const std::string& what)
{
    EXPECT_NEAR(expected.x, actual.x, kTolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, kTolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, kTolerance) << what;
}

// Keeps one leaf for the whole test, so a test that loops over cases has to set again each input
// that an earlier case changed.
class LeafPlacementTest : public LeafGeometryTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be ready before a leaf can be added to it.
        LeafGeometryTest::SetUp();
        m_pLeaf = AddLeaf();
        // An angle of 0 leaves the parent's identity frame as it is, which makes the out axis the
        // world's Z in the tests that do not set an angle.
        Set(m_pLeaf, Leaf::kPlacementAngle, 0.0f);
    }

    void SetGrowth(bool bGrowth, uint32_t uiFrame)
    {
        // Reads the whole timeline, changes three fields and writes it back, so the other timeline
        // settings keep their values.
        TreeCompute::TimelineData timeline = m_model.GetCompute().GetTimelineState();
        timeline.m_bGrowth = bGrowth;
        timeline.m_fBranchRateGUI = 10.0f;
        timeline.m_uiCurrentFrame = uiFrame;
        m_model.GetCompute().SetTimelineState(timeline);
    }

    bool HasValidPosition() const { return m_pLeaf->Flags().HasStateFlag(NodeFlags::kStateValidPosition); }

    CLeafNode* m_pLeaf = nullptr;
};

// The parent places at (1, 2, 3) with the identity frame: the leaf sits the
// distance up Z from there.
TEST_F(LeafPlacementTest, DistancePlacementAlongTheOutAxis)
{
    struct Case
    {
        const char* pWhat;
        float fDistance;
        float fExponent;
        float fMin;
        float fMax;
        float fParentRadius;
        float fSizeScalar;
        float fSink;
        float fOffset;
    };
    // The distance is raised to the exponent and blends from minimum to maximum: 0.5 squared is
    // 0.25, and 0.25 of the way from 0 to 4 is 1. A positive radius answer is divided by 0.85 and
    // added. The last case gives 4 x 2 = 8, plus an unscaled radius of 1, minus the sink 0.25 x 2
    // = 0.5, which is 8.5.
    const Case cases[] = {
        {"0 to the power 0 is 1: the maximum", 0.0f, 0.0f, 0.5f, 4.0f, -1.0f, 1.0f, 0.0f, 4.0f},
        {"distance 0: the minimum", 0.0f, 1.0f, 0.5f, 4.0f, -1.0f, 1.0f, 0.0f, 0.5f},
        {"distance 1: the maximum", 1.0f, 3.0f, 0.5f, 4.0f, -1.0f, 1.0f, 0.0f, 4.0f},
        {"weight 0.5 squared", 0.5f, 2.0f, 0.0f, 4.0f, -1.0f, 1.0f, 0.0f, 1.0f},
        {"a negative distance counts as 0", -0.5f, 1.0f, 0.5f, 4.0f, -1.0f, 1.0f, 0.0f, 0.5f},
        {"minimum above maximum: the minimum", 0.5f, 1.0f, 5.0f, 2.0f, -1.0f, 1.0f, 0.0f, 5.0f},
        {"a radius answer of 0.85 r adds r", 0.0f, 0.0f, 0.5f, 4.0f, 0.85f, 1.0f, 0.0f, 5.0f},
        {"a radius answer of 0 adds nothing", 0.0f, 0.0f, 0.5f, 4.0f, 0.0f, 1.0f, 0.0f, 4.0f},
        {"a negative radius answer adds nothing", 0.0f, 0.0f, 0.5f, 4.0f, -0.5f, 1.0f, 0.0f, 4.0f},
        {"size scalar scales the distance and the sink", 0.0f, 0.0f, 0.5f, 4.0f, 0.85f, 2.0f, 0.25f, 8.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        Set(m_pLeaf, Leaf::kDistance, c.fDistance);
        Set(m_pLeaf, Leaf::kExponent, c.fExponent);
        Set(m_pLeaf, Leaf::kMinDistance, c.fMin);
        Set(m_pLeaf, Leaf::kMaxDistance, c.fMax);
        m_parent.m_fRadius = c.fParentRadius;
        m_pLeaf->m_fLocalSizeScalar = c.fSizeScalar;
        m_pLeaf->SetSink(c.fSink);
        m_pLeaf->ComputeSkeleton();
        ASSERT_TRUE(HasValidPosition());
        ExpectNear(ZelVector3(1.0f, 2.0f, 3.0f + c.fOffset), m_pLeaf->m_vecLeafPosition, "position");
        // Without a collision offset the leaf position and the computed position have to agree.
        ExpectNear(m_pLeaf->m_vecLeafPosition, m_pLeaf->m_vecComputedPosition, "computed position");
        ExpectNear(ZelVector3(0.0f, 0.0f, 1.0f), m_pLeaf->m_vecPlacementNormal, "placement normal");
    }
}

TEST_F(LeafPlacementTest, TheAngleTurnsTheFrameAboutItsOwnXAxis)
{
    Set(m_pLeaf, Leaf::kDistance, 0.0f);
    Set(m_pLeaf, Leaf::kExponent, 0.0f);
    // The value is a fraction of 180 degrees. The quarter turn about X carries Y to the old Z and
    // Z to the old -Y, so the distance of 4 now runs along -Y: 2 - 4 = -2.
    Set(m_pLeaf, Leaf::kPlacementAngle, 0.5f); // 90 degrees
    m_pLeaf->ComputeSkeleton();
    ExpectNear(ZelVector3(1.0f, 0.0f, 0.0f), Axis(m_pLeaf->m_matFrame, 0), "X");
    ExpectNear(ZelVector3(0.0f, 0.0f, 1.0f), Axis(m_pLeaf->m_matFrame, 1), "Y");
    ExpectNear(ZelVector3(0.0f, -1.0f, 0.0f), Axis(m_pLeaf->m_matFrame, 2), "Z");
    ExpectNear(ZelVector3(1.0f, -2.0f, 3.0f), m_pLeaf->m_vecLeafPosition, "position");
    ExpectNear(ZelVector3(0.0f, -1.0f, 0.0f), m_pLeaf->m_vecPlacementNormal, "placement normal");
}

TEST_F(LeafPlacementTest, TheCollisionOffsetIsAppliedOnceAndKeptOutOfTheComputedPosition)
{
    Set(m_pLeaf, Leaf::kDistance, 0.0f);
    Set(m_pLeaf, Leaf::kExponent, 0.0f);
    // The offset moves the leaf from x = 1 to 1.5, while the computed position records where the
    // leaf would be without it. Height 7 is the parent's 3 plus the distance 4.
    m_pLeaf->m_vecCollisionOffset = ZelVector3(0.5f, 0.0f, 0.0f);
    m_pLeaf->ComputeSkeleton();
    ExpectNear(ZelVector3(1.5f, 2.0f, 7.0f), m_pLeaf->m_vecLeafPosition, "moved");
    ExpectNear(ZelVector3(1.0f, 2.0f, 7.0f), m_pLeaf->m_vecComputedPosition, "computed");
    // The offset is used up by the placement. If it stayed, a second pass would push the leaf
    // again.
    EXPECT_EQ(ZelVector3(), m_pLeaf->m_vecCollisionOffset);
    m_pLeaf->ComputeSkeleton();
    ExpectNear(ZelVector3(1.0f, 2.0f, 7.0f), m_pLeaf->m_vecLeafPosition, "second placement");
}

// The parent's surface answers at (5, 5, 5) with the frame tangent (0, 0, 1),
// binormal (0, 1, 0), normal (-1, 0, 0); the leaf's own frame is the identity.
TEST_F(LeafPlacementTest, WeldedLeavesTakeTheHitAndBlendTowardsTheSurfaceFrame)
{
    struct Case
    {
        float fAdhesion;
        float fSink;
        ZelVector3 vPosition;
        ZelVector3 avAxes[3];
    };
    // The surface's tangent, binormal and normal become the X, Y and Z axes. Adhesion 0 keeps the
    // leaf's own axes, 1 takes the surface's, and 0.5 stops halfway, a 45-degree turn about the
    // shared Y. The sink moves against the normal: 5 - 0.5 x (-1) = 5.5, not scaled by the leaf
    // size of 2.
    const Case cases[] = {
        {0.0f, 0.0f, ZelVector3(5, 5, 5), {ZelVector3(1, 0, 0), ZelVector3(0, 1, 0), ZelVector3(0, 0, 1)}},
        {1.0f, 0.0f, ZelVector3(5, 5, 5), {ZelVector3(0, 0, 1), ZelVector3(0, 1, 0), ZelVector3(-1, 0, 0)}},
        {1.0f, 0.5f, ZelVector3(5.5f, 5, 5), {ZelVector3(0, 0, 1), ZelVector3(0, 1, 0), ZelVector3(-1, 0, 0)}},
        {0.5f, 0.0f, ZelVector3(5, 5, 5),
         {ZelVector3(kHalfRoot, 0, kHalfRoot), ZelVector3(0, 1, 0), ZelVector3(-kHalfRoot, 0, kHalfRoot)}},
    };
    SetBool(m_pLeaf, Leaf::kWeld, true);
    Set(m_pLeaf, Leaf::kLeavesSize, 2.0f);
    m_parent.m_bHit = true;
    const float afHit[3] = {5.0f, 5.0f, 5.0f};
    std::copy(afHit, afHit + 3, m_parent.m_hit.m_afPosition);
    ZelVector3(0, 0, 1).Store(m_parent.m_hit.m_afTangent);
    ZelVector3(0, 1, 0).Store(m_parent.m_hit.m_afBinormal);
    ZelVector3(-1, 0, 0).Store(m_parent.m_hit.m_afNormal);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "adhesion " << c.fAdhesion << ", sink " << c.fSink);
        Set(m_pLeaf, Leaf::kSurfaceAdhesion, c.fAdhesion);
        m_pLeaf->SetSink(c.fSink);
        // Set anew for each case because a placement clears it; otherwise the later cases would
        // not show that a hit drops it.
        m_pLeaf->m_vecCollisionOffset = ZelVector3(1.0f, 1.0f, 1.0f);
        m_pLeaf->ComputeSkeleton();
        ASSERT_TRUE(HasValidPosition());
        // The ray starts outside and looks back: the parent's start point z = 3 plus the leaf size
        // 2 along the out axis gives 5, and the direction is the reversed out axis.
        ExpectNear(ZelVector3(1.0f, 2.0f, 5.0f), m_parent.m_vRayOrigin, "ray origin: start + size x out axis");
        ExpectNear(ZelVector3(0.0f, 0.0f, -1.0f), m_parent.m_vRayDirection, "ray direction");
        EXPECT_EQ(2.0f, m_parent.m_fRaySize);
        // Checked first because two null pointers would satisfy the comparison on the next line.
        EXPECT_NE(nullptr, m_parent.m_pRayContext);
        EXPECT_EQ(m_pLeaf->m_pWeldRecord.get(), m_parent.m_pRayContext);
        ExpectNear(c.vPosition, m_pLeaf->m_vecLeafPosition, "position");
        ExpectNear(c.vPosition, m_pLeaf->m_vecComputedPosition, "computed position");
        EXPECT_EQ(ZelVector3(), m_pLeaf->m_vecCollisionOffset) << "a pending offset is dropped";
        for (int i = 0; i < 3; ++i)
            ExpectNear(c.avAxes[i], Axis(m_pLeaf->m_matFrame, i), "axis " + std::to_string(i));
        // The placement normal stays the out axis of the leaf's frame before the blend, even at
        // adhesion 1, where the leaf's Z has become the surface normal.
        EXPECT_TRUE(m_pLeaf->m_uiLeafFlags & Leaf::kFlagWelded);
        // The turned frame's out axis, as a distance placement stores it.
        ExpectNear(ZelVector3(0.0f, 0.0f, 1.0f), m_pLeaf->m_vecPlacementNormal, "placement normal");
    }
}

TEST_F(LeafPlacementTest, AWeldMissFallsBackToTheDistancePlacement)
{
    SetBool(m_pLeaf, Leaf::kWeld, true);
    Set(m_pLeaf, Leaf::kDistance, 0.0f);
    Set(m_pLeaf, Leaf::kExponent, 0.0f);
    m_parent.m_bHit = false;
    m_pLeaf->ComputeSkeleton();
    // Exactly one ray was cast before the fallback, which then places the leaf at 3 + 4 = 7 with
    // the welded flag clear.
    EXPECT_EQ(1, m_parent.m_nRays);
    ExpectNear(ZelVector3(1.0f, 2.0f, 7.0f), m_pLeaf->m_vecLeafPosition, "position");
    EXPECT_FALSE(m_pLeaf->m_uiLeafFlags & Leaf::kFlagWelded);
    ExpectNear(ZelVector3(0.0f, 0.0f, 1.0f), m_pLeaf->m_vecPlacementNormal, "placement normal");

    SetBool(m_pLeaf, Leaf::kWeld, false);
    m_pLeaf->ComputeSkeleton();
    // The count must stay at 1, since it is never reset between the two placements.
    EXPECT_EQ(1, m_parent.m_nRays) << "no weld, no ray";
}

TEST_F(LeafPlacementTest, ALeafNotBornYetHasNoPositionAndNoSkins)
{
    struct Case
    {
        bool bGrowth;
        uint32_t uiFrame;
        float fStartSize;
        bool bPlaced;
    };
    // The leaf is held back when three things meet: growth is on, the current frame lies before
    // the start at 50, and the start size is 0. Each further case breaks one of these conditions
    // and gets a position.
    const Case cases[] = {
        {true, 10, 0.0f, false}, // starts at frame 50, at size 0
        {true, 10, 0.5f, true},  // starts small but visible
        {true, 60, 0.0f, true},  // already growing
        {false, 10, 0.0f, true}, // no growth animation
    };
    m_parent.m_uiGrowthStart = 50;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "growth " << c.bGrowth << ", frame " << c.uiFrame << ", start size "
                                        << c.fStartSize);
        // A full computation without growth gives the leaf a skin first, so that its removal can
        // be observed and does not pass merely because nothing was ever built.
        SetGrowth(false, 0);
        Compute(m_pLeaf);
        ASSERT_TRUE(m_pLeaf->m_vecLods.at(0).pSkin);

        SetGrowth(c.bGrowth, c.uiFrame);
        Set(m_pLeaf, Leaf::kGrowthStartSize, c.fStartSize);
        m_pLeaf->ComputeSkeleton();
        EXPECT_EQ(c.bPlaced, HasValidPosition());
        // Looked at before the geometry pass: the skeleton pass itself has to free the old skins
        // of a leaf it does not place.
        EXPECT_EQ(c.bPlaced, m_pLeaf->m_vecLods[0].pSkin != nullptr);
        // The geometry pass must not rebuild a skin for a leaf without a valid position, and the
        // node's skin flag must follow the result.
        m_pLeaf->ComputeGeometry();
        EXPECT_EQ(c.bPlaced, m_pLeaf->m_vecLods[0].pSkin != nullptr);
        EXPECT_EQ(c.bPlaced, m_pLeaf->Flags().HasSkin());
    }
}

TEST_F(LeafPlacementTest, ALeafThatCannotBePlacedKeepsNoSkins)
{
    // The first computation succeeds so that there is a skin to lose once the parent refuses to
    // place the leaf.
    Compute(m_pLeaf);
    ASSERT_TRUE(m_pLeaf->m_vecLods.at(0).pSkin);
    m_parent.m_bPlaces = false;
    Compute(m_pLeaf);
    EXPECT_FALSE(HasValidPosition());
    // The level record itself survives, so indexing it stays valid; just its skin is gone.
    EXPECT_FALSE(m_pLeaf->m_vecLods[0].pSkin);
    EXPECT_FALSE(m_pLeaf->Flags().HasSkin());
}

} // namespace
