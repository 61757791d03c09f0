/*
 * Grows skeletons under controlled conditions and checks their points, frames, length and
 * validity. Each test sets properties on the fixture's nodes, calls ComputeSkeleton and reads
 * m_vecSkeleton and the flags. The branch on the cage serves for shape, seeds, jinks and forces;
 * the child on a parent branch serves for starting on another branch, where the parent's answers
 * are scripted and its attach and release calls are recorded. Many expectations rely on a length
 * of 20 spread over 21 points, which makes each step 1 long and a point's index equal to its
 * distance from the start.
 */
#include "SubDivBranchFixture.h"

#include "ZelBox.h"
#include "node/CNodeForce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
using SubDivSkeleton = SubDivBranchFixture;

// The matrix holds its axes one after the other, three floats each, so axis 2 starts at element 6.
// In a skeleton frame that axis is the direction of growth.
ZelVector3 Axis(const ZelMatrix3& m, int nAxis)
{
    return ZelVector3::Load(m.m_af + 3 * nAxis);
}

void ExpectNear(const ZelVector3& expected, const ZelVector3& actual, float fTolerance, const std::string& what)
{
    EXPECT_NEAR(expected.x, actual.x, fTolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, fTolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, fTolerance) << what;
}

// Compares bytes, not values, so even a rounding difference in the last bit counts as unequal.
// Only positions and frames are looked at; other fields of the points may differ unnoticed.
bool SameBits(const std::vector<SpineVertex>& a, const std::vector<SpineVertex>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (std::memcmp(&a[i].m_vPosition, &b[i].m_vPosition, sizeof(ZelVector3)) != 0 ||
            std::memcmp(a[i].m_mFrame.m_af, b[i].m_mFrame.m_af, sizeof(a[i].m_mFrame.m_af)) != 0)
            return false;
    }
    return true;
}

// A force whose growth answers are scripted: a fixed direction change, and
// a collision result (with a rewritten direction) at one point.
class ScriptedForce : public CNodeForce
{
public:
    const char* GetForceName() const override { return "Scripted"; }
    ZelGuid GetForceId() const override { return ZelGuid{{1, 2, 3, 4}}; }
    int GetMeshAssetId() const override { return -1; }
    void SetUsed(bool) override {}

    void ApplyForce(float fStrength, const ZelVector3&, const ZelMatrix3&, const ZelVector3&, const ZelMatrix3&,
                    const ZelVector3&, const ZelVector3&, ZelVector3& vResult) const override
    {
        // The counter is mutable because the interface is const. It tells the tests at how many
        // points growth asked for forces.
        ++m_nApplied;
        vResult = m_vPush * fStrength;
    }
    int TestCollision(const ZelVector3&, const ZelVector3&, ZelVector3& vDirection, float, float fRadius, float,
                      float fDistance) const override
    {
        // Recorded before the distance is checked, so the list's size counts every test made,
        // misses included.
        m_vRadii.push_back(fRadius);
        // An exact comparison is enough, because with steps of length 1 the distance at point 3 is
        // exactly 3.
        if (fDistance != m_fHitDistance)
            return kCollisionNone;
        // The direction is rewritten for a deflection alone; with every other result the caller's
        // value stays as it was.
        if (m_nResult == kCollisionDeflected)
            vDirection = m_vDeflected;
        return m_nResult;
    }

    ZelVector3 m_vPush;
    float m_fHitDistance = -1.0f;
    int m_nResult = kCollisionNone;
    ZelVector3 m_vDeflected{1.0f, 0.0f, 0.0f};
    mutable int m_nApplied = 0;
    mutable std::vector<float> m_vRadii;
};

// The entry keeps the plain address of a force that lives on the test's stack. A test that binds
// one therefore has to clear the list before it ends.
void Bind(CNode& node, CNodeForce& force)
{
    NodeForceProperty entry;
    entry.m_pForce = &force;
    entry.m_fStrengthScale = 1.0f;
    entry.SetActiveBit(true);
    node.Forces().GetForceProperties().push_back(entry);
}

