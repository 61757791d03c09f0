/*
 * Checks a spine node whose shape comes from drawn control points instead of procedural growth.
 * One group of tests puts a hand-drawn record straight into the node, runs ComputeSkeleton, and
 * compares the sampled curve with the spine vertices of part 0. A derived fixture adds a stub
 * force whose collision answers decide where the spine is cut and whether it is kept. The last
 * group starts from a procedural node and switches hand drawing on and off, watching which edits,
 * flags and records change. Inputs have to be set before ComputeSkeleton, because the curve and
 * part 0 hold the result of its latest run.
 */
#include "SpineFixture.h"
#include "../../VectorExpectations.h"
#include "node/NodeGeneratorRules.h"
#include "node/FrameMatrix.h"

#include "../../node/StandInGenerator.h"
#include "../../node/StandInTreeModel.h"
#include "CSplineProperty.h"

#include "TestPropertyContainer.h"
#include "ZelBezierSpline.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "geometry/PolylineFitting.h"
#include "node/AddSplineProperty.h"
#include "node/CNodeForce.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeEditRecord.h"
#include "nodes/spine/SpineDrawnSkeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace
{
const float kTolerance = 1e-4f;

// The matrix stores its rows one after another, so row 2 starts at element 6. nRow must be 0, 1 or
// 2. The tests below read row 2 as the direction of the spine and rows 0 and 1 as the axes across
// it.
ZelVector3 Row(const ZelMatrix3& m, int nRow)
{
    return ZelVector3::Load(m.m_af + 3 * nRow);
}

// Sums the straight chords between neighbouring points. An empty list or a single point gives 0,
// because the loop starts at the second point.
float PolylineLength(const std::vector<ZelVector3>& points)
{
    float fLength = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        fLength += Distance(points[i - 1], points[i]);
    return fLength;
}

// A bent chain of two Bezier segments starting at the node's origin.
std::vector<ZelVector3> BentChain()
{
    // Seven points are 3 * 2 + 1: points 0, 3 and 6 lie on the curve, the others are handles, and
    // point 3 is shared by both segments. The steps into and out of point 3 are both (1, 0.5, 1),
    // so the direction does not jump at the joint.
    return {ZelVector3(0.0f, 0.0f, 0.0f), ZelVector3(0.0f, 0.0f, 2.0f), ZelVector3(0.5f, 0.0f, 4.0f),
            ZelVector3(1.5f, 0.5f, 5.0f), ZelVector3(2.5f, 1.0f, 6.0f), ZelVector3(4.0f, 1.0f, 6.5f),
            ZelVector3(5.0f, 2.0f, 7.0f)};
}

// Fixture F made hand drawn: start angle and roll 0 (the start orientation
// is the identity), the node-base record holding the given control points in
// the start frame, parent size scalar 1 at conversion.
class SpineHandDrawn : public SpineFixture
{
protected:
    SpineHandDrawn()
    {
        SetFloat(CSpineNode::kSpineStartAngle, 0.0f);
        SetFloat(CSpineNode::kSpineRoll, 0.0f);
        SetFloat(CSpineNode::kSpineAlignment, 0.0f);
        // The record has to exist before the next two statements, since Source() dereferences it
        // without a check.
        m_node.m_pHandDrawn = std::make_unique<HandDrawnRecord>();
        Source().m_fStartSizeScalar = 1.0f;
        SetControlPoints(BentChain());
    }

    HandDrawnRecord& Source() { return *m_node.m_pHandDrawn; }
    // The constructor above makes the node-base record but not this one, so the tests read it
    // after ComputeSkeleton has run.
    SpineHandDrawnRecord& Drawn() { return *m_node.m_pSpineHandDrawn; }
    void SetControlPoints(const std::vector<ZelVector3>& points) { Source().m_vTransformedControlPoints = points; }
};

TEST_F(SpineHandDrawn, FourControlPointsAtAccuracyTwoGiveTheirEndsAsTheSpine)
{
    const std::vector<ZelVector3> points = {ZelVector3(0.0f, 0.0f, 0.0f), ZelVector3(0.0f, 0.0f, 1.0f),
                                            ZelVector3(1.0f, 0.0f, 2.0f), ZelVector3(1.0f, 2.0f, 4.0f)};
    SetControlPoints(points);
    // Two samples can only be the two ends of the curve, so the handles have no influence and the
    // spine is one straight chord of length sqrt(1 + 4 + 16), about 4.58.
    SetInt(CSpineNode::kSegmentsAccuracy, 2);
    m_node.ComputeSkeleton();

    ASSERT_EQ(2u, Drawn().m_vCurvePoints.size());
    // Compared exactly, not within a tolerance: the ends must come through sampling without
    // rounding.
    EXPECT_EQ(points[0], Drawn().m_vCurvePoints[0]);
    EXPECT_EQ(points[3], Drawn().m_vCurvePoints[1]);
    ASSERT_EQ(2u, Part(0).size());
    ExpectNear(points[0], Part(0)[0].m_vPosition, "first point");
    ExpectNear(points[3], Part(0)[1].m_vPosition, "second point");
    EXPECT_FLOAT_EQ(Distance(points[0], points[3]), m_node.m_shape.m_fSpineLength);
    EXPECT_FLOAT_EQ(Distance(points[0], points[3]), m_node.GetLength());
    EXPECT_TRUE(Source().m_bFrameKnown);
}

TEST_F(SpineHandDrawn, TheCurveStartsAndEndsExactlyOnItsEndControlPoints)
{
    struct Case
    {
        size_t nControlPoints; // 7 or a count with stray points past the last whole segment
        int nAccuracy;
    };
    // Seven points with accuracy 1 cover the lower limit of the sample count. Eight and nine
    // points leave one and two strays, yet (n - 1) / 3 still gives two whole segments for both.
    const Case cases[] = {{7, 17}, {7, 3}, {7, 1}, {8, 20}, {9, 11}};
    const std::vector<ZelVector3> chain = BentChain();
    for (const Case& c : cases)
    {
        const std::string what = std::to_string(c.nControlPoints) + " points, accuracy " + std::to_string(c.nAccuracy);
        std::vector<ZelVector3> points = chain;
        // The first stray lands at (10, 7, 12), far from the true end (5, 2, 7), so a curve that
        // used it would clearly miss the end check.
        while (points.size() < c.nControlPoints)
            points.push_back(points.back() + ZelVector3(5.0f, 5.0f, 5.0f));
        SetControlPoints(points);
        SetInt(CSpineNode::kSegmentsAccuracy, c.nAccuracy);
        m_node.ComputeSkeleton();
        const std::vector<ZelVector3>& curve = Drawn().m_vCurvePoints;
        // An accuracy below 2 counts as 2.
        ASSERT_EQ(static_cast<size_t>(std::max(c.nAccuracy, 2)), curve.size()) << what;
        EXPECT_EQ(chain.front(), curve.front()) << what;
        // Stray points past the last whole segment are left out.
        EXPECT_EQ(chain.back(), curve.back()) << what;
    }
}

TEST_F(SpineHandDrawn, OffsetsCountOnlyWhenThereIsOnePerControlPoint)
{
    struct Case
    {
        size_t nOffsets;
        bool bApplied;
    };
    // None, one too few, one too many, and an exact match for the seven control points. A wrong
    // count drops the whole list: with six offsets even the first six points stay where they were.
    const Case cases[] = {{0, false}, {6, false}, {8, false}, {7, true}};
    const ZelVector3 vOffset(0.0f, 1.0f, 0.0f);
    for (const Case& c : cases)
    {
        const std::string what = std::to_string(c.nOffsets) + " offsets";
        Source().m_vControlPointOffsets.assign(c.nOffsets, vOffset);
        m_node.ComputeSkeleton();
        const std::vector<ZelVector3> chain = BentChain();
        ASSERT_EQ(chain.size(), Drawn().m_vControlPointPositions.size()) << what;
        for (size_t i = 0; i < chain.size(); ++i)
            ExpectNear(c.bApplied ? chain[i] + vOffset : chain[i], Drawn().m_vControlPointPositions[i], what);
    }
}

TEST_F(SpineHandDrawn, ControlPointsScaleBySizeOverTheSizeAtConversion)
{
    struct Case
    {
        float fStartSizeScalar;
        float fExpectedScale;
    };
    // The factor is the current size 2 divided by the size at conversion: 2 / 1 = 2 and 2 / 4 =
    // 0.5. A stored size of 0 gives the same result as 1, so there is no division by zero.
    const Case cases[] = {{0.0f, 2.0f}, {1.0f, 2.0f}, {4.0f, 0.5f}};
    m_node.SetLocalSizeScalar(2.0f);
    for (const Case& c : cases)
    {
        Source().m_fStartSizeScalar = c.fStartSizeScalar;
        m_node.ComputeSkeleton();
        const std::vector<ZelVector3> chain = BentChain();
        for (size_t i = 0; i < chain.size(); ++i)
            ExpectNear(chain[i] * c.fExpectedScale, Drawn().m_vControlPointPositions[i],
                       "start size " + std::to_string(c.fStartSizeScalar));
    }
}

TEST_F(SpineHandDrawn, WithoutPerturbanceOrForcesTheSpineFollowsTheCurve)
{
    SetInt(CSpineNode::kSegmentsAccuracy, 40);
    // The parent's place is not the origin, so the test would notice curve points left in the
    // start frame. The first control point is zero, which is why the curve must begin exactly at
    // this place.
    m_parent.m_vPlace = ZelVector3(1.0f, -2.0f, 3.0f);
    m_node.ComputeSkeleton();

    const std::vector<ZelVector3>& curve = Drawn().m_vCurvePoints;
    ASSERT_EQ(40u, curve.size());
    ASSERT_EQ(curve.size(), Part(0).size());
    ExpectNear(m_parent.m_vPlace, curve.front(), "the curve starts at the start position");
    for (size_t j = 0; j < curve.size(); ++j)
        ExpectNear(curve[j], Part(0)[j].m_vPosition, "point " + std::to_string(j), 1e-3f);
    // The length is the sampled curve's, which the even spacing only
    // shortens by its chords.
    std::vector<ZelVector3> samples;
    // The reference polyline uses the same 40 samples as the node. Another count would cut the
    // bends differently and give another length.
    SampleBezierPolyline(Drawn().m_vControlPointPositions, 40, samples);
    EXPECT_NEAR(PolylineLength(samples), m_node.m_shape.m_fSpineLength, 1e-4f);
    EXPECT_FLOAT_EQ(m_node.m_shape.m_fSpineLength, m_node.GetLength());
    std::vector<ZelVector3> spine;
    // The finished conversion hands back a polyline of its own, which must agree in length with
    // both the curve and the stored spine length.
    m_node.GetHandDrawnEditing().FinishHandDrawnConversion(spine);
    EXPECT_NEAR(PolylineLength(curve), PolylineLength(spine), 1e-3f);
    EXPECT_NEAR(PolylineLength(spine), m_node.m_shape.m_fSpineLength, 0.002f * m_node.m_shape.m_fSpineLength);
    // Every frame is a rotation whose direction runs along the spine.
    for (size_t j = 0; j + 1 < curve.size(); ++j)
    {
        const ZelMatrix3& frame = Part(0)[j].m_mFrame;
        EXPECT_NEAR(1.0f, Dot(Row(frame, 2), Normalised(curve[j + 1] - curve[j])), 1e-3f) << j;
        EXPECT_NEAR(0.0f, Dot(Row(frame, 0), Row(frame, 2)), 1e-4f) << j;
        // The dot products above would also accept a mirrored frame; the cross product rules that
        // out.
        ExpectNear(Cross(Row(frame, 0), Row(frame, 1)), Row(frame, 2), "right-handed " + std::to_string(j));
    }
    EXPECT_EQ(0, m_node.m_shape.m_uSpineFlags & SpineShape::kFlagSkeletonBuilt) << "no procedural growth";
}

TEST_F(SpineHandDrawn, ARollCurveTurnsTheDrawnFramesButNotTheFinalOnesWhileRollIsZero)
{
    SetInt(CSpineNode::kSegmentsAccuracy, 12);
    m_node.ComputeSkeleton();
    ZelMatrix3 placement;
    placement.SetIdentity();
    std::vector<ZelMatrix3> flatFrames;
    // Called directly to get the frames of the drawn curve before they reach part 0. It works on
    // the curve the last ComputeSkeleton left in the node, so that call has to come first.
    SpineDrawnSkeleton(m_node).ComputeFrames(placement, flatFrames);
    // A copy, because the next ComputeSkeleton replaces the contents of part 0.
    const std::vector<SpineVertex> flatSpine = Part(0);

    ZelBezierSpline rising;
    rising.SetPreset(3); // t at t
    // The roll value stays 0 and just its curve rises, which separates the two effects: the drawn
    // frames follow the curve, while the final frames must come out as they were before.
    m_node.SetRecordFloat(CSpineNode::kSpineRoll, 0.0f, &rising);
    m_node.ComputeSkeleton();
    std::vector<ZelMatrix3> rolledFrames;
    SpineDrawnSkeleton(m_node).ComputeFrames(placement, rolledFrames);

    ASSERT_EQ(12u, rolledFrames.size());
    for (size_t i = 0; i + 1 < rolledFrames.size(); ++i)
    {
        const std::string what = "segment " + std::to_string(i);
        // 5 degrees per unit of curve change, about the segment.
        EXPECT_NEAR(5.0f * static_cast<float>(i) / 11.0f,
                    AngleDegrees(Row(flatFrames[i], 0), Row(rolledFrames[i], 0)), 2e-2f)
            << what;
        // The direction row must not move, which shows that the turn is about the segment itself
        // and does not bend the spine.
        ExpectNear(Row(flatFrames[i], 2), Row(rolledFrames[i], 2), what);
    }
    ASSERT_EQ(flatSpine.size(), Part(0).size());
    for (size_t j = 0; j < flatSpine.size(); ++j)
    {
        const std::string what = "final frame " + std::to_string(j);
        for (int r = 0; r < 3; ++r)
            ExpectNear(Row(flatSpine[j].m_mFrame, r), Row(Part(0)[j].m_mFrame, r), what, 1e-3f);
    }
}

TEST_F(SpineHandDrawn, AZeroLengthSegmentKeepsTheFrameAndTakesNoStep)
{
    m_node.ComputeSkeleton();
    // Written after ComputeSkeleton, which would otherwise replace these points with its own
    // samples. Points 1 and 2 coincide, so the second segment has no direction from which a frame
    // could be made.
    Drawn().m_vCurvePoints = {ZelVector3(0.0f, 0.0f, 0.0f), ZelVector3(0.0f, 0.0f, 1.0f),
                              ZelVector3(0.0f, 0.0f, 1.0f), ZelVector3(0.0f, 1.0f, 2.0f),
                              ZelVector3(0.0f, 2.0f, 2.0f)};
    ZelMatrix3 placement;
    placement.SetIdentity();
    std::vector<ZelMatrix3> frames;
    SpineDrawnSkeleton(m_node).ComputeFrames(placement, frames);
    ASSERT_EQ(5u, frames.size());
    for (int r = 0; r < 3; ++r)
        ExpectNear(Row(frames[0], r), Row(frames[1], r), "the zero-length segment keeps the frame before it");

    // Grow takes turns relative to the previous frame, not absolute frames. The first and last
    // entries stay identity, because the loop below fills just the ones between them.
    std::vector<ZelMatrix3> turns(frames.size());
    for (ZelMatrix3& turn : turns)
        turn.SetIdentity();
    for (size_t i = 1; i + 1 < frames.size(); ++i)
    {
        // Invert works in place, hence the copy. The product of a frame with the inverse of the
        // one before it is the turn between them; for i = 1 the two frames are equal, so the turn
        // is the identity.
        ZelMatrix3 inverse = frames[i - 1];
        ASSERT_TRUE(inverse.Invert());
        turns[i] = MultiplyFrames(frames[i], inverse);
    }
    SpineDrawnSkeleton(m_node).Grow(turns);
    ASSERT_EQ(5u, Part(0).size());
    // The doubled curve point has to give two vertices in the same place: the vertex count is kept
    // and the spine does not advance.
    ExpectNear(Part(0)[1].m_vPosition, Part(0)[2].m_vPosition, "no step");
    for (size_t j = 0; j < 5; ++j)
        ExpectNear(Drawn().m_vCurvePoints[j], Part(0)[j].m_vPosition, "point " + std::to_string(j));
}

TEST_F(SpineHandDrawn, FewerThanTwoControlPointsKeepThePreviousSkeleton)
{
    m_node.ComputeSkeleton();
    const std::vector<SpineVertex> before = Part(0);
    // Without this the test could pass by comparing two empty skeletons, and back() below needs at
    // least one vertex.
    ASSERT_FALSE(before.empty());
    // A single point makes no segment, so there is nothing to sample. ComputeSkeleton must then
    // leave part 0 alone instead of clearing it.
    SetControlPoints({ZelVector3(1.0f, 1.0f, 1.0f)});
    m_node.ComputeSkeleton();
    ASSERT_EQ(before.size(), Part(0).size());
    ExpectNear(before.back().m_vPosition, Part(0).back().m_vPosition, "kept");
}

// A force whose collision answer at each spine point a test chooses.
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
    int TestCollision(const ZelVector3&, const ZelVector3&, ZelVector3&, float fStep, float, float,
                      float fDistance) const override
    {
        // Turns the distance along the spine back into a point index: distance 1.25 at step 0.25
        // is point 5. Rounding matters, since a quotient of 4.9999 would be cut down to 4. A step
        // of 0 gives -1, an index none of the tests answers with a hit.
        const int j = fStep > 0.0f ? static_cast<int>(std::lround(fDistance / fStep)) : -1;
        // With no answer function set, the stub reports no collision.
        return m_fnAnswer ? m_fnAnswer(j) : 0;
    }

    int m_nType = 0;
    bool m_bCollisions = false;
    int m_nKeep = CNodeForce::kKeepAll;
    std::function<int(int)> m_fnAnswer;
};

