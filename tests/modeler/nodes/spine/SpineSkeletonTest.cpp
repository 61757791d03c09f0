/*
 * Grows spine skeletons with ComputeSkeleton and compares points, frames, lengths, radii and flags
 * with values worked out by hand. The SpineSkeleton tests set records on the fixture's node and
 * fields on its parent, then compute. The SpineForces tests add a StubForce to that node, which
 * pushes the spine or answers a collision at a chosen point index. Most expectations rest on a
 * spine of 20 units with 50 points, hence 49 steps of 20/49. Table tests mostly reuse one node, so
 * a row has to set again what an earlier row changed.
 */
#include "SpineFixture.h"
#include "../../VectorExpectations.h"

#include "../../node/StandInGenerator.h"
#include "../../node/StandInTreeModel.h"
#include "ZelProperty.h"
#include "node/CNodeForce.h"
#include "node/NodeEditRecord.h"
#include "nodes/spine/SpineSkeletonGrowth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace
{
const float kTolerance = 1e-4f;

// Frames are stored row by row, three floats each: row 0 is the side axis, row 2 the spine's
// direction. nRow must be 0 to 2.
ZelVector3 Row(const ZelMatrix3& m, int nRow)
{
    return ZelVector3::Load(m.m_af + 3 * nRow);
}

// Rejects a frame with a NaN or an infinity in it, which the caller turns into a stop at the first
// bad point.
bool IsFinite(const ZelMatrix3& m)
{
    for (float f : m.m_af)
    {
        if (!std::isfinite(f))
            return false;
    }
    return true;
}

using SpineSkeleton = SpineFixture;

TEST_F(SpineSkeleton, FixtureFGrowsAStraightSpineAlongTheStartDirection)
{
    m_node.ComputeSkeleton();

    const std::vector<SpineVertex>& spine = Part(0);
    // 50 points leave 49 gaps, so point j lies at 20 x j / 49 and point 49 exactly at the tip, 20.
    ASSERT_EQ(50u, spine.size());
    EXPECT_TRUE(Part(1).empty());
    EXPECT_TRUE(m_node.HasValidPosition());
    EXPECT_FLOAT_EQ(20.0f, m_node.m_shape.m_fSpineLength);
    EXPECT_FLOAT_EQ(20.0f, m_node.m_shape.m_fLength);
    EXPECT_FLOAT_EQ(20.0f, m_node.GetLength());
    EXPECT_FLOAT_EQ(0.75f, m_node.m_shape.m_fStartRadius);
    EXPECT_FALSE(IsBifurcated());
    // -1 stands for no fork point, since 0 would be a valid index.
    EXPECT_EQ(-1, m_node.m_shape.m_nBifurcationIndex);
    EXPECT_NE(0, m_node.m_shape.m_uSpineFlags & SpineShape::kFlagSkeletonBuilt);
    for (size_t j = 0; j < spine.size(); ++j)
    {
        const std::string what = "point " + std::to_string(j);
        ExpectNear(ZelVector3(0.0f, 0.0f, 20.0f * static_cast<float>(j) / 49.0f), spine[j].m_vPosition, what);
        ASSERT_TRUE(IsFinite(spine[j].m_mFrame)) << what;
        // The start frame half turned about the spine; no alignment is
        // possible for a spine parallel to Z.
        ExpectNear(ZelVector3(-1.0f, 0.0f, 0.0f), Row(spine[j].m_mFrame, 0), what);
        ExpectNear(ZelVector3(0.0f, -1.0f, 0.0f), Row(spine[j].m_mFrame, 1), what);
        ExpectNear(ZelVector3(0.0f, 0.0f, 1.0f), Row(spine[j].m_mFrame, 2), what);
    }
    for (int p = 0; p < SpineShape::kPartCount; ++p)
    {
        // -1 marks a part that no collision has cut; a cut stores the fraction of the spine where
        // it happened.
        EXPECT_EQ(-1.0f, m_node.m_shape.m_afCutPercent[p]);
        EXPECT_FALSE(m_node.m_shape.m_aBreaks[p].m_bBroken);
    }
    EXPECT_EQ(0u, m_app.CountConsole("<error>")) << m_app.ConsoleText();
}

TEST_F(SpineSkeleton, PointCountLengthAndTheParentsRadius)
{
    struct Case
    {
        int nAccuracy;
        float fLength;
        float fParentFullRadius;
        size_t nPoints;
        float fSpineLength;
        bool bValid;
    };
    // The accuracy is the point count, raised to 2 because a spine needs both ends. A length of 0
    // grows no points and leaves the position invalid. In the last row the parent's radius adds
    // 0.85 / 0.85 = 1 to the spine's 20.
    const Case cases[] = {
        {0, 20.0f, -1.0f, 2u, 20.0f, true},
        {1, 20.0f, -1.0f, 2u, 20.0f, true},
        {3, 20.0f, -1.0f, 3u, 20.0f, true},
        {50, 0.0f, -1.0f, 0u, 0.0f, false},
        // The spine also crosses the parent's radius (answered x 0.85).
        {50, 20.0f, 0.85f, 50u, 21.0f, true},
    };
    for (const Case& c : cases)
    {
        const std::string what = "accuracy " + std::to_string(c.nAccuracy) + ", length " + std::to_string(c.fLength);
        SetInt(CSpineNode::kSegmentsAccuracy, c.nAccuracy);
        SetFloat(CSpineNode::kSpineLength, c.fLength);
        m_parent.m_fFullRadius = c.fParentFullRadius;
        m_node.ComputeSkeleton();
        ASSERT_EQ(c.nPoints, Part(0).size()) << what;
        EXPECT_FLOAT_EQ(c.fSpineLength, m_node.m_shape.m_fSpineLength) << what;
        // The node's length leaves out the stretch inside the parent: it stays 20 where the spine
        // length is 21.
        EXPECT_FLOAT_EQ(c.fLength, m_node.GetLength()) << what;
        EXPECT_EQ(c.bValid, m_node.HasValidPosition()) << what;
        // The row with length 0 has no points, and back() on an empty vector is undefined.
        if (c.nPoints > 0)
        {
            EXPECT_NEAR(c.fSpineLength, Part(0).back().m_vPosition.z, kTolerance) << what;
        }
    }
}

TEST_F(SpineSkeleton, AForkLeavesTheSpineAtTheSpotTurnedByHalfTheAngle)
{
    // A chance of 1 makes the fork certain, so the test does not depend on a random draw.
    SetFloat(CSpineNode::kBifurcationChance, 1.0f);
    m_node.ComputeSkeleton();

    // Spot 0.4 of 50 points: point 20. Each fork turns by (0 + 0.5 x 0.25) x
    // 180 = 22.5 degrees about its own X axis, the right one the other way.
    ASSERT_TRUE(IsBifurcated());
    EXPECT_NE(0, m_node.m_shape.m_uSpineFlags & SpineShape::kFlagBifurcationChosen);
    EXPECT_EQ(20, m_node.m_shape.m_nBifurcationIndex);
    EXPECT_FLOAT_EQ(0.4f, m_node.m_shape.m_fBifurcationPercent);
    EXPECT_FLOAT_EQ(0.75f, m_node.m_shape.m_fBifurcationRadius);
    const float fStep = 20.0f / 49.0f;
    const float s = std::sin(22.5f * 3.14159265f / 180.0f);
    const float c = std::cos(22.5f * 3.14159265f / 180.0f);
    for (int p = 1; p < SpineShape::kPartCount; ++p)
    {
        const std::vector<SpineVertex>& fork = Part(p);
        ASSERT_EQ(50u, fork.size());
        // Part 1 leans towards +Y and part 2 towards -Y by the same angle.
        const float fSide = p == 1 ? 1.0f : -1.0f;
        for (size_t j = 0; j < fork.size(); ++j)
        {
            const std::string what = "part " + std::to_string(p) + " point " + std::to_string(j);
            // Distance travelled along the fork's own direction: 0 up to the fork point, so point
            // 30 has gone 10 steps.
            const float fAlong = j <= 20 ? 0.0f : static_cast<float>(j - 20) * fStep;
            // Forks carry the shared stem too. Before point 20 the subtraction brings the position
            // back onto the main line: for j = 5 it is 20 - 15 = 5 steps up Z. From point 20 on,
            // the tilted part is added to the fork point.
            ExpectNear(ZelVector3(0.0f, fSide * fAlong * s, 20.0f * fStep + fAlong * c) -
                           ZelVector3(0.0f, 0.0f, j < 20 ? static_cast<float>(20 - j) * fStep : 0.0f),
                       fork[j].m_vPosition, what);
        }
        ExpectNear(ZelVector3(0.0f, fSide * s, c), Row(fork[20].m_mFrame, 2), "fork frame");
    }
    ExpectNear(ZelVector3(0.0f, 0.0f, 1.0f), Row(Part(0)[20].m_mFrame, 2), "main frame at the fork");
    // Cosines of the angles between directions. The forks stand 2 x 22.5 = 45 degrees apart, so
    // entry 0 is c x c - s x s = 0.707; entries 1 and 2 compare one fork with the main direction,
    // cos 22.5 = 0.924.
    EXPECT_NEAR(c * c - s * s, m_node.m_shape.m_afForkAlignment[0], kTolerance);
    EXPECT_NEAR(c, m_node.m_shape.m_afForkAlignment[1], kTolerance);
    EXPECT_NEAR(c, m_node.m_shape.m_afForkAlignment[2], kTolerance);
}

TEST_F(SpineSkeleton, BifurcationByEditSpotAndGrowth)
{
    struct Case
    {
        const char* pName;
        float fChance;
        int nEdit; // -1: no edit properties
        float fSpot;
        bool bGrowth;
        int nIndex;
        bool bBifurcated;
    };
    // An edit outranks the chance: 1 forks at chance 0, 2 prevents the fork at chance 1, and 0
    // leaves it to the chance. The spot times 50 gives the index, kept within 2 and 49: 0.001
    // gives 0.05 and becomes 2, 0.999 gives 49.95 and becomes 49. That last row keeps its index
    // although the forked flag is off.
    const Case cases[] = {
        {"edited to fork", 0.0f, 1, 0.4f, false, 20, true},
        {"edited not to fork", 1.0f, 2, 0.4f, false, -1, false},
        {"generated", 1.0f, 0, 0.4f, false, 20, true},
        {"spot near 0", 1.0f, -1, 0.001f, false, 2, true},
        // The fork point is the last one: no fork is left to grow.
        {"spot near 1", 1.0f, -1, 0.999f, false, 49, false},
        {"growth mode", 1.0f, -1, 0.4f, true, -1, false},
    };
    // Growth mode comes from the model's timeline.
    StandInTreeModel growingModel;
    growingModel.m_bGrowth = true;
    StandInGenerator* pGrowing = growingModel.AddGenerator("Growing", 2);
    for (const Case& c : cases)
    {
        // A new node for each row, so edit properties made for one row cannot reach the rows that
        // expect none.
        CSpineNode node;
        m_parent.AddChild(&node, true);
        ApplySpineTemplateDefaults(node);
        // Perturbance and breaks are switched off to leave the chance, the spot, the edit and
        // growth mode as the things that decide the result.
        node.SetRecordValue(CSpineNode::kSpinePerturbance, ZelVariant::FromBool(false), nullptr);
        node.SetRecordFloat(CSpineNode::kSpineBreakChance, 0.0f, nullptr);
        node.SetRecordFloat(CSpineNode::kBifurcationChance, c.fChance, nullptr);
        node.SetRecordFloat(CSpineNode::kBifurcationSpot, c.fSpot, nullptr);
        if (c.nEdit >= 0)
            node.Edits().SetEditInt(c.nEdit, CSpineNode::kBifurcationBifurcated);
        if (c.bGrowth)
            node.m_pGenerator = pGrowing;
        node.ComputeSkeleton();
        EXPECT_EQ(c.bGrowth, (node.m_shape.m_uSpineFlags & SpineShape::kFlagGrowthMode) != 0) << c.pName;
        EXPECT_EQ(c.nIndex, node.m_shape.m_nBifurcationIndex) << c.pName;
        EXPECT_EQ(c.bBifurcated, (node.m_shape.m_uSpineFlags & SpineShape::kFlagBifurcated) != 0) << c.pName;
        node.m_pGenerator = nullptr;
        // The node is a local of this pass and has to leave the parent before it is destroyed, or
        // the parent could be left with a dangling pointer.
        m_parent.RemoveChild(&node, true);
    }
}

TEST_F(SpineSkeleton, RelativeAndLimitedLength)
{
    struct Case
    {
        int nStyle; // 0 absolute, 1 relative
        float fPercent;
        bool bLimit;
        float fParentScale;
        float fNodeScale;
        float fLength; // computed, unscaled
    };
    // A relative length is a share of the parent's length of 10. With a parent scalar of 2 it is
    // 10 x 0.5 / 2 = 2.5, and a scalar of 0 gives length 0 instead of a division by zero. The
    // limit acts on the result: 10 x 4 = 40 comes down to 20.
    const Case cases[] = {
        {0, 0.5f, false, 1.0f, 1.0f, 20.0f},
        {0, 0.5f, false, 1.0f, 2.0f, 20.0f},
        {1, 0.5f, false, 1.0f, 1.0f, 5.0f},   // 10 x 0.5
        {1, -0.5f, false, 1.0f, 2.0f, 5.0f},  // |percent|; the node's scalar comes on top
        {1, 0.5f, false, 2.0f, 1.0f, 2.5f},   // divided by the parent's scalar
        {1, 0.5f, false, 0.0f, 1.0f, 0.0f},
        {1, 4.0f, true, 1.0f, 1.0f, 20.0f},   // limited by "Spine:Length"
        {1, 0.5f, true, 1.0f, 1.0f, 5.0f},
    };
    for (const Case& c : cases)
    {
        const std::string what = "style " + std::to_string(c.nStyle) + " percent " + std::to_string(c.fPercent) +
                                 " parent scale " + std::to_string(c.fParentScale);
        SetInt(CSpineNode::kSpineLengthStyle, c.nStyle);
        SetFloat(CSpineNode::kSpineLengthPercent, c.fPercent);
        SetBool(CSpineNode::kSpineLimitLength, c.bLimit);
        m_parent.m_fLocalSizeScalar = c.fParentScale;
        m_node.m_fLocalSizeScalar = c.fNodeScale;
        // ComputeLength answers before the node's scalar is applied: in the second row it gives
        // 20, while GetLength after the compute gives 20 x 2 = 40.
        EXPECT_FLOAT_EQ(c.fLength, SpineSkeletonGrowth(m_node).ComputeLength()) << what;
        m_node.ComputeSkeleton();
        EXPECT_FLOAT_EQ(c.fLength * c.fNodeScale, m_node.GetLength()) << what;
    }
}

TEST_F(SpineSkeleton, RelativeRadiusAndClamp)
{
    struct Case
    {
        int nStyle; // 0 absolute, 1 relative
        float fRadius;
        bool bClamp;
        float fParentRadius;
        float fParentFullRadius;
        float fNodeScale;
        float fStart;
        float fGrowth;
    };
    // The start radius is measured against the parent's radius, the growth radius against its full
    // radius; -1 means the parent has none. In the fifth row 2 x 0.5 = 1 is clamped to 0.5 and 2 x
    // 0.6 = 1.2 to 0.6.
    const Case cases[] = {
        {0, 0.75f, false, 0.5f, 0.6f, 2.0f, 1.5f, 1.5f},
        {0, 0.75f, true, 0.5f, 0.6f, 1.0f, 0.5f, 0.6f},
        {0, 0.75f, true, -1.0f, -1.0f, 1.0f, 0.75f, 0.75f}, // nothing to clamp to
        {1, 0.75f, false, 0.5f, 0.6f, 2.0f, 0.75f, 0.9f},   // 2 x 0.75 x 0.5, 2 x 0.6 x 0.75
        {1, 2.0f, true, 0.5f, 0.6f, 1.0f, 0.5f, 0.6f},
        {1, 0.75f, false, -1.0f, -1.0f, 2.0f, 1.5f, 1.5f},  // no parent radius: absolute
    };
    for (const Case& c : cases)
    {
        const std::string what = "style " + std::to_string(c.nStyle) + " radius " + std::to_string(c.fRadius) +
                                 " clamp " + std::to_string(c.bClamp) + " parent " + std::to_string(c.fParentRadius);
        SetInt(CSpineNode::kBranchRadiusStyle, c.nStyle);
        SetFloat(CSpineNode::kBranchRadius, c.fRadius);
        SetBool(CSpineNode::kBranchClampRadius, c.bClamp);
        m_parent.m_fRadius = c.fParentRadius;
        m_parent.m_fFullRadius = c.fParentFullRadius;
        m_node.m_fLocalSizeScalar = c.fNodeScale;
        m_node.ComputeSkeleton();
        EXPECT_FLOAT_EQ(c.fStart, m_node.m_shape.m_fStartRadius) << what;
        // The growth radius is checked separately because it can differ from the start radius once
        // the parent takes part, as in 0.5 against 0.6.
        EXPECT_FLOAT_EQ(c.fGrowth, m_node.m_growth.m_fGrowthRadius) << what;
    }
}

TEST_F(SpineSkeleton, StartAngleTiltsTheSpineAndAlignmentTurnsItsSideUp)
{
    const float fPi = 3.14159265f;
    for (float fAngle : {0.0f, 0.25f, -0.25f, 0.5f})
    {
        const std::string what = "start angle " + std::to_string(fAngle);
        SetFloat(CSpineNode::kSpineStartAngle, fAngle);
        // The property is a fraction of a half turn: 0.25 means 45 degrees.
        EXPECT_FLOAT_EQ(fAngle * 180.0f, SpineSkeletonGrowth(m_node).ComputeStartAngle()) << what;
        m_node.ComputeSkeleton();
        const float a = fAngle * fPi;
        // The tilt stays in the YZ plane. At 0.25 the direction is (0, 0.707, 0.707), at -0.25 the
        // Y part changes sign.
        const ZelVector3 vDirection(0.0f, std::sin(a), std::cos(a));
        ExpectNear(vDirection, Row(Part(0)[0].m_mFrame, 2), what);
        ExpectNear(vDirection * (20.0f / 49.0f), Part(0)[1].m_vPosition, what);
        // Alignment 1 turns the side axis onto the part of Z across the spine.
        if (fAngle != 0.0f)
        {
            // Removes from Z its share along the spine. At 0.25 this leaves (0, -0.5, 0.5),
            // normalised to (0, -0.707, 0.707). At angle 0 nothing would be left to normalise,
            // which is why that angle is skipped.
            const ZelVector3 vAcross = Normalised(
                ZelVector3(0.0f, 0.0f, 1.0f) - vDirection * Dot(vDirection, ZelVector3(0.0f, 0.0f, 1.0f)));
            ExpectNear(vAcross, Row(Part(0)[0].m_mFrame, 0), what);
        }
    }
}

TEST_F(SpineSkeleton, UnifiedOrientationKeepsTheSideFacingTheAngle)
{
    struct Case
    {
        bool bUnify;
        float fStartAngle;
        float fAnglePercent;
        bool bFlipped;
    };
    // The spine's direction against the start frame's Y axis turned by the
    // placement angle: negative keeps the start frame's side.
    const Case cases[] = {
        {false, -0.25f, 0.0f, false}, {true, 0.25f, 0.0f, false}, {true, -0.25f, 0.0f, true},
        {true, 0.25f, 0.5f, true},    {true, -0.25f, 0.5f, false},
    };
    // Alignment would turn the side axis towards Z and hide the flip, which is read from that same
    // axis.
    SetFloat(CSpineNode::kSpineAlignment, 0.0f);
    for (const Case& c : cases)
    {
        const std::string what = "unify " + std::to_string(c.bUnify) + " angle " + std::to_string(c.fStartAngle) +
                                 " at " + std::to_string(c.fAnglePercent);
        SetBool(CSpineNode::kSpineUnifyOrientation, c.bUnify);
        SetFloat(CSpineNode::kSpineStartAngle, c.fStartAngle);
        // A placement of 0.5 turns the Y axis by half a turn, which swaps the outcomes. An angle
        // of 0.25 points towards +Y and is not flipped at placement 0, but against the turned axis
        // (0, -1, 0) the product is -0.707 and the flag is set.
        m_node.m_fAngleStartPercent = c.fAnglePercent;
        m_node.ComputeSkeleton();
        EXPECT_EQ(c.bFlipped, (m_node.m_shape.m_uSpineFlags & SpineShape::kFlagOrientationFlipped) != 0) << what;
        ExpectNear(ZelVector3(c.bFlipped ? 1.0f : -1.0f, 0.0f, 0.0f), Row(Part(0)[0].m_mFrame, 0), what);
    }
}

TEST_F(SpineSkeleton, WeldingFlagAndDistance)
{
    StandInTreeModel model;
    StandInGenerator* pGenerator = model.AddGenerator("Branch", 1);
    m_node.m_pGenerator = pGenerator;
    m_parent.m_fFullRadius = 0.85f; // reaches 1 into the parent: spine length 21

    struct Case
    {
        const char* pName;
        bool bEnabled;
        bool bBranch;
        int nStyle;
        float fDistance;
        bool bInteracting;
        bool bInteractiveWelding;
        bool bWelding;
        float fWeldDistance;
        int nFork; // with chance 1 and spot 0.4
    };
    // The classic weld distance is measured from the spine's start inside the parent: 1.5 + 1 =
    // 2.5. With 9 + 1 = 10 the default fork point 20, at 20 x 21 / 49 = 8.57, would lie inside the
    // weld, so the fork moves to point 29 at 12.43. A distance of 21 + 1 = 22 exceeds the spine of
    // 21: the flag stays off and the fork stays put, yet the distance is stored.
    const Case cases[] = {
        {"off", false, true, 0, 1.5f, false, true, false, 0.0f, 20},
        {"no branch geometry", true, false, 0, 1.5f, false, true, false, 0.0f, 20},
        {"classic", true, true, 0, 1.5f, false, true, true, 2.5f, 20},
        {"classic pushing the fork", true, true, 0, 9.0f, false, true, true, 10.0f, 29},
        {"classic beyond the spine", true, true, 0, 21.0f, false, true, false, 22.0f, 20},
        {"spared while interacting", true, true, 0, 1.5f, true, false, false, 0.0f, 20},
        {"allowed while interacting", true, true, 0, 1.5f, true, true, true, 2.5f, 20},
        // 0.75 x 0.85 x 2 x (1 + 1.5 x 1): start angle 0.
        {"growth friendly", true, true, 1, 1.5f, false, true, true, 3.1875f, 20},
    };
    SetFloat(CSpineNode::kBifurcationChance, 1.0f);
    for (const Case& c : cases)
    {
        SetBool(CSpineNode::kWeldingEnabled, c.bEnabled);
        SetBool(CSpineNode::kGeometryTypesBranch, c.bBranch);
        SetInt(CSpineNode::kWeldingStyle, c.nStyle);
        SetFloat(CSpineNode::kWeldingDistance, c.fDistance);
        // Both switches change together, so a row is either fully in degraded interaction or not
        // in it; only then does the interactive welding setting matter.
        model.m_state.m_bDegradingInteractively = c.bInteracting;
        model.m_state.m_bDegradationEnabled = c.bInteracting;
        model.m_state.m_bInteractiveAllowWelding = c.bInteractiveWelding;
        // Cleared so that a row expecting 0 does not read the distance of the row before.
        m_node.m_mesh.m_fWeldDistance = 0.0f;
        m_node.ComputeSkeleton();
        EXPECT_EQ(c.bWelding, (m_node.m_shape.m_uSpineFlags & SpineShape::kFlagWelding) != 0) << c.pName;
        EXPECT_FLOAT_EQ(c.fWeldDistance, m_node.m_mesh.m_fWeldDistance) << c.pName;
        EXPECT_EQ(c.nFork, m_node.m_shape.m_nBifurcationIndex) << c.pName;
        // The weld data depends on the enabled property alone. It exists even in rows where the
        // welding flag stays off, such as the one without branch geometry.
        EXPECT_EQ(c.bEnabled, m_node.m_shape.m_pWeld != nullptr) << c.pName;
        // Dropped so that its presence in the next row is the work of that row's compute.
        m_node.m_shape.m_pWeld.reset();
    }
    // The generator belongs to the local model, which ends with this test, while the node lives on
    // in the fixture.
    m_node.m_pGenerator = nullptr;
}

TEST(SpineComputeState, DegradedComputeSparesWeldingWhenItsSettingSaysSo)
{
    ModelComputeState state;
    // Degraded mode by itself does not forbid welding; it takes the mode and the cleared setting
    // together.
    EXPECT_TRUE(state.AllowsWelding());
    state.m_bDegradedMode = true;
    EXPECT_TRUE(state.AllowsWelding());
    state.m_bDegradedAllowWelding = false;
    EXPECT_FALSE(state.AllowsWelding());
}

// --- forces and collisions -------------------------------------------------------------------------

// A force whose collision answer at each spine point a test chooses, and
// which can push every point the same way.
class StubForce : public CNodeForce
{
public:
    const char* GetForceName() const override { return "stub"; }
    ZelGuid GetForceId() const override { return ZelGuid{{1u, 2u, 3u, 4u}}; }
    int GetMeshAssetId() const override { return -1; }
    void SetUsed(bool) override {}
    int GetForceType() const override { return m_nType; }
    bool AreCollisionsOn() const override { return m_bCollisions; }
    int GetKeepAction() const override { return m_nKeep; }

    // Writes the same push whatever the point, through the output reference, replacing what it
    // held.
    void ApplyForce(float, const ZelVector3&, const ZelMatrix3&, const ZelVector3&, const ZelMatrix3&,
                    const ZelVector3&, const ZelVector3&, ZelVector3& vResult) const override
    {
        vResult = m_vPush;
    }

    // Finds the point's index from its distance, so a test can name a point by number. Without an
    // answer function it reports 0, no collision. fStep must not be 0.
    int TestCollision(const ZelVector3&, const ZelVector3& vPosition, ZelVector3& vDirection, float fStep, float,
                      float, float fDistance) const override
    {
        ++m_nTests;
        // Rounds instead of truncating, because a sum of float steps may come out just under a
        // whole number: 9.9999 has to count as point 10.
        const int j = static_cast<int>(std::lround(fDistance / fStep));
        return m_fnAnswer ? m_fnAnswer(j, vPosition, vDirection) : 0;
    }

    int m_nType = 0;
    bool m_bCollisions = false;
    int m_nKeep = CNodeForce::kKeepAll;
    ZelVector3 m_vPush;
    // Takes the point index, its position and the direction, which it may rewrite to deflect the
    // spine; returns a collision code.
    std::function<int(int, const ZelVector3&, ZelVector3&)> m_fnAnswer;
    // Mutable because the const TestCollision counts its calls here.
    mutable int m_nTests = 0;
};

class SpineForces : public SpineFixture
{
protected:
    // Members are built before the constructor's body runs, so the node is given a complete force.
    SpineForces() { m_node.Forces().AddForceProperty(&m_force, true); }

    // Answers nCode at point j of the parts the predicate accepts.
    void AnswerAt(int j, int nCode, std::function<bool(const ZelVector3&)> fnOnPart = nullptr)
    {
        // Captures by value, since the function is stored in the force and runs after AnswerAt has
        // returned.
        m_force.m_fnAnswer = [j, nCode, fnOnPart](int k, const ZelVector3& vPosition, ZelVector3&) {
            // The conditional applies to the whole && expression: nCode needs both the right index
            // and, if there is a predicate, its consent. Otherwise the answer is 0.
            return k == j && (!fnOnPart || fnOnPart(vPosition)) ? nCode : 0;
        };
    }

    StubForce m_force;
};

TEST_F(SpineForces, AStopBreaksTheSpineAfterTheCollision)
{
    AnswerAt(10, CNodeForce::kCollisionStop);
    m_node.ComputeSkeleton();
    ASSERT_EQ(50u, Part(0).size());
    EXPECT_TRUE(m_node.m_shape.m_aBreaks[0].m_bBroken);
    // The break lies one point past the collision: a stop at point 10 gives (10 + 1) / 49.
    EXPECT_FLOAT_EQ(11.0f / 49.0f, m_node.m_shape.m_aBreaks[0].m_fBreakPercent);
    // Points 0 to 10 make 11 tests. The part still has its 50 points, so growth goes on without
    // testing.
    EXPECT_EQ(11, m_force.m_nTests) << "no further tests on a stopped part";
    EXPECT_EQ(-1.0f, m_node.m_shape.m_afCutPercent[0]);
}

TEST_F(SpineForces, AStopOnAForkBreaksThatForkAfterTheCollision)
{
    SetFloat(CSpineNode::kBifurcationChance, 1.0f);
    // Both forks reach index 30, and only part 1 has a positive Y there, so the predicate singles
    // it out.
    AnswerAt(30, CNodeForce::kCollisionStop, [](const ZelVector3& v) { return v.y > 0.0f; });
    m_node.ComputeSkeleton();
    ASSERT_TRUE(IsBifurcated());
    EXPECT_FALSE(m_node.m_shape.m_aBreaks[0].m_bBroken);
    EXPECT_TRUE(m_node.m_shape.m_aBreaks[1].m_bBroken);
    EXPECT_FLOAT_EQ(31.0f / 49.0f, m_node.m_shape.m_aBreaks[1].m_fBreakPercent);
    EXPECT_FALSE(m_node.m_shape.m_aBreaks[2].m_bBroken);
}

TEST_F(SpineForces, BothForksCutNearTheSpotUnforkByTheUncutLength)
{
    // Spot 0.4 of a 20-unit spine, start radius 0.5: the forks stay when
    // their nearer cut lies at least 6 x 0.5 = 3 units past the spot,
    // measured on the uncut spine the cut percents are fractions of (the
    // first cut has shortened the spine's length by then).
    struct Case
    {
        int m_nCutPoint;
        bool m_bForked;
    };
    const Case aCases[] = {
        {25, false}, // (25/49 - 0.4) x 20 = 2.2
        {30, true},  // 4.2; on the cut length 4.2 x 30/49 = 2.6 would unfork
        {40, true},  // 8.3
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.m_nCutPoint);
        SetFloat(CSpineNode::kBifurcationChance, 1.0f);
        SetFloat(CSpineNode::kBranchRadius, 0.5f);
        // The main part runs along Z with Y at 0, so this accepts points of the two forks only. At
        // point 25, five steps past the fork, |y| is already 5 x 0.408 x 0.383 = 0.78.
        AnswerAt(c.m_nCutPoint, CNodeForce::kCollisionCut,
                 [](const ZelVector3& v) { return std::fabs(v.y) > 1e-3f; });
        m_node.ComputeSkeleton();
        // The two assertions guard the premises of the table: a radius of 0.5 sets the limit of 3
        // units and the spot of 0.4 is where it is measured from.
        ASSERT_FLOAT_EQ(0.5f, m_node.m_shape.m_fStartRadius);
        ASSERT_FLOAT_EQ(0.4f, m_node.m_shape.m_fBifurcationPercent);
        const float fCut = static_cast<float>(c.m_nCutPoint) / 49.0f;
        // The cut percents remain stored in the row that loses its forks as well.
        EXPECT_FLOAT_EQ(fCut, m_node.m_shape.m_afCutPercent[1]);
        EXPECT_FLOAT_EQ(fCut, m_node.m_shape.m_afCutPercent[2]);
        EXPECT_EQ(IsBifurcated(), c.m_bForked);
    }
}