TEST_F(SubDivSkeleton, FewerThanTwoPointsGiveTwoOneLengthApart)
{
    for (int nAccuracy : {0, 1})
    {
        SCOPED_TRACE(nAccuracy);
        // One point has neither direction nor length, so both 0 and 1 are raised to 2 points, and
        // the whole length of 7 lies in the single step between them.
        SetInt(m_branch, CSubDivNode::kSegmentsAccuracy, nAccuracy);
        SetFloat(m_branch, CSubDivNode::kSpineLength, 7.0f);
        SetFloat(m_branch, CSubDivNode::kSpineStartAngle, 0.25f);
        m_branch.ComputeSkeleton();
        ASSERT_EQ(2u, m_branch.m_vecSkeleton.size());
        EXPECT_TRUE(m_branch.Flags().HasStateFlag(NodeFlags::kStateValidPosition));
        EXPECT_EQ(7.0f, m_branch.m_fLength);
        const SpineVertex& first = m_branch.m_vecSkeleton[0];
        const ZelVector3 vExpected = first.m_vPosition + Axis(first.m_mFrame, 2) * 7.0f;
        ExpectNear(vExpected, m_branch.m_vecSkeleton[1].m_vPosition, 1e-5f, "the second point");
    }
}

TEST_F(SubDivSkeleton, WithoutPerturbanceAndForcesTheBranchIsStraight)
{
    // A tilted start on a turned, shifted parent frame, with a sink.
    m_root.m_vPlace = ZelVector3(1.0f, -2.0f, 3.0f);
    m_root.m_matPlace.SetIdentity();
    m_root.m_matPlace.RotateY(30.0f);
    // The order is root, cage, branch: the branch is expected to start from the root's new place,
    // which it hangs below through the cage.
    m_cage.ComputeSkeleton();
    SetFloat(m_branch, CSubDivNode::kSpineStartAngle, 0.3f);
    SetFloat(m_branch, CSubDivNode::kSpineLength, 20.0f);
    m_branch.SetSink(0.5f);
    m_branch.ComputeSkeleton();

    const std::vector<SpineVertex>& skeleton = m_branch.m_vecSkeleton;
    ASSERT_EQ(21u, skeleton.size());
    const ZelVector3 vDirection = Axis(skeleton[0].m_mFrame, 2);
    // The initial direction leaves the parent's Z axis by the start angle
    // (54 degrees) and stays across the parent's X axis.
    EXPECT_NEAR(54.0f, AngleDegrees(Axis(m_root.m_matPlace, 2), vDirection), 1e-3f);
    EXPECT_NEAR(0.0f, Dot(Axis(m_root.m_matPlace, 0), vDirection), 1e-6f);
    // The sink pulls the start back along the branch's own direction, not along the parent's axis:
    // half a unit behind the root's place.
    const ZelVector3 vStart = m_root.m_vPlace - vDirection * 0.5f;
    for (size_t t = 0; t < skeleton.size(); ++t)
    {
        SCOPED_TRACE(t);
        ExpectNear(vStart + vDirection * static_cast<float>(t), skeleton[t].m_vPosition, 1e-4f, "point");
        ExpectNear(vDirection, Axis(skeleton[t].m_mFrame, 2), 1e-5f, "direction");
        ExpectNear(Axis(skeleton[0].m_mFrame, 0), Axis(skeleton[t].m_mFrame, 0), 1e-5f, "no roll");
    }
}

TEST_F(SubDivSkeleton, EqualSeedsGrowEqualSkeletons)
{
    CSubDivNode twin;
    m_cage.AddChild(&twin, true);
    ApplySubDivTemplateDefaults(twin);
    // Brings the twin to the 21 points of the fixture's branch; with another count the two could
    // not be compared.
    SetInt(twin, CSubDivNode::kSegmentsAccuracy, 21);
    for (CSubDivNode* pNode : {&m_branch, &twin})
    {
        // Disturbance and jinks are both switched on, so equal results show that both follow from
        // the seed and that nothing carries over from the first node's growth to the second's.
        SetBool(*pNode, CSubDivNode::kPerturbanceEnabled, true);
        SetFloat(*pNode, CSubDivNode::kPerturbanceDisturbance, 0.5f);
        SetFloat(*pNode, CSubDivNode::kPerturbanceJinkFrequency, 0.8f);
        SetFloat(*pNode, CSubDivNode::kPerturbanceSeed, 4321.0f);
        pNode->ComputeSkeleton();
    }
    ASSERT_EQ(21u, twin.m_vecSkeleton.size());
    EXPECT_TRUE(SameBits(m_branch.m_vecSkeleton, twin.m_vecSkeleton));

    // The counterpart of the check above: without it, growth that ignored the seed altogether
    // would pass too.
    SetFloat(twin, CSubDivNode::kPerturbanceSeed, 4322.0f);
    twin.ComputeSkeleton();
    EXPECT_FALSE(SameBits(m_branch.m_vecSkeleton, twin.m_vecSkeleton));
}