class SpineHandDrawnForces : public SpineHandDrawn
{
protected:
    SpineHandDrawnForces()
    {
        // Twenty points make 19 segments, so a cut at point j appears as the fraction j / 19.
        SetInt(CSpineNode::kSegmentsAccuracy, 20);
        // The node is given the stub's address, so a test can change the type, keep action or
        // answers afterwards and the next ComputeSkeleton sees them.
        m_node.Forces().AddForceProperty(&m_force, true);
    }
    StubForce m_force;
};

TEST_F(SpineHandDrawnForces, TheLaterOfTwoCutsIsKept)
{
    m_force.m_fnAnswer = [](int j) { return j == 5 || j == 12 ? CNodeForce::kCollisionCut : 0; };
    m_node.ComputeSkeleton();
    // A cut is stored as a fraction and does not shorten part 0, which still has its 20 points.
    ASSERT_EQ(20u, Part(0).size());
    // Point 12 gives 12 / 19, about 0.63; the earlier cut at point 5 would have given about 0.26.
    EXPECT_FLOAT_EQ(12.0f / 19.0f, m_node.m_shape.m_afCutPercent[0]);
    EXPECT_TRUE(m_node.HasValidPosition());
}

TEST_F(SpineHandDrawnForces, MeshKeepRules)
{
    struct Case
    {
        const char* pName;
        bool bCollisions;
        int nKeep;
        bool bHit;
        bool bSecondMeshWithoutCollisions;
        bool bKept;
    };
    // The keep action counts only when the mesh collides: "hits" then drops an untouched spine and
    // "misses" a touched one. A second mesh without collisions saves an untouched spine although
    // its own action is "hits" as well.
    const Case cases[] = {
        {"hits, never touched", true, CNodeForce::kKeepHits, false, false, false},
        {"hits, touched", true, CNodeForce::kKeepHits, true, false, true},
        {"hits, never touched, a mesh colliding with nothing beside it", true, CNodeForce::kKeepHits, false, true,
         true},
        {"all, never touched", true, CNodeForce::kKeepAll, false, false, true},
        {"hits without collisions", false, CNodeForce::kKeepHits, false, false, true},
        {"misses, touched", true, CNodeForce::kKeepMisses, true, false, false},
    };
    for (const Case& c : cases)
    {
        StubForce second;
        second.m_nType = CNodeForce::kForceTypeMesh;
        second.m_nKeep = CNodeForce::kKeepHits;
        std::vector<CNodeForce*> forces = {&m_force};
        if (c.bSecondMeshWithoutCollisions)
            forces.push_back(&second);
        m_node.Forces().SyncForceProperties(forces);
        // Starts at the number of bindings the sync leaves, so a force that is already bound is
        // not added again: with one left and two wanted, just forces[1] is added.
        for (size_t i = m_node.Forces().GetForceProperties().size(); i < forces.size(); ++i)
            m_node.Forces().AddForceProperty(forces[i], true);

        m_force.m_nType = CNodeForce::kForceTypeMesh;
        m_force.m_bCollisions = c.bCollisions;
        m_force.m_nKeep = c.nKeep;
        const bool bHit = c.bHit;
        // The touch at point 3 is a deflection, not a cut, so whether the spine survives depends
        // on the keep rule alone.
        m_force.m_fnAnswer = [bHit](int j) { return bHit && j == 3 ? CNodeForce::kCollisionDeflected : 0; };
        m_node.ComputeSkeleton();
        // A spine that is not kept shows in two ways that must agree: part 0 is empty and the node
        // has no valid position.
        EXPECT_EQ(c.bKept, !Part(0).empty()) << c.pName;
        EXPECT_EQ(c.bKept, m_node.HasValidPosition()) << c.pName;
    }
}

