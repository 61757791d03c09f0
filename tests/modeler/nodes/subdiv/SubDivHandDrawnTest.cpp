/*
 * Tests a single hand-drawn subdivision branch in small fixtures, away from a whole tree compute.
 * Control points go into the branch's HandDrawnRecord, ComputeSkeleton samples them into the curve
 * of m_pDrawnPath, and the skeleton is then regrown along that curve, with size scaling, forces
 * and disturbance applied. The later tests use GetHandDrawnEditing on the same branch to make
 * control point objects, to turn a pick into a start for a child, and to switch drawing on and
 * off. Curve and control point lists live in m_pDrawnPath, so a compute has to come before they
 * are read, and leaving the drawn state frees them.
 */
#include "../RecordingControlPointModel.h"
#include "SubDivBranchFixture.h"

#include "ZelProperty.h"
#include "forces/CControlPoint.h"
#include "node/CNodeForce.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeEditRecord.h"
#include "node/NodePropertyRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Reads one axis as three consecutive floats of the matrix: axis 2 starts at element 6, and is the
// direction in which a skeleton point grows.
ZelVector3 Axis(const ZelMatrix3& m, int nAxis)
{
    return ZelVector3::Load(m.m_af + 3 * nAxis);
}

// The tolerance holds for each component on its own, not for the distance between the points. A
// tolerance of 0 demands equal values. The checks are not fatal, so a loop of calls reports each
// bad point.
void ExpectNear(const ZelVector3& expected, const ZelVector3& actual, float fTolerance, const std::string& what)
{
    EXPECT_NEAR(expected.x, actual.x, fTolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, fTolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, fTolerance) << what;
}

// Points go up +Z from the origin, nCount - 1 steps in all: Line(4, 1.0f) gives z = 0, 1, 2, 3, a
// single straight Bezier segment of length 3.
std::vector<ZelVector3> Line(size_t nCount, float fStep)
{
    std::vector<ZelVector3> points;
    for (size_t i = 0; i < nCount; ++i)
        points.push_back(ZelVector3(0.0f, 0.0f, fStep * static_cast<float>(i)));
    return points;
}

// A force that pushes along a fixed direction and counts collision tests.
class PushingForce : public CNodeForce
{
public:
    const char* GetForceName() const override { return "Pushing"; }
    ZelGuid GetForceId() const override { return ZelGuid{{5, 6, 7, 8}}; }
    int GetMeshAssetId() const override { return -1; }
    void SetUsed(bool) override {}
    // Overwrites vResult instead of adding to it, and ignores position and frames, so the push is
    // the same at each point of the branch.
    void ApplyForce(float fStrength, const ZelVector3&, const ZelMatrix3&, const ZelVector3&, const ZelMatrix3&,
                    const ZelVector3&, const ZelVector3&, ZelVector3& vResult) const override
    {
        vResult = m_vPush * fStrength;
    }
    // Answers that the branch is to be removed on the first test. A build that asked for
    // collisions would therefore show up twice, in the counter and in a shortened skeleton.
    int TestCollision(const ZelVector3&, const ZelVector3&, ZelVector3&, float, float, float, float) const override
    {
        ++m_nTests;
        return kCollisionRemove;
    }

    ZelVector3 m_vPush;
    // Mutable because the collision test that counts here is a const method.
    mutable int m_nTests = 0;
};

// Fixture S with the branch hand drawn (start size scalar 1, no offsets) as
// a node of a recording model; the cage sits at the origin with identity
// frames, so the branch's start frame is the identity.
class SubDivHandDrawn : public SubDivBranchFixture
{
protected:
    // The branch belongs to the base fixture and is already built here, so it can be tied to the
    // generator and given its drawing record in the body.
    SubDivHandDrawn() : m_generator(&m_model, "B", 2)
    {
        m_branch.m_pGenerator = &m_generator;
        // With no start angle the branch sets out along the +Z of its start frame, which lets the
        // tests compare skeleton positions with control points directly.
        SetFloat(m_branch, CSubDivNode::kSpineStartAngle, 0.0f);
        m_branch.m_pHandDrawn = std::make_unique<HandDrawnRecord>();
        Source().m_fStartSizeScalar = 1.0f;
    }
    // The base fixture's branch outlives this class's members. Its control point objects are
    // released while the model they were listed in still exists, and the generator pointer is
    // cleared before the generator goes away.
    ~SubDivHandDrawn() override
    {
        m_branch.GetHandDrawnEditing().ReleaseControlPointObjects();
        m_branch.m_pGenerator = nullptr;
    }