TEST_F(SpineForces, ACutShortensTheSpineAndGrowthGoesOn)
{
    AnswerAt(24, CNodeForce::kCollisionCut);
    m_node.ComputeSkeleton();
    ASSERT_EQ(50u, Part(0).size());
    EXPECT_FLOAT_EQ(24.0f / 49.0f, m_node.m_shape.m_afCutPercent[0]);
    // The length shrinks to 20 x 24 / 49 = 9.8, but the point list is not trimmed; the cut percent
    // tells where the part ends.
    EXPECT_FLOAT_EQ(20.0f * 24.0f / 49.0f, m_node.m_shape.m_fSpineLength);
    EXPECT_FLOAT_EQ(m_node.m_shape.m_fSpineLength, m_node.GetLength());
    // Unlike a stop, a cut does not end the tests: one for each of the 50 points.
    EXPECT_EQ(50, m_force.m_nTests);
    EXPECT_FALSE(m_node.m_shape.m_aBreaks[0].m_bBroken);
}

TEST_F(SpineForces, ARemoveResetsTheSkeleton)
{
    // One remove answer discards the whole skeleton, including the points grown before it, and
    // leaves the node without a valid position.
    AnswerAt(5, CNodeForce::kCollisionRemove);
    m_node.ComputeSkeleton();
    EXPECT_TRUE(Part(0).empty());
    EXPECT_FALSE(m_node.HasValidPosition());
    EXPECT_EQ(0.0f, m_node.m_shape.m_fSpineLength);
}