// --- switching ---------------------------------------------------------------------------------

class SpineHandDrawnSwitch : public SpineFixture
{
protected:
    // No hand-drawn record is made here, so tests begin with a procedural node. The edit
    // properties must be created before Edit() or GetNodeEdits() is used, because both results are
    // dereferenced unchecked.
    SpineHandDrawnSwitch()
    {
        m_node.Edits().CreateNodeEditProperties(m_node.GetPropertyTemplate());
        m_node.Edits().ResetEditProperties(m_node.GetPropertyTemplate());
        m_node.Forces().AddForceProperty(&m_force, true);
        m_app.ClearRecords();
    }
    // Gives the node's own edit of a property, which is separate from the record value that
    // SetFloat and its siblings change. The index must name an existing record.
    ZelProperty* Edit(int nIndex) { return m_node.Records().GetPropertyRecord(nIndex)->GetEditProperty(); }

    StubForce m_force;
};

TEST_F(SpineHandDrawnSwitch, SwitchingOnTurnsPerturbanceAndForcesOffUnlessEditsAreKept)
{
    for (bool bKeep : {false, true})
    {
        // Both passes use the same node, so the edits are set again and the record is dropped each
        // time. Otherwise the second pass would start from what the first one left.
        SpineFixture::SetBool(CSpineNode::kSpinePerturbance, true);
        Edit(CSpineNode::kSpinePerturbance)->SetInt(0);
        m_node.Edits().GetNodeEdits()->m_pAllowForces->SetBool(true);
        Edit(CSpineNode::kSpineRoll)->SetFloat(0.25f);
        m_node.Edits().GetNodeEdits()->m_pRotation->SetFloat(0.5f);
        m_node.Edits().GetNodeEdits()->m_pPosition->SetFloat(0.1f);
        m_node.m_pHandDrawn.reset();

        m_node.GetHandDrawnEditing().SetHandDrawn(true, ZelVector3(), m_node.m_matFrame, 0.75f, bKeep);
        ASSERT_NE(nullptr, m_node.m_pHandDrawn);
        // The perturbance edit is a number, not a bool: 2 turns perturbance off for this node and
        // 0 leaves it as it was.
        EXPECT_EQ(bKeep ? 0 : 2, Edit(CSpineNode::kSpinePerturbance)->GetInt()) << bKeep;
        EXPECT_EQ(bKeep, m_node.Edits().GetNodeEdits()->m_pAllowForces->GetBool()) << bKeep;
        // Roll, rotation and position go back to 0 in both passes; the keep argument protects just
        // perturbance and the allow-forces edit.
        EXPECT_EQ(0.0f, Edit(CSpineNode::kSpineRoll)->GetFloat()) << bKeep;
        EXPECT_EQ(0.0f, m_node.Edits().GetNodeEdits()->m_pRotation->GetFloat()) << bKeep;
        EXPECT_EQ(0.0f, m_node.Edits().GetNodeEdits()->m_pPosition->GetFloat()) << bKeep;
        EXPECT_FLOAT_EQ(0.75f, m_node.m_pHandDrawn->m_fControlPointScalar);
    }
}