    HandDrawnRecord& Source() { return *m_branch.m_pHandDrawn; }
    // Needs m_pDrawnPath, which the first ComputeSkeleton makes. The reference ends with the path,
    // so it must not be kept across leaving the drawn state.
    const std::vector<ZelVector3>& Curve() const { return m_branch.m_pDrawnPath->m_vCurvePoints; }
    // The live list of the path and not a copy: a later compute can change what an earlier
    // reference shows, so tests that compare before and after copy it first.
    std::vector<CControlPoint*>& Points() { return m_branch.m_pDrawnPath->m_vManipulators; }

    // Declared before m_generator, which is given its address, so that the model is built first
    // and destroyed last.
    RecordingModel m_model;
    StandInGenerator m_generator;
};

// The accuracy setting is the number of curve samples: 2 leaves just the end anchors, 3 adds the
// middle one.
TEST_F(SubDivHandDrawn, OneSegmentSamplesItsAnchorsAndItsMiddle)
{
    // Symmetric about z = 2, so that resampling keeps the middle sample.
    Source().m_vTransformedControlPoints = {ZelVector3(0, 0, 0), ZelVector3(1, 0, 1), ZelVector3(1, 0, 3),
                                            ZelVector3(0, 0, 4)};
    SetInt(m_branch, CSubDivNode::kSegmentsAccuracy, 2);
    m_branch.ComputeSkeleton();
    ASSERT_NE(nullptr, m_branch.m_pDrawnPath);
    ASSERT_EQ(2u, Curve().size());
    ExpectNear(ZelVector3(0, 0, 0), Curve()[0], 1e-5f, "first anchor");
    ExpectNear(ZelVector3(0, 0, 4), Curve()[1], 1e-5f, "last anchor");
    // With two samples the length is the chord between the anchors, 4, although the Bezier itself
    // bulges sideways to x = 0.75.
    EXPECT_NEAR(4.0f, m_branch.m_fLength, 1e-5f);
    EXPECT_TRUE(Source().m_bFrameKnown);

    SetInt(m_branch, CSubDivNode::kSegmentsAccuracy, 3);
    m_branch.ComputeSkeleton();
    ASSERT_EQ(3u, Curve().size());
    // (P0 + 3 P1 + 3 P2 + P3) / 8.
    ExpectNear(ZelVector3(0.75f, 0.0f, 2.0f), Curve()[1], 1e-5f, "Bezier point at s = 0.5");
    // The skeleton has as many points as the curve has samples. It is grown step by step rather
    // than copied, hence the wider tolerance at its end.
    ASSERT_EQ(3u, m_branch.m_vecSkeleton.size());
    ExpectNear(Curve()[2], m_branch.m_vecSkeleton[2].m_vPosition, 1e-4f, "the regrown skeleton ends on the curve");
}

// The drawn length is multiplied by the local size scalar over the scalar stored with the drawing.
// For the line of length 3, a local 0.5 over a stored 2 gives 3 * 0.5 / 2 = 0.75, and a local 1
// over a stored 0.5 gives 6.
TEST_F(SubDivHandDrawn, AStraightLineGrowsStraightScaledByTheSizeScalarRatio)
{
    Source().m_vTransformedControlPoints = Line(4, 1.0f);
    struct Case
    {
        float fStartSizeScalar;
        float fLocalSizeScalar;
        float fLength;
    };
    const Case cases[] = {{1.0f, 1.0f, 3.0f}, {0.5f, 1.0f, 6.0f}, {1.0f, 2.0f, 6.0f}, {2.0f, 0.5f, 0.75f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fStartSizeScalar);
        SCOPED_TRACE(c.fLocalSizeScalar);
        Source().m_fStartSizeScalar = c.fStartSizeScalar;
        m_branch.SetLocalSizeScalar(c.fLocalSizeScalar);
        m_branch.ComputeSkeleton();
        const std::vector<SpineVertex>& skeleton = m_branch.m_vecSkeleton;
        // No accuracy is set here, so this is the fixture's own: 21 points make 20 equal steps,
        // and point i lies at i / 20 of the length.
        ASSERT_EQ(21u, skeleton.size());
        EXPECT_NEAR(c.fLength, m_branch.m_fLength, 1e-4f);
        for (size_t i = 0; i < skeleton.size(); ++i)
        {
            const float z = c.fLength * static_cast<float>(i) / 20.0f;
            ExpectNear(ZelVector3(0.0f, 0.0f, z), skeleton[i].m_vPosition, 1e-4f, "point " + std::to_string(i));
            ExpectNear(ZelVector3(0.0f, 0.0f, 1.0f), Axis(skeleton[i].m_mFrame, 2), 1e-5f, "direction");
        }
    }
}