TEST_F(SubDivSkeleton, JinksKeepTheirGapAfterTheStart)
{
    // Jinks drawn at every point, no disturbance, no pull back: the branch
    // turns only where a jink happens. 20 steps of 1: the gap is 3 points.
    SetBool(m_branch, CSubDivNode::kPerturbanceEnabled, true);
    SetFloat(m_branch, CSubDivNode::kPerturbanceDisturbance, 0.0f);
    SetFloat(m_branch, CSubDivNode::kPerturbanceReturn, 0.0f);
    SetFloat(m_branch, CSubDivNode::kPerturbanceJinkFrequency, 1.0f);
    SetFloat(m_branch, CSubDivNode::kPerturbanceJinkAmount, 0.5f);
    SetFloat(m_branch, CSubDivNode::kSpineLength, 20.0f);
    m_branch.ComputeSkeleton();

    const std::vector<SpineVertex>& skeleton = m_branch.m_vecSkeleton;
    ASSERT_EQ(21u, skeleton.size());
    std::vector<size_t> turns;
    // A turn needs a step before and a step after the point, so the first and the last point are
    // left out and t runs from 1 to 19.
    for (size_t t = 1; t + 1 < skeleton.size(); ++t)
    {
        const ZelVector3 vIn = skeleton[t].m_vPosition - skeleton[t - 1].m_vPosition;
        const ZelVector3 vOut = skeleton[t + 1].m_vPosition - skeleton[t].m_vPosition;
        if (AngleDegrees(vIn, vOut) > 0.5f)
            turns.push_back(t);
    }
    // Three points pass without a jink after the start (1 to 3), then three between jinks (5 to 7
    // lie between 4 and 8). The next turn would fall on point 20, the tip, where no step follows.
    EXPECT_EQ((std::vector<size_t>{4, 8, 12, 16}), turns);
}

TEST_F(SubDivSkeleton, AZeroLengthLeavesNothingAndReleasesTheCoveredPatches)
{
    SetFloat(m_child, CSubDivNode::kSpineLength, 0.0f);
    // Leftovers of an earlier growth, set by hand so that the checks below can see each of them
    // being cleared.
    m_child.m_vecCoveredParentPatches = {3, 5};
    m_child.m_vecSpine.resize(4);
    m_child.SetBounds(ZelBox(0, 0, 0, 1, 1, 1));
    m_child.m_fLength = 9.0f;
    m_child.ComputeSkeleton();
    EXPECT_TRUE(m_child.m_vecSkeleton.empty());
    EXPECT_TRUE(m_child.m_vecSpine.empty());
    EXPECT_EQ(ZelBox(), m_child.GetBounds());
    EXPECT_FALSE(m_child.Flags().HasStateFlag(NodeFlags::kStateValidPosition));
    EXPECT_EQ(0.0f, m_child.m_fLength);
    ASSERT_EQ(1u, m_parent.m_vReleased.size());
    EXPECT_EQ((std::vector<int>{3, 5}), m_parent.m_vReleased[0]);
    EXPECT_TRUE(m_child.m_vecCoveredParentPatches.empty()) << "released once";

    // The list is empty by now, so a second run must not report to the parent again.
    m_child.ComputeSkeleton();
    EXPECT_EQ(1u, m_parent.m_vReleased.size());
}