TEST_F(SpineHandDrawnSwitch, LeavingRestoresPerturbanceExceptWhileLoadingOrUndoing)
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
        m_node.GetHandDrawnEditing().SetHandDrawn(true, ZelVector3(), m_node.m_matFrame, 1.0f, false);
        // Put in by hand so that the null check after leaving has something to clear.
        m_node.m_pSpineHandDrawn = std::make_unique<SpineHandDrawnRecord>();
        ASSERT_EQ(2, Edit(CSpineNode::kSpinePerturbance)->GetInt());
        m_app.m_bActiveViewBusy = c.bBusy;
        m_app.m_bApplyingUndo = c.bUndo;
        // Both records are dropped in all three cases. Loading or undoing stops just the change to
        // the perturbance edit, which then stays at 2.
        m_node.GetHandDrawnEditing().SetHandDrawn(false, ZelVector3(), m_node.m_matFrame, 1.0f, false);
        EXPECT_EQ(nullptr, m_node.m_pHandDrawn) << c.pName;
        EXPECT_EQ(nullptr, m_node.m_pSpineHandDrawn) << c.pName;
        EXPECT_EQ(c.bRestored ? 0 : 2, Edit(CSpineNode::kSpinePerturbance)->GetInt()) << c.pName;
        // Cleared before the next case, whose switching on must not count as loading or undoing.
        m_app.m_bActiveViewBusy = false;
        m_app.m_bApplyingUndo = false;
        // Two of the cases leave a 2 behind. Starting again from 0 makes the assertion at the top
        // of the loop prove that switching on wrote the 2.
        Edit(CSpineNode::kSpinePerturbance)->SetInt(0);
    }
}