TEST_F(SpineForces, AnUnknownResultIsReportedAndIgnored)
{
    // 7 is not a known collision code. It costs one error line, and the spine grows as if nothing
    // had been hit.
    AnswerAt(5, 7);
    m_node.ComputeSkeleton();
    EXPECT_EQ(50u, Part(0).size());
    const std::string strLine =
        std::string("<error>[INTERNAL ERROR - '") + m_node.GetName() + "']Invalid collision type.\n";
    EXPECT_EQ(1u, m_app.CountConsole(strLine)) << m_app.ConsoleText();
    EXPECT_FALSE(m_node.m_shape.m_aBreaks[0].m_bBroken);
}

TEST_F(SpineForces, ADeflectionTurnsTheRestOfTheSpine)
{
    // AnswerAt cannot be used here because a deflection must also write the new direction. The
    // answer comes at point 0 alone, so the later points show that the turned direction is carried
    // on.
    m_force.m_fnAnswer = [](int j, const ZelVector3&, ZelVector3& vDirection) {
        if (j != 0)
            return 0;
        vDirection = ZelVector3(0.0f, 1.0f, 0.0f);
        // The cast gives both returns the type int, which a lambda without a declared return type
        // needs.
        return static_cast<int>(CNodeForce::kCollisionDeflected);
    };
    m_node.ComputeSkeleton();
    const float fStep = 20.0f / 49.0f;
    ExpectNear(ZelVector3(0.0f, fStep, 0.0f), Part(0)[1].m_vPosition, "after the deflection");
    // 49 steps along Y add up to the full 20 units: the deflection changes the heading, not the
    // length.
    ExpectNear(ZelVector3(0.0f, 49.0f * fStep, 0.0f), Part(0)[49].m_vPosition, "tip");
    ExpectNear(ZelVector3(0.0f, 1.0f, 0.0f), Row(Part(0)[1].m_mFrame, 2), "frame");
}