TEST_F(SubDivSkeleton, OnABranchTheStartAngleWidensASpreadAndMovesTheStartOut)
{
    struct Case
    {
        float fStartAngle; // x 180 degrees
        float fUpper;
        float fLower;
        float fOffset; // along the start frame's Y axis, in base radii
    };
    // Below 90 degrees the lower spread grows, above it the upper one. At 0 and 180 degrees the
    // factor is 5 (0.4 becomes 2, 0.2 becomes 1), at 45 degrees it is 3 (0.4 becomes 1.2), at 90
    // it is 1. The offset is the size of the angle's cosine, hence the square root of 0.5 at 45
    // degrees.
    const Case cases[] = {
        {0.5f, 0.2f, 0.4f, 0.0f},  // 90 degrees: along the skin normal
        {0.0f, 0.2f, 2.0f, 1.0f},  // 0 degrees: along the parent's spine
        {1.0f, 1.0f, 0.4f, 1.0f},  // 180 degrees: back along it
        {0.25f, 0.2f, 1.2f, std::sqrt(0.5f)},
    };
    m_parent.m_vPlace = ZelVector3(0.0f, 0.0f, 2.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fStartAngle);
        SetFloat(m_child, CSubDivNode::kSpineStartAngle, c.fStartAngle);
        SetFloat(m_child, CSubDivNode::kIntersectionUpperSpread, 0.2f);
        SetFloat(m_child, CSubDivNode::kIntersectionLowerSpread, 0.4f);
        float fUpper = 0.0f;
        float fLower = 0.0f;
        m_child.GetAttachSpreads(fUpper, fLower);
        EXPECT_FLOAT_EQ(c.fUpper, fUpper);
        EXPECT_FLOAT_EQ(c.fLower, fLower);

        m_child.ComputeSkeleton();
        ASSERT_FALSE(m_child.m_vecSkeleton.empty());
        // The radius is the parent's at the start (1.5) and caps the 3 asked.
        EXPECT_EQ(1.5f, m_child.m_fRadius);
        ExpectNear(ZelVector3(0.0f, 1.5f * c.fOffset, 2.0f), m_child.m_vecSkeleton[0].m_vPosition, 1e-5f, "start");
    }
}