TEST_F(SpineHandDrawnSwitch, LeavingGivesTheForcesBackTheGeneratorsFlagExceptWhileUndoing)
{
    StandInTreeModel model;
    StandInGenerator generator(&model, "B", 1);
    m_node.m_pGenerator = &generator;
    CSplineProperty* pBinding = m_node.Forces().GetForceProperties()[0].m_pProperty;
    ASSERT_NE(nullptr, pBinding);
    // The generator's property is found through the binding's full name, so both must carry the
    // same one.
    CSplineProperty* pSource = AddSplineProperty(&generator, pBinding->GetFullName().c_str());
    ASSERT_NE(nullptr, pSource);
    ASSERT_EQ(pSource, generator.FindProperty(pBinding->GetFullName().c_str()));
    pSource->SetCurveEnabled(true);
    // Undo comes first: the binding must stay off there, and only the second pass may take over
    // the generator's enabled flag.
    for (bool bUndo : {true, false})
    {
        m_node.GetHandDrawnEditing().SetHandDrawn(true, ZelVector3(), m_node.m_matFrame, 1.0f, false);
        // Switched off after entering, so that an enabled flag at the end can come only from
        // leaving.
        pBinding->SetCurveEnabled(false);
        m_app.m_bApplyingUndo = bUndo;
        m_node.GetHandDrawnEditing().SetHandDrawn(false, ZelVector3(), m_node.m_matFrame, 1.0f, false);
        EXPECT_EQ(!bUndo, pBinding->IsCurveEnabled()) << bUndo;
    }
    m_app.m_bApplyingUndo = false;
    // The generator is a local and is destroyed before the fixture's node, so the node must not
    // keep pointing at it.
    m_node.m_pGenerator = nullptr;
}