// Offsets are added to the control points one by one, which needs a list of the same length. With
// four points, lists of 0, 3 and 5 offsets are ignored as a whole, not applied in part, and just
// the list of 4 lifts the end to y = 2.
TEST_F(SubDivHandDrawn, OffsetsApplyOnlyWhenTheirCountMatches)
{
    Source().m_vTransformedControlPoints = Line(4, 1.0f);
    const ZelVector3 vShift(0.0f, 2.0f, 0.0f);
    struct Case
    {
        size_t nOffsets;
        float fEndY;
    };
    for (const Case& c : {Case{0, 0.0f}, Case{3, 0.0f}, Case{5, 0.0f}, Case{4, 2.0f}})
    {
        SCOPED_TRACE(c.nOffsets);
        Source().m_vControlPointOffsets.assign(c.nOffsets, vShift);
        m_branch.ComputeSkeleton();
        ExpectNear(ZelVector3(0.0f, c.fEndY, 3.0f), m_branch.m_pDrawnPath->m_vControlPointPositions[3], 1e-5f,
                   "last control point");
        // The shift has to reach the sampled curve as well as the stored control point positions.
        ExpectNear(ZelVector3(0.0f, c.fEndY, 3.0f), Curve().back(), 1e-4f, "curve end");
    }
}

// A whole drawing has 3n + 1 points. Points left over after the last whole segment give a straight
// piece to the last point, and those in between do not bend it.
TEST_F(SubDivHandDrawn, CountsOtherThanWholeSegmentsEndAtTheLastPoint)
{
    struct Case
    {
        std::vector<ZelVector3> points;
        float fLength;
    };
    // Two points and three points hold no whole segment, so both run straight to z = 5 and the
    // point at x = 3 is passed over. Six points are one segment up to z = 3 plus two more: the
    // point at x = 4 is skipped and the line goes on to z = 7.
    const Case cases[] = {
        {{ZelVector3(0, 0, 0), ZelVector3(0, 0, 5)}, 5.0f},
        {{ZelVector3(0, 0, 0), ZelVector3(3, 0, 1), ZelVector3(0, 0, 5)}, 5.0f},
        {{ZelVector3(0, 0, 0), ZelVector3(0, 0, 1), ZelVector3(0, 0, 2), ZelVector3(0, 0, 3), ZelVector3(4, 0, 3),
          ZelVector3(0, 0, 7)},
         7.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.points.size());
        Source().m_vTransformedControlPoints = c.points;
        m_branch.ComputeSkeleton();
        ASSERT_EQ(21u, Curve().size());
        ExpectNear(c.points.back(), Curve().back(), 1e-4f, "the curve ends at the last point");
        // A curve pulled toward a skipped point would be longer than the straight distance, so the
        // length shows what the end point alone would not.
        EXPECT_NEAR(c.fLength, m_branch.m_fLength, 1e-3f) << "straight to the last point";
    }
}

// One point gives no direction to grow in. The compute then leaves the earlier skeleton in place
// instead of clearing it.
TEST_F(SubDivHandDrawn, FewerThanTwoPointsKeepThePreviousSkeleton)
{
    Source().m_vTransformedControlPoints = Line(4, 1.0f);
    m_branch.ComputeSkeleton();
    // A copy, because the next compute works on the branch's own vector.
    const std::vector<SpineVertex> before = m_branch.m_vecSkeleton;
    Source().m_vTransformedControlPoints = Line(1, 1.0f);
    m_branch.ComputeSkeleton();
    ASSERT_EQ(before.size(), m_branch.m_vecSkeleton.size());
    // Zero tolerance: the skeleton must be the same one, not one regrown to nearly the same place.
    ExpectNear(before.back().m_vPosition, m_branch.m_vecSkeleton.back().m_vPosition, 0.0f, "unchanged");
}

TEST_F(SubDivHandDrawn, ForcesBendADrawnBranchCollisionsDoNotTouchIt)
{
    Source().m_vTransformedControlPoints = Line(4, 1.0f);
    PushingForce force;
    NodeForceProperty entry;
    entry.m_pForce = &force;
    entry.m_fStrengthScale = 1.0f;
    // The entry takes part in the compute by this bit as well as by its strength scale.
    entry.SetActiveBit(true);
    m_branch.Forces().GetForceProperties().push_back(entry);

    // The entry holds a pointer to the force, so a push set after the entry was added still
    // reaches the compute.
    force.m_vPush = ZelVector3(0.5f, 0.0f, 0.0f);
    m_branch.ComputeSkeleton();
    const std::vector<SpineVertex>& skeleton = m_branch.m_vecSkeleton;
    ASSERT_EQ(21u, skeleton.size()) << "a collision that removes a grown branch leaves a drawn one";
    EXPECT_EQ(0, force.m_nTests);
    EXPECT_GT(skeleton.back().m_vPosition.x, 0.5f) << "bent toward +X";
    // A force turns the growth direction and does not stretch it: the line of length 3 in 20 steps
    // keeps steps of 0.15 while it bends.
    for (size_t i = 1; i < skeleton.size(); ++i)
        EXPECT_NEAR(0.15f, Distance(skeleton[i - 1].m_vPosition, skeleton[i].m_vPosition), 1e-4f) << i;
}