TEST_F(SubDivSkeleton, ARefusedAttachmentStillGrowsTheBranch)
{
    struct Case
    {
        const char* pName;
        bool bAttach;
        bool bPlaces;
        bool bCage;
        bool bDeleted;
        bool bValid;
        uint8_t uiFailed;
        size_t nPoints;
    };
    // A refusal costs the child its hole in the parent's skin, not its skeleton: it grows all 21
    // points and only raises the failed flag. Without a start or a cage there is no place to grow
    // from, and the skeleton is emptied.
    const Case cases[] = {
        {"attached", true, true, true, false, true, 0, 21},
        {"refused", false, true, true, false, true, 1, 21},
        {"no start on the parent", true, false, true, false, false, 0, 0},
        {"no cage above the parent", true, true, false, false, false, 0, 0},
        {"deleted keeps its skeleton", true, true, true, true, true, 0, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_parent.m_bAttach = c.bAttach;
        m_parent.m_bPlaces = c.bPlaces;
        m_parent.m_vAttached.clear();
        if (!c.bCage)
            m_root.AddChild(&m_parent, true);
        m_child.Flags().SetNodeFlag(NodeFlags::kNodeDeleted, c.bDeleted);
        // Five stale points tell the outcomes apart: 0 means emptied, 21 grown anew, 5 left alone.
        m_child.m_vecSkeleton.resize(5);
        // A value that is neither 0 nor 1 shows that the flag is written in every case, even for a
        // deleted node whose skeleton is kept.
        m_child.m_bAttachFailed = 7;
        m_child.ComputeSkeleton();
        EXPECT_EQ(c.bValid, m_child.Flags().HasStateFlag(NodeFlags::kStateValidPosition));
        EXPECT_EQ(c.uiFailed, m_child.m_bAttachFailed);
        EXPECT_EQ(c.nPoints, m_child.m_vecSkeleton.size());
        // The parent is asked to attach only once a start has been found; a refusal still counts
        // as having been asked.
        const bool bAsked = c.bPlaces && c.bCage && !c.bDeleted;
        EXPECT_EQ(bAsked ? 1u : 0u, m_parent.m_vAttached.size());
        m_child.Flags().SetNodeFlag(NodeFlags::kNodeDeleted, false);
        // Puts the parent back below the cage, since the case without a cage moved it directly
        // under the root.
        m_cage.AddChild(&m_parent, true);
    }
}

TEST_F(SubDivSkeleton, CollisionResults)
{
    struct Case
    {
        const char* pName;
        int nResult;
        // After a hit at point 3 (distance 3): the step from point 3 to 4.
        ZelVector3 vStep;
        size_t nPoints;
        int nApplied; // forces applied until the end
        size_t nTests;
        size_t nErrors;
    };
    // Forces and collisions are asked at each of the 21 points, the tip included. A stop or a
    // removal at point 3 ends this after points 0 to 3, hence 4 calls of each. An unknown result
    // grows on like a miss but logs one error, as the hit happens at one point only.
    const Case cases[] = {
        {"none", CNodeForce::kCollisionNone, ZelVector3(0, 0, 1), 21, 21, 21, 0},
        {"deflects", CNodeForce::kCollisionDeflected, ZelVector3(1, 0, 0), 21, 21, 21, 0},
        {"stops forces and collisions", CNodeForce::kCollisionStop, ZelVector3(0, 0, 1), 21, 4, 4, 0},
        {"cuts nothing", CNodeForce::kCollisionCut, ZelVector3(0, 0, 1), 21, 21, 21, 0},
        {"removes the node", CNodeForce::kCollisionRemove, ZelVector3(), 0, 4, 4, 0},
        {"unknown", 7, ZelVector3(0, 0, 1), 21, 21, 21, 1},
    };
    SetFloat(m_branch, CSubDivNode::kSpineLength, 20.0f);
    SetFloat(m_branch, CSubDivNode::kPerturbanceReturn, 0.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // The console keeps its text from case to case, so only the increase belongs to this one.
        const size_t nErrorsBefore = m_app.CountConsole("Invalid collision type.");
        ScriptedForce force;
        force.m_fHitDistance = 3.0f;
        force.m_nResult = c.nResult;
        // Drops the entry of the case before, whose force no longer exists, so that only the new
        // one acts.
        m_branch.Forces().GetForceProperties().clear();
        Bind(m_branch, force);
        m_branch.ComputeSkeleton();
        EXPECT_EQ(c.nApplied, force.m_nApplied);
        EXPECT_EQ(c.nTests, force.m_vRadii.size());
        EXPECT_EQ(c.nErrors, m_app.CountConsole("Invalid collision type.") - nErrorsBefore);
        ASSERT_EQ(c.nPoints, m_branch.m_vecSkeleton.size());
        EXPECT_EQ(c.nPoints != 0, m_branch.Flags().HasStateFlag(NodeFlags::kStateValidPosition));
        // A removed node has no points 3 and 4 to measure.
        if (c.nPoints == 0)
            continue;
        // The hit at point 3 acts on the step that leaves it; the step that led there, checked
        // next, still runs straight up.
        ExpectNear(c.vStep, m_branch.m_vecSkeleton[4].m_vPosition - m_branch.m_vecSkeleton[3].m_vPosition, 1e-5f,
                   "step after the hit");
        ExpectNear(ZelVector3(0, 0, 1), m_branch.m_vecSkeleton[3].m_vPosition - m_branch.m_vecSkeleton[2].m_vPosition,
                   1e-5f, "step before the hit");
    }
    m_branch.Forces().GetForceProperties().clear();
}

TEST_F(SubDivSkeleton, ForcesBendUntilACollisionStopsThem)
{
    ScriptedForce force;
    force.m_vPush = ZelVector3(0.5f, 0.0f, 0.0f);
    force.m_fHitDistance = 3.0f;
    force.m_nResult = CNodeForce::kCollisionStop;
    Bind(m_branch, force);
    SetFloat(m_branch, CSubDivNode::kSpineLength, 20.0f);
    // Without the pull back, nothing but the force changes the direction, so the branch must keep
    // its last heading once the stop has come.
    SetFloat(m_branch, CSubDivNode::kPerturbanceReturn, 0.0f);
    m_branch.ComputeSkeleton();
    const std::vector<SpineVertex>& skeleton = m_branch.m_vecSkeleton;
    ASSERT_EQ(21u, skeleton.size());
    // Bent toward +X at the points 0 to 3, straight from there on.
    const ZelVector3 vLast = skeleton[4].m_vPosition - skeleton[3].m_vPosition;
    // The push at point 3 still counts, because forces are applied there before the stop takes
    // effect for the points after it.
    EXPECT_GT(vLast.x, 0.5f);
    for (size_t t = 4; t + 1 < skeleton.size(); ++t)
        ExpectNear(vLast, skeleton[t + 1].m_vPosition - skeleton[t].m_vPosition, 1e-5f, "straight after the stop");
    // The collision radius: base radius x the collision radius scale (1).
    EXPECT_EQ(3.0f, force.m_vRadii.front());
    // The force is a local of this test, so its address must leave the branch before it goes out
    // of scope.
    m_branch.Forces().GetForceProperties().clear();
}
} // namespace