TEST_F(SpineHandDrawnSwitch, LeavingAnswersWhetherTheProceduralSkeletonNeverRan)
{
    m_node.GetHandDrawnEditing().SetHandDrawn(true, ZelVector3(), m_node.m_matFrame, 1.0f, true);
    // No skeleton has been computed yet, so the answer is true. After the procedural run below,
    // the same steps must answer false.
    EXPECT_TRUE(m_node.GetHandDrawnEditing().LeaveHandDrawn());
    m_node.ComputeSkeleton(); // procedural
    m_node.GetHandDrawnEditing().SetHandDrawn(true, ZelVector3(), m_node.m_matFrame, 1.0f, true);
    EXPECT_FALSE(m_node.GetHandDrawnEditing().LeaveHandDrawn());
}

TEST_F(SpineHandDrawnSwitch, TheGeneratorLosesPerturbance)
{
    TestPropertyContainer generator("generator");
    // The list is as long as the template but null except for perturbance, so the conversion has
    // to cope with missing entries.
    CNode::GeneratorProperties properties(CSpineNode::kTemplateSize, nullptr);
    ZelProperty* pPerturbance = generator.CreateProperty("Spine:Perturbance", ZEL_TYPE_BOOLEAN, true);
    pPerturbance->SetBool(true);
    properties[CSpineNode::kSpinePerturbance] = pPerturbance;
    m_node.GetGeneratorRules().ConvertToHandDrawn(properties);
    EXPECT_FALSE(pPerturbance->GetBool());
    m_node.GetGeneratorRules().ConvertToHandDrawn(CNode::GeneratorProperties()); // too short: nothing to do
}