TEST_F(SubDivHandDrawn, AWiggleInTheDrawingDoesNotMirrorTheDisturbance)
{
    // Disturbance turns the growing frame about its own axes, so a path
    // frame that rolled half a turn would mirror all later disturbance. A
    // straight drawn line and one with a slight wiggle (first toward -X,
    // then back toward +X) keep their frames' side axes alike and grow
    // alike under the same disturbance; a half turn where the wiggle turns
    // back would send the wiggled branch off to the mirrored side.
    SetInt(m_branch, CSubDivNode::kSegmentsAccuracy, 41);
    SetBool(m_branch, CSubDivNode::kPerturbanceEnabled, true);
    SetFloat(m_branch, CSubDivNode::kPerturbanceDisturbance, 0.05f); // 2.25 degrees a turn
    SetFloat(m_branch, CSubDivNode::kPerturbanceJinkFrequency, 0.0f);
    // One fixed seed for both computes, so that a difference between the two branches comes from
    // their path frames and not from other random values.
    SetFloat(m_branch, CSubDivNode::kPerturbanceSeed, 4321.0f);

    Source().m_vTransformedControlPoints = Line(4, 2.0f);
    m_branch.ComputeSkeleton();
    // Copied before the second compute replaces the skeleton. Both drawings run from z = 0 to z =
    // 6 with the same number of samples, so points can be compared by index.
    const std::vector<SpineVertex> straight = m_branch.m_vecSkeleton;
    // Within 0.06 of the line.
    Source().m_vTransformedControlPoints = {ZelVector3(0, 0, 0), ZelVector3(-0.2f, 0, 2), ZelVector3(0.2f, 0, 4),
                                            ZelVector3(0, 0, 6)};
    m_branch.ComputeSkeleton();
    const std::vector<SpineVertex>& wiggled = m_branch.m_vecSkeleton;
    ASSERT_EQ(41u, straight.size());
    ASSERT_EQ(41u, wiggled.size());

    float fLargestApart = 0.0f;
    for (size_t i = 0; i < straight.size(); ++i)
        fLargestApart = std::max(fLargestApart, Distance(straight[i].m_vPosition, wiggled[i].m_vPosition));
    // Guards the check below: if the disturbance hardly moved the tip, a mirrored growth would
    // also stay close to the straight one and the test would pass for no reason.
    EXPECT_GT(Distance(straight.back().m_vPosition, ZelVector3(0.0f, 0.0f, 6.0f)), 0.5f)
        << "the disturbance moves the tip far enough for a mirrored growth to show";
    EXPECT_LT(fLargestApart, 0.15f) << "the wiggled branch grows away from the straight one";
}