TEST_F(SpineForces, AForceTurnsTheDirectionBeforeThePointsFrame)
{
    m_force.m_vPush = ZelVector3(0.0f, 1.0f, 0.0f);
    m_node.ComputeSkeleton();
    // The push of (0, 1, 0) on the direction (0, 0, 1) gives (0, 1, 1), and normalised each part
    // is the root of 0.5, or 0.707. It shows in the first frame already, so the force acts before
    // the frame is built and the first step taken.
    const float h = std::sqrt(0.5f);
    ExpectNear(ZelVector3(0.0f, h, h), Row(Part(0)[0].m_mFrame, 2), "first frame");
    ExpectNear(ZelVector3(0.0f, h, h) * (20.0f / 49.0f), Part(0)[1].m_vPosition, "second point");
}

TEST_F(SpineForces, MeshForceKeepRules)
{
    struct Case
    {
        const char* pName;
        bool bCollisions;
        int nKeep;
        bool bHit;
        bool bKept;
    };
    // Keep hits drops a spine that was never touched, keep misses drops one that was. With
    // collisions off the keep action has no say and the spine stays.
    const Case cases[] = {
        {"keep hits, untouched", true, CNodeForce::kKeepHits, false, false},
        {"keep hits, hit", true, CNodeForce::kKeepHits, true, true},
        {"keep misses, hit", true, CNodeForce::kKeepMisses, true, false},
        {"keep misses, untouched", true, CNodeForce::kKeepMisses, false, true},
        {"collisions off", false, CNodeForce::kKeepHits, false, true},
    };
    m_force.m_nType = CNodeForce::kForceTypeMesh;
    for (const Case& c : cases)
    {
        m_force.m_bCollisions = c.bCollisions;
        m_force.m_nKeep = c.nKeep;
        // A deflection serves as the hit because it does not stop, cut or remove the spine by
        // itself, so a missing skeleton can only come from the keep rule. A single hit at point 3
        // is enough.
        m_force.m_fnAnswer = [&c](int j, const ZelVector3&, ZelVector3&) {
            return c.bHit && j == 3 ? static_cast<int>(CNodeForce::kCollisionDeflected) : 0;
        };
        m_node.ComputeSkeleton();
        EXPECT_EQ(c.bKept, !Part(0).empty()) << c.pName;
        EXPECT_EQ(c.bKept, m_node.HasValidPosition()) << c.pName;
    }
}