TEST_F(SpineHandDrawnSwitch, StartOrientationTurnsByStartAngleThenRoll)
{
    SetFloat(CSpineNode::kSpineStartAngle, 0.5f); // 90 degrees about -X
    SetFloat(CSpineNode::kSpineRoll, 0.0f);
    ZelMatrix3 frame = m_node.GetHandDrawnEditing().GetHandDrawnFrame();
    // A value of 0.5 stands for 90 degrees, so the direction ends up square to Z. The next check
    // takes the absolute value and so accepts either sign along Y.
    EXPECT_NEAR(0.0f, Dot(Row(frame, 2), ZelVector3(0.0f, 0.0f, 1.0f)), kTolerance) << "the spine leans over";
    EXPECT_NEAR(1.0f, std::fabs(Dot(Row(frame, 2), ZelVector3(0.0f, 1.0f, 0.0f))), kTolerance);
    ExpectNear(ZelVector3(1.0f, 0.0f, 0.0f), Row(frame, 0), "the turn axis stays");

    SetFloat(CSpineNode::kSpineStartAngle, 0.0f);
    SetFloat(CSpineNode::kSpineRoll, 0.5f); // 90 degrees about -Y
    frame = m_node.GetHandDrawnEditing().GetHandDrawnFrame();
    ExpectNear(ZelVector3(0.0f, 1.0f, 0.0f), Row(frame, 1), "the roll axis stays");
    EXPECT_NEAR(1.0f, std::fabs(Dot(Row(frame, 2), ZelVector3(1.0f, 0.0f, 0.0f))), kTolerance);

    // Both: the roll first, then the start angle (the roll keeps Y, which
    // the start angle then turns towards Z).
    SetFloat(CSpineNode::kSpineStartAngle, 0.5f);
    frame = m_node.GetHandDrawnEditing().GetHandDrawnFrame();
    // This tells the two orders apart. Roll first keeps row 1 on Y, and the start angle then takes
    // it to Z, giving 1. The other way round, the roll would carry it on to X and the product
    // would be 0.
    EXPECT_NEAR(1.0f, std::fabs(Dot(Row(frame, 1), ZelVector3(0.0f, 0.0f, 1.0f))), kTolerance);
}

TEST_F(SpineHandDrawnSwitch, SettingsComeFromTheHandDrawnRecords)
{
    // The four settings get different values within each kind, 0.6 against -3 and style 2 against
    // 1, so a getter reading the wrong record would be noticed.
    SetFloat(171, 0.6f);
    SetInt(172, 2);
    SetFloat(173, -3.0f);
    SetInt(174, 1);
    EXPECT_FLOAT_EQ(0.6f, m_node.GetHandDrawnEditing().GetHandDrawnPointSpacing());
    EXPECT_EQ(2, m_node.GetHandDrawnEditing().GetHandDrawnPointStyle());
    EXPECT_FLOAT_EQ(0.0f, m_node.GetHandDrawnEditing().GetControlPointSpacing()) << "never below 0";
    EXPECT_EQ(1, m_node.GetHandDrawnEditing().GetControlPointStyle());
    // A positive spacing passes through unchanged, so the limit at 0 affects negative values
    // alone.
    SetFloat(173, 1.5f);
    EXPECT_FLOAT_EQ(1.5f, m_node.GetHandDrawnEditing().GetControlPointSpacing());
}
} // namespace