// Points 0, 3 and 6 are knots, and the handles next to a knot belong to it. Compute first, then
// create the objects: they are placed from the path that the compute makes.
TEST_F(SubDivHandDrawn, ControlPointsAreNamedLinkedAndReusedWhileTheirCountStays)
{
    Source().m_vTransformedControlPoints = Line(7, 1.0f);
    m_branch.ComputeSkeleton();
    m_branch.GetHandDrawnEditing().CreateControlPointObjects();
    std::vector<CControlPoint*>& p = Points();
    ASSERT_EQ(7u, p.size());
    struct Case
    {
        int nKind;
        int nFirst;
        int nSecond;
        int nPrevKnot;
        int nNextKnot;
    };
    // Columns are kind, first and second link, previous and next knot, with -1 for none. The links
    // are direct neighbours: a knot links to its handles and a handle to its own knot. A handle
    // shares the previous and next knot of its owner, so in-handle 2, which belongs to knot 3, has
    // knots 0 and 6.
    const Case cases[7] = {
        {CControlPoint::kPoint, -1, 1, -1, 3},    {CControlPoint::kOutHandle, 0, -1, -1, 3},
        {CControlPoint::kInHandle, -1, 3, 0, 6},  {CControlPoint::kPoint, 2, 4, 0, 6},
        {CControlPoint::kOutHandle, 3, -1, 0, 6}, {CControlPoint::kInHandle, -1, 6, 3, -1},
        {CControlPoint::kPoint, 5, -1, 3, -1},
    };
    // Turns the -1 of the table into a null pointer, so that a missing neighbour is compared in
    // the same way as an existing one.
    auto at = [&p](int i) -> CControlPoint* { return i < 0 ? nullptr : p[static_cast<size_t>(i)]; };
    for (int i = 0; i < 7; ++i)
    {
        const std::string what = "point " + std::to_string(i);
        ASSERT_NE(nullptr, p[static_cast<size_t>(i)]) << what;
        const CControlPoint& point = *p[static_cast<size_t>(i)];
        const Case& c = cases[i];
        EXPECT_EQ(c.nKind, point.GetKind()) << what;
        EXPECT_EQ(at(c.nFirst), point.GetFirstLink()) << what;
        EXPECT_EQ(at(c.nSecond), point.GetSecondLink()) << what;
        EXPECT_EQ(at(c.nPrevKnot), point.GetPrevious()) << what;
        EXPECT_EQ(at(c.nNextKnot), point.GetNext()) << what;
        EXPECT_STREQ(("cp." + std::to_string(i)).c_str(), point.GetName()) << what;
        EXPECT_EQ(&m_branch, point.GetNode()) << what;
        ExpectNear(ZelVector3(0.0f, 0.0f, static_cast<float>(i)), point.GetTranslation(), 1e-5f, what);
    }
    // The model was told of the same objects in the same order as the path holds them.
    EXPECT_EQ(p, m_model.m_vListed);
    // Making the objects also brings the per-point lists of the record to one entry per control
    // point.
    EXPECT_EQ(7u, Source().m_vControlPointStyles.size());
    EXPECT_EQ(7u, Source().m_vControlPointOffsets.size());

    // The build re-places the existing objects itself.
    const std::vector<CControlPoint*> first = p;
    m_branch.ComputeSkeleton();
    EXPECT_EQ(first, Points());
    // Still seven: objects that are reused are not listed a second time.
    EXPECT_EQ(7u, m_model.m_vListed.size());

    Source().m_vTransformedControlPoints = Line(4, 1.0f);
    m_branch.ComputeSkeleton();
    EXPECT_EQ(4u, Points().size()) << "a new count makes new objects";
    // The recording model's list keeps the earlier entries, so the four new objects bring it to 7
    // + 4 = 11.
    EXPECT_EQ(11u, m_model.m_vListed.size());
}

TEST_F(SubDivHandDrawn, ControlPointsOfAPartialSegmentLinkOnlyThoseThatExist)
{
    // Five points: a whole segment and a knot with its out-handle after it.
    Source().m_vTransformedControlPoints = Line(5, 1.0f);
    m_branch.ComputeSkeleton();
    m_branch.GetHandDrawnEditing().CreateControlPointObjects();
    std::vector<CControlPoint*>& p = Points();
    ASSERT_EQ(5u, p.size());
    struct Case
    {
        int nKind;
        int nFirst;
        int nSecond;
        int nPrevKnot;
        int nNextKnot;
    };
    // As in the table for seven points, but with nothing at 5 and 6: knot 3 keeps its out-handle 4
    // and has no next knot, and in-handle 2, which shares its knots, has none either.
    const Case cases[5] = {
        {CControlPoint::kPoint, -1, 1, -1, 3},   {CControlPoint::kOutHandle, 0, -1, -1, 3},
        {CControlPoint::kInHandle, -1, 3, 0, -1}, {CControlPoint::kPoint, 2, 4, 0, -1},
        {CControlPoint::kOutHandle, 3, -1, 0, -1},
    };
    auto at = [&p](int i) -> CControlPoint* { return i < 0 ? nullptr : p[static_cast<size_t>(i)]; };
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(nullptr, p[static_cast<size_t>(i)]);
        const CControlPoint& point = *p[static_cast<size_t>(i)];
        const Case& c = cases[i];
        EXPECT_EQ(c.nKind, point.GetKind());
        EXPECT_EQ(at(c.nFirst), point.GetFirstLink());
        EXPECT_EQ(at(c.nSecond), point.GetSecondLink());
        EXPECT_EQ(at(c.nPrevKnot), point.GetPrevious());
        EXPECT_EQ(at(c.nNextKnot), point.GetNext());
    }
}

// Control point objects go into the model's list, which worker threads must not touch. A compute
// inside a parallel region hands the work to the model's queue, and the objects appear once the
// queue is run outside the region.
TEST_F(SubDivHandDrawn, AComputeOnAWorkerQueuesTheControlPoints)
{
    Source().m_vTransformedControlPoints = Line(4, 1.0f);
    // Node editing and a selected branch make the compute want control points at all; without them
    // an empty list would prove nothing about the worker.
    m_model.m_bNodeEditing = true;
    m_branch.SetSelected(true);
    ASSERT_TRUE(m_branch.IsSelected());
#pragma omp parallel num_threads(2)
    {
#pragma omp single
        // Run by one thread of the team, so there is a single compute and a single queued entry,
        // yet it happens inside the parallel region.
        m_branch.ComputeSkeleton();
    }
    EXPECT_TRUE(Points().empty()) << "nothing made on the worker";
    ASSERT_EQ(1u, m_model.m_vQueued.size());
    // Runs after the region has ended, on the thread of the test, which is why no listing is
    // counted for workers.
    m_model.RunQueue();
    EXPECT_EQ(4u, Points().size());
    EXPECT_EQ(0, m_model.m_nListedOnWorkers);
}