TEST_F(SpineForces, SameSeedsGiveTheSameSkeleton)
{
    // Turns on the random parts of growth, perturbance, jinks and an even chance of forking, so
    // that the seed has something to decide.
    SetBool(CSpineNode::kSpinePerturbance, true);
    SetFloat(CSpineNode::kSpineJinkFrequency, 0.5f);
    SetFloat(CSpineNode::kBifurcationChance, 0.5f);
    m_force.m_vPush = ZelVector3(0.1f, 0.0f, 0.0f);

    // Flattens a grown skeleton to 12 floats a point, 3 for the position and 9 for the frame. A
    // fork present in one run and not in the other changes the vector's size and so counts as a
    // difference too.
    auto grow = [this](float fSeed) {
        SetFloat(CSpineNode::kSpineDisturbanceSeed, fSeed);
        m_node.ComputeSkeleton();
        std::vector<float> values;
        for (int p = 0; p < SpineShape::kPartCount; ++p)
        {
            for (const SpineVertex& point : Part(p))
            {
                values.insert(values.end(), {point.m_vPosition.x, point.m_vPosition.y, point.m_vPosition.z});
                values.insert(values.end(), point.m_mFrame.m_af, point.m_mFrame.m_af + 9);
            }
        }
        return values;
    };
    const std::vector<float> first = grow(15000.0f);
    // Compares the floats exactly, without tolerance: a repeated seed has to repeat the same
    // arithmetic. A seed only 1 higher must already grow another shape.
    EXPECT_EQ(first, grow(15000.0f));
    EXPECT_NE(first, grow(15001.0f));
    // Perturbance off keeps the spine straight, whatever the seed.
    SetBool(CSpineNode::kSpinePerturbance, false);
    // The push would bend the spine towards X even without perturbance, so it goes before
    // straightness is checked.
    m_force.m_vPush = ZelVector3();
    // Called for its effect on the node; the returned values are not needed.
    grow(123.0f);
    EXPECT_NEAR(0.0f, Part(0).back().m_vPosition.x, kTolerance);
    EXPECT_NEAR(0.0f, Part(0).back().m_vPosition.y, kTolerance);
}

} // namespace