// Leaving drops the drawing record and the built path together. The next compute grows the branch
// the ordinary way, and the conversion then hands back the positions of that new skeleton, so the
// compute has to come first.
TEST_F(SubDivHandDrawn, LeavingFreesThePathAndTheControlPoints)
{
    Source().m_vTransformedControlPoints = Line(4, 1.0f);
    m_branch.ComputeSkeleton();
    m_branch.GetHandDrawnEditing().CreateControlPointObjects();
    ASSERT_EQ(4u, Points().size());
    EXPECT_TRUE(m_branch.GetHandDrawnEditing().LeaveHandDrawn());
    EXPECT_EQ(nullptr, m_branch.m_pDrawnPath);
    EXPECT_EQ(nullptr, m_branch.m_pHandDrawn);

    std::vector<ZelVector3> points;
    m_branch.ComputeSkeleton();
    m_branch.GetHandDrawnEditing().FinishHandDrawnConversion(points);
    ASSERT_EQ(m_branch.m_vecSkeleton.size(), points.size());
    ExpectNear(m_branch.m_vecSkeleton.back().m_vPosition, points.back(), 0.0f, "skeleton points");
}

// The first result is the place along the spine, from 0 to 1, and the second the angle around it
// in whole turns from +Y: +X is -0.25, -X is 0.25. A pick at height 2.5 lies halfway between t = 0
// and t = 0.5 and gives 0.25.
TEST_F(SubDivHandDrawn, APickOnABranchStartsAChildAtTheClosestSpotAndTheAngleAcrossTheView)
{
    // The branch itself with a straight skin spine up +Z (identity frames),
    // t = 0, 0.5, 1 at heights 0, 5, 10.
    m_branch.m_vecSpine.resize(3);
    for (size_t i = 0; i < 3; ++i)
    {
        SpineVertex& point = m_branch.m_vecSpine[i];
        point.m_fPercent = 0.5f * static_cast<float>(i);
        point.m_fDistance = 5.0f * static_cast<float>(i);
        point.m_vPosition = ZelVector3(0.0f, 0.0f, point.m_fDistance);
        point.m_mFrame.SetIdentity();
    }
    const ZelVector3 vRight(1, 0, 0);
    struct Case
    {
        const char* pWhat;
        ZelVector3 vPick;
        ZelVector3 vAxisB;
        ZelVector3 vView;
        bool bStarts;
        float fFrom;
        float fTo;
    };
    // The cross product of vRight and vAxisB must point against the view. (1,0,0) x (0,-1,0) =
    // (0,0,-1) faces a view along +Z and is refused for one along -Z. In the near surface case the
    // plane is y = 0, so the pick (0.5,-1,5) moves to (0.5,0,5), straight toward +X.
    const Case cases[] = {
        // Looking up the branch: the pick itself lies in the plane.
        {"+X side", ZelVector3(1, 0, 5), ZelVector3(0, -1, 0), ZelVector3(0, 0, 1), true, 0.5f, -0.25f},
        {"+Y side", ZelVector3(0, 1, 2.5f), ZelVector3(0, -1, 0), ZelVector3(0, 0, 1), true, 0.25f, 0.0f},
        {"-X side", ZelVector3(-1, 0, 7.5f), ZelVector3(0, -1, 0), ZelVector3(0, 0, 1), true, 0.75f, 0.25f},
        // From the side (looking along +Y): the pick on the near surface is
        // taken onto the plane across the view through the spine.
        {"near surface", ZelVector3(0.5f, -1, 5), ZelVector3(0, 0, 1), ZelVector3(0, 1, 0), true, 0.5f, -0.25f},
        {"plane facing away", ZelVector3(1, 0, 5), ZelVector3(0, -1, 0), ZelVector3(0, 0, -1), false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        float fFrom = -1.0f;
        float fTo = -1.0f;
        // Starts at a value other than 0, so that the check below shows the call setting it, also
        // when it refuses the pick.
        int nPart = 3;
        ASSERT_EQ(c.bStarts, m_branch.GetHandDrawnEditing().GetHandDrawnRange(c.vPick, fFrom, fTo, nPart, vRight,
                                                                              c.vAxisB, c.vView));
        EXPECT_EQ(0, nPart);
        // A refused pick has no start to compare; just its return value and part number count.
        if (!c.bStarts)
            continue;
        EXPECT_NEAR(c.fFrom, fFrom, 1e-5f);
        EXPECT_NEAR(c.fTo, fTo, 1e-5f);
    }

    // No frame, no child: after a failed attachment or without a skin spine.
    float fFrom = -1.0f;
    float fTo = -1.0f;
    int nPart = 0;
    // The spine is still there, so this refusal comes from the failed attachment alone. The flag
    // is then cleared before the spine is emptied, to test the second cause by itself.
    m_branch.m_bAttachFailed = 1;
    EXPECT_FALSE(m_branch.GetHandDrawnEditing().GetHandDrawnRange(ZelVector3(1, 0, 5), fFrom, fTo, nPart, vRight,
                                                                  ZelVector3(0, -1, 0), ZelVector3(0, 0, 1)));
    m_branch.m_bAttachFailed = 0;
    m_branch.m_vecSpine.clear();
    EXPECT_FALSE(m_branch.GetHandDrawnEditing().GetHandDrawnRange(ZelVector3(1, 0, 5), fFrom, fTo, nPart, vRight,
                                                                  ZelVector3(0, -1, 0), ZelVector3(0, 0, 1)));
}

// The same pick on the parent branch, whose frame comes from its own placing rather than from the
// branch's start frame.
TEST_F(SubDivHandDrawn, APickMeetsThePlaneFacingTheCameraOrStartsNoChild)
{
    // The placing branch answers the origin and the identity frame.
    m_parent.m_vecSpine.resize(2);
    // The end of the spine lies at height 10 with t = 1, so a pick at height 5 gives 0.5.
    m_parent.m_vecSpine[1].m_vPosition = ZelVector3(0.0f, 0.0f, 10.0f);
    m_parent.m_vecSpine[1].m_fPercent = 1.0f;
    m_parent.m_vecSpine[1].m_fDistance = 10.0f;
    // Right (1,0,0) x up (0,-1,0) = -Z faces a view along +Z.
    struct Case
    {
        ZelVector3 vView;
        bool bStarts;
    };
    // A view along +X sees the plane edge-on: its dot product with the normal -Z is 0, and that is
    // refused just like a plane turned away.
    for (const Case& c : {Case{ZelVector3(0, 0, 1), true}, Case{ZelVector3(0, 0, -1), false},
                          Case{ZelVector3(1, 0, 0), false}})
    {
        float fFrom = -1.0f;
        float fTo = -1.0f;
        int nPart = 5;
        EXPECT_EQ(c.bStarts,
                  m_parent.GetHandDrawnEditing().GetHandDrawnRange(ZelVector3(1, 0, 5), fFrom, fTo, nPart,
                                                                   ZelVector3(1, 0, 0), ZelVector3(0, -1, 0), c.vView));
        EXPECT_EQ(0, nPart);
        if (c.bStarts)
        {
            EXPECT_NEAR(0.5f, fFrom, 1e-5f);
            EXPECT_NEAR(-0.25f, fTo, 1e-5f) << "a quarter turn from Y toward X";
        }
    }
    // The same pick that succeeded with the view along +Z now fails because the parent gives no
    // frame.
    m_parent.m_bPlaces = false;
    float fFrom = -1.0f;
    float fTo = -1.0f;
    int nPart = 0;
    EXPECT_FALSE(m_parent.GetHandDrawnEditing().GetHandDrawnRange(
        ZelVector3(1, 0, 5), fFrom, fTo, nPart, ZelVector3(1, 0, 0), ZelVector3(0, -1, 0), ZelVector3(0, 0, 1)))
        << "no frame, no child";
}

// --- switching -----------------------------------------------------------------------------------

// Fixture S with node edits on the branch; the cage starts clean.
class SubDivHandDrawnSwitch : public SubDivBranchFixture
{
protected:
    // Edits are created before they can be reset. The records of the application are cleared last,
    // so that nothing noted during this setup is left for a test to find.
    SubDivHandDrawnSwitch()
    {
        m_branch.Edits().CreateNodeEditProperties(m_branch.GetPropertyTemplate());
        m_branch.Edits().ResetEditProperties(m_branch.GetPropertyTemplate());
        m_app.ClearRecords();
    }
    // The edit of one property by its index in the template. It needs the edit properties made in
    // the constructor.
    ZelProperty* Edit(int nIndex) { return m_branch.Records().GetPropertyRecord(nIndex)->GetEditProperty(); }
    // Clears the three dirty flags of the cage, so that a flag found after a switch was set by
    // that switch and not by the preparation before it.
    void CleanCage()
    {
        for (uint8_t uiFlag :
             {NodeFlags::kStateSkeletonDirty, NodeFlags::kStateGeometryDirty, NodeFlags::kStateChildrenDirty})
            m_cage.Flags().SetStateFlag(uiFlag, false);
    }
};

// The perturbance edit goes from 0 to 2 when it is turned off. Keeping edits spares it and the
// forces, but roll, rotation and position go to 0 either way, since the drawing now sets where the
// branch lies.
TEST_F(SubDivHandDrawnSwitch, SwitchingOnTurnsPerturbanceAndForcesOffUnlessEditsAreKept)
{
    for (bool bKeep : {false, true})
    {
        SCOPED_TRACE(bKeep);
        Edit(CSubDivNode::kPerturbanceEnabled)->SetInt(0);
        m_branch.Edits().GetNodeEdits()->m_pAllowForces->SetBool(true);
        Edit(CSubDivNode::kSpineRoll)->SetFloat(0.25f);
        m_branch.Edits().GetNodeEdits()->m_pRotation->SetFloat(0.5f);
        m_branch.Edits().GetNodeEdits()->m_pPosition->SetFloat(0.1f);
        // The second round has to begin with a branch that is not drawn, or the switch would have
        // nothing to turn on.
        m_branch.m_pHandDrawn.reset();
        CleanCage();

        m_branch.GetHandDrawnEditing().SetHandDrawn(true, ZelVector3(), m_branch.m_matFrame, 0.75f, bKeep);
        ASSERT_NE(nullptr, m_branch.m_pHandDrawn);
        EXPECT_EQ(bKeep ? 0 : 2, Edit(CSubDivNode::kPerturbanceEnabled)->GetInt());
        EXPECT_EQ(bKeep, m_branch.Edits().GetNodeEdits()->m_pAllowForces->GetBool());
        EXPECT_EQ(0.0f, Edit(CSubDivNode::kSpineRoll)->GetFloat());
        EXPECT_EQ(0.0f, m_branch.Edits().GetNodeEdits()->m_pRotation->GetFloat());
        EXPECT_EQ(0.0f, m_branch.Edits().GetNodeEdits()->m_pPosition->GetFloat());
        EXPECT_FLOAT_EQ(0.75f, m_branch.m_pHandDrawn->m_fControlPointScalar);
        EXPECT_TRUE(m_cage.Flags().HasStateFlag(NodeFlags::kStateSkeletonDirty))
            << "the cage refines its branches together";
    }
}

// Both records are freed and the cage is marked in all three cases; what differs is the
// perturbance edit. It returns to 0 in ordinary editing and stays at 2 while the view is busy or
// an undo is applied.
TEST_F(SubDivHandDrawnSwitch, LeavingFreesThePathAndRestoresPerturbanceExceptWhileLoadingOrUndoing)
{
    struct Case
    {
        const char* pName;
        bool bBusy;
        bool bUndo;
        bool bRestored;
    };
    const Case cases[] = {
        {"editing", false, false, true}, {"loading", true, false, false}, {"undoing", false, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        m_branch.GetHandDrawnEditing().SetHandDrawn(true, ZelVector3(), m_branch.m_matFrame, 1.0f, false);
        // No compute runs here, so a path is put in by hand to give the switch something to free.
        m_branch.m_pDrawnPath = std::make_unique<SpineHandDrawnRecord>();
        ASSERT_EQ(2, Edit(CSubDivNode::kPerturbanceEnabled)->GetInt());
        CleanCage();
        m_app.m_bActiveViewBusy = c.bBusy;
        m_app.m_bApplyingUndo = c.bUndo;
        m_branch.GetHandDrawnEditing().SetHandDrawn(false, ZelVector3(), m_branch.m_matFrame, 1.0f, false);
        EXPECT_EQ(nullptr, m_branch.m_pHandDrawn);
        EXPECT_EQ(nullptr, m_branch.m_pDrawnPath);
        EXPECT_EQ(c.bRestored ? 0 : 2, Edit(CSubDivNode::kPerturbanceEnabled)->GetInt());
        EXPECT_TRUE(m_cage.Flags().HasStateFlag(NodeFlags::kStateSkeletonDirty));
        // Cleared before the next round, whose switch to drawn runs before the new flags are set
        // and has to count as ordinary editing.
        m_app.m_bActiveViewBusy = false;
        m_app.m_bApplyingUndo = false;
        // Two of the cases leave the edit at 2. Unless it went back to 0, the next round's check
        // for 2 would hold even if switching on did nothing.
        Edit(CSubDivNode::kPerturbanceEnabled)->SetInt(0);
    }
}
} // namespace
