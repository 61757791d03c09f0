/*
 * Covers the interactive side of a spine node: control point objects, the search for the closest
 * spine point, picking and manipulator records. For a hand drawn node ComputeSkeleton makes the
 * spine record with the positions, and CreateControlPointObjects then turns these into objects
 * that are listed with the model; inside an OpenMP region that second step is queued for the main
 * thread. Picking and manipulators need no compute here, since their fixtures fill in a level 0
 * spine directly. Manipulator records are appended to a list shared between nodes, and each node
 * remembers where its own begin so that they can be refilled in place.
 */
#include "../../VectorExpectations.h"
#include "../RecordingControlPointModel.h"
#include "SpineFixture.h"

#include "../../node/StandInGenerator.h"
#include "../../node/StandInTreeModel.h"
#include "CSplineProperty.h"
#include "ZelProperty.h"
#include "forces/CControlPoint.h"
#include "node/CNodeForce.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeEditRecord.h"
#include "nodes/FindClosestSpinePoint.h"
#include "meshing/spine/SpinePart.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <cmath>
#include <string>

namespace
{
const float kTolerance = 1e-4f;

// Row n starts at element 3n, so row 2 reads elements 6 to 8. The manipulator test takes that row
// as the axis of a ring or an arrow.
ZelVector3 Row(const ZelMatrix3& m, int nRow)
{
    return ZelVector3::Load(m.m_af + 3 * nRow);
}

// x grows with the square of the index and z with the index itself, so point 3 lies at (0.9, 0, 3)
// and no three points are on one line.
std::vector<ZelVector3> Chain(size_t nCount)
{
    std::vector<ZelVector3> points;
    for (size_t i = 0; i < nCount; ++i)
        points.push_back(ZelVector3(0.1f * static_cast<float>(i * i), 0.0f, static_cast<float>(i)));
    return points;
}

// Fixture F, hand drawn with the given number of control points, belonging
// to a generator of a recording model.
class SpineControlPoints : public SpineFixture
{
protected:
    // The generator receives the address of the model, which is declared first and therefore
    // exists before it and is destroyed after it.
    SpineControlPoints() : m_generator(&m_model, "B", 1)
    {
        m_node.m_pGenerator = &m_generator;
        SetFloat(CSpineNode::kSpineStartAngle, 0.0f);
        SetFloat(CSpineNode::kSpineRoll, 0.0f);
        m_node.m_pHandDrawn = std::make_unique<HandDrawnRecord>();
        m_node.m_pHandDrawn->m_vTransformedControlPoints = Chain(7);
    }
    // The node belongs to the base class and outlives the generator declared here. Clearing the
    // pointer keeps the node's own destruction from meeting a generator that is already gone.
    ~SpineControlPoints() override { m_node.m_pGenerator = nullptr; }

    // Reads through the spine record, which is null until the first ComputeSkeleton, so a test has
    // to compute before it calls this.
    std::vector<CControlPoint*>& Points() { return m_node.m_pSpineHandDrawn->m_vManipulators; }

    RecordingModel m_model;
    StandInGenerator m_generator;
};

// Every third point is a knot (0, 3 and 6), and the points between are handles. A knot links to
// its in handle first and its out handle second; an out handle has its knot as first link, an in
// handle as second. A handle has the same previous and next knot as the knot it belongs to: point
// 4 belongs to knot 3, and both give 0 and 6.
TEST_F(SpineControlPoints, SevenPointsLinkAsKnotsAndHandles)
{
    m_node.ComputeSkeleton();
    m_node.GetHandDrawnEditing().CreateControlPointObjects();
    ASSERT_EQ(7u, Points().size());
    std::vector<CControlPoint*>& p = Points();
    struct Case
    {
        int nKind;
        int nFirst;  // handle or knot before (-1 none)
        int nSecond; // handle or knot after
        int nPrevKnot;
        int nNextKnot;
    };
    const Case cases[7] = {
        {CControlPoint::kPoint, -1, 1, -1, 3},     {CControlPoint::kOutHandle, 0, -1, -1, 3},
        {CControlPoint::kInHandle, -1, 3, 0, 6},   {CControlPoint::kPoint, 2, 4, 0, 6},
        {CControlPoint::kOutHandle, 3, -1, 0, 6},  {CControlPoint::kInHandle, -1, 6, 3, -1},
        {CControlPoint::kPoint, 5, -1, 3, -1},
    };
    // Turns the table's -1 into a null pointer, so that missing links are compared like the
    // others.
    auto at = [&p](int i) -> CControlPoint* { return i < 0 ? nullptr : p[static_cast<size_t>(i)]; };
    for (int i = 0; i < 7; ++i)
    {
        const std::string what = "point " + std::to_string(i);
        const Case& c = cases[i];
        ASSERT_NE(nullptr, p[static_cast<size_t>(i)]) << what;
        const CControlPoint& point = *p[static_cast<size_t>(i)];
        EXPECT_EQ(c.nKind, point.GetKind()) << what;
        EXPECT_EQ(at(c.nFirst), point.GetFirstLink()) << what;
        EXPECT_EQ(at(c.nSecond), point.GetSecondLink()) << what;
        EXPECT_EQ(at(c.nPrevKnot), point.GetPrevious()) << what;
        EXPECT_EQ(at(c.nNextKnot), point.GetNext()) << what;
        EXPECT_EQ(i, point.GetIndex()) << what;
        EXPECT_STREQ(("cp." + std::to_string(i)).c_str(), point.GetName()) << what;
        EXPECT_EQ(&m_node, point.GetNode()) << what;
        ExpectNear(m_node.m_pSpineHandDrawn->m_vControlPointPositions[static_cast<size_t>(i)], point.GetTranslation(),
                   what);
    }
    EXPECT_EQ(p, m_model.m_vListed) << "each new point is listed once, in order";
}

// With an unchanged count the existing objects are moved and the offsets stay. Going from 7 to 4
// points removes the old objects, zeroes the offsets and lists the new objects, so the model has
// seen 7 + 4 = 11 listings.
TEST_F(SpineControlPoints, ReplacingKeepsObjectsAndOffsetsANewCountMakesNewOnes)
{
    HandDrawnRecord& source = *m_node.m_pHandDrawn;
    m_node.ComputeSkeleton();
    m_node.GetHandDrawnEditing().CreateControlPointObjects();
    // A copy is needed, since Points returns a reference to the node's own list and comparing that
    // with itself would prove nothing.
    const std::vector<CControlPoint*> first = Points();
    source.m_vControlPointOffsets[4] = ZelVector3(0.0f, 1.0f, 0.0f);

    m_node.ComputeSkeleton();
    m_node.GetHandDrawnEditing().CreateControlPointObjects();
    EXPECT_EQ(first, Points()) << "same objects";
    ASSERT_EQ(7u, source.m_vControlPointOffsets.size());
    ExpectNear(ZelVector3(0.0f, 1.0f, 0.0f), source.m_vControlPointOffsets[4], "offset kept");
    EXPECT_EQ(7u, m_model.m_vListed.size()) << "nothing listed again";
    ExpectNear(m_node.m_pSpineHandDrawn->m_vControlPointPositions[4], Points()[4]->GetTranslation(), "re-placed");

    source.m_vTransformedControlPoints = Chain(4);
    // Styles are held per point, so they are given for the new count together with the points.
    source.m_vControlPointStyles.assign(4, CControlPoint::kSmooth);
    m_node.ComputeSkeleton();
    m_node.GetHandDrawnEditing().CreateControlPointObjects();
    ASSERT_EQ(4u, Points().size());
    ASSERT_EQ(4u, source.m_vControlPointOffsets.size());
    for (const ZelVector3& vOffset : source.m_vControlPointOffsets)
        ExpectNear(ZelVector3(), vOffset, "zeroed");
    EXPECT_EQ(11u, m_model.m_vListed.size());
    ASSERT_EQ(1u, m_model.m_vControlPointRemovals.size()) << "the old points left the model first";
    EXPECT_TRUE(m_model.m_vControlPointRemovals[0].second);
    EXPECT_EQ(CControlPoint::kSmooth, Points()[3]->GetStyle());
}

// Two separate reasons are checked. The first call finds no spine record and must not create one.
// The second comes after a compute, so the record exists and the deleted flag alone prevents the
// objects.
TEST_F(SpineControlPoints, ADeletedNodeOrOneWithoutARecordGetsNone)
{
    m_node.GetHandDrawnEditing().CreateControlPointObjects(); // no spine record yet
    EXPECT_EQ(nullptr, m_node.m_pSpineHandDrawn);
    m_node.ComputeSkeleton();
    m_node.Flags().SetNodeFlag(NodeFlags::kNodeDeleted, true);
    m_node.GetHandDrawnEditing().CreateControlPointObjects();
    EXPECT_TRUE(Points().empty());
    EXPECT_TRUE(m_model.m_vListed.empty());
}

TEST_F(SpineControlPoints, AComputeOnAWorkerQueuesThePointsForTheMainThread)
{
    // Editing and selection are switched on because in this test the compute itself has to ask for
    // the control points; nothing here calls CreateControlPointObjects. Two threads are requested
    // since OpenMP treats a region with a team of one as inactive.
    m_model.m_bNodeEditing = true;
    m_node.SetSelected(true);
    ASSERT_TRUE(m_node.IsSelected());
#pragma omp parallel num_threads(2)
    {
#pragma omp single
        m_node.ComputeSkeleton();
    }
    ASSERT_NE(nullptr, m_node.m_pSpineHandDrawn);
    EXPECT_TRUE(Points().empty()) << "nothing made on the worker";
    EXPECT_TRUE(m_model.m_vListed.empty());
    ASSERT_EQ(1u, m_model.m_vQueued.size());

    // A second compute before the queue runs queues nothing more.
#pragma omp parallel num_threads(2)
    {
#pragma omp single
        m_node.ComputeSkeleton();
    }
    EXPECT_EQ(1u, m_model.m_vQueued.size());

    m_model.RunQueue();
    EXPECT_EQ(7u, Points().size());
    EXPECT_EQ(7u, m_model.m_vListed.size());
    // RunQueue is called after the parallel regions have ended, on the test's own thread, so none
    // of the seven listings may come from a worker.
    EXPECT_EQ(0, m_model.m_nListedOnWorkers);

    // Off the workers the build places them itself.
    m_node.ComputeSkeleton();
    EXPECT_TRUE(m_model.m_vQueued.empty());
}

// --- the nearest spine point -------------------------------------------------------------------

std::vector<SpineVertex> StraightSpine(const std::vector<float>& zs)
{
    // Needs at least one value, and the last one must not be zero, because each percent is the
    // value divided by the last. For 0, 2, 4 the percents are 0, 0.5 and 1.
    std::vector<SpineVertex> spine(zs.size());
    for (size_t i = 0; i < zs.size(); ++i)
    {
        spine[i].m_vPosition = ZelVector3(0.0f, 0.0f, zs[i]);
        spine[i].m_fDistance = zs[i];
        spine[i].m_fPercent = zs[i] / zs.back();
        spine[i].m_mFrame.SetIdentity();
    }
    return spine;
}

// Points before or beyond the spine are held to its ends, and in between the percent is
// interpolated: z = 3 lies halfway between 0.5 and 1, which gives 0.75. The doubled point at z = 2
// makes a segment of length zero, where a plain division by the length would give a percent that
// is not finite.
TEST(FindClosestSpinePoint, EndsMiddleAndDegenerateSegments)
{
    struct Case
    {
        const char* pName;
        std::vector<float> zs;
        ZelVector3 vPoint;
        ZelVector3 vClosest;
        float fPercent;
    };
    const Case cases[] = {
        {"before the start", {0.0f, 2.0f, 4.0f}, ZelVector3(1.0f, 0.0f, -3.0f), ZelVector3(0.0f, 0.0f, 0.0f), 0.0f},
        {"beyond the end", {0.0f, 2.0f, 4.0f}, ZelVector3(0.0f, 1.0f, 9.0f), ZelVector3(0.0f, 0.0f, 4.0f), 1.0f},
        {"middle", {0.0f, 2.0f, 4.0f}, ZelVector3(3.0f, 0.0f, 3.0f), ZelVector3(0.0f, 0.0f, 3.0f), 0.75f},
        {"zero-length segment", {0.0f, 2.0f, 2.0f, 4.0f}, ZelVector3(5.0f, 0.0f, 2.0f), ZelVector3(0.0f, 0.0f, 2.0f),
         0.5f},
    };
    for (const Case& c : cases)
    {
        ZelVector3 vClosest(-9.0f, -9.0f, -9.0f);
        float fPercent = -9.0f;
        FindClosestSpinePoint(c.vPoint, StraightSpine(c.zs), vClosest, fPercent);
        ExpectNear(c.vClosest, vClosest, c.pName);
        EXPECT_NEAR(c.fPercent, fPercent, kTolerance) << c.pName;
        EXPECT_TRUE(std::isfinite(fPercent)) << c.pName;
    }

    // A single point forms no segment. The percent becomes -1 to report this, and the position
    // keeps what the caller had in it.
    ZelVector3 vUntouched(7.0f, 7.0f, 7.0f);
    float fPercent = 0.5f;
    FindClosestSpinePoint(ZelVector3(), StraightSpine({1.0f}), vUntouched, fPercent);
    EXPECT_EQ(-1.0f, fPercent);
    ExpectNear(ZelVector3(7.0f, 7.0f, 7.0f), vUntouched, "one point");
}

// --- picking and manipulators on a node with a level-0 spine -------------------------------------

class SpineLevelZero : public SpineFixture
{
protected:
    SpineLevelZero()
    {
        m_node.m_mesh.m_vLods.emplace_back();
        for (int p = 0; p < SpineShape::kPartCount; ++p)
            m_node.m_mesh.m_vLods[0].m_apParts[p] = std::make_unique<SpinePart>();
        // Only the main part gets points here. The other parts exist with empty spines until Fork
        // fills them.
        Spine(0) = StraightSpine({0.0f, 2.0f, 4.0f, 6.0f, 8.0f, 10.0f});
        // Agrees with the last z above, but it is a separate value: the manipulator size follows
        // this length, and the size test changes it without moving the points.
        m_node.m_shape.m_fSpineLength = 10.0f;
    }

    std::vector<SpineVertex>& Spine(int nPart) { return m_node.m_mesh.m_vLods[0].m_apParts[nPart]->m_vSpine; }

    // Forks leaving the spine at z = 4 to either side along x.
    void Fork()
    {
        // Index 2 is the point at z = 4, and 4 / 10 gives the percent of 0.4. Points 3 to 5 of
        // each fork move to x = 2, 4 and 6 on their side, all at z = 4. Only positions change, so
        // a fork still carries percents from 0 to 1 along its whole spine.
        m_node.m_shape.m_uSpineFlags |= SpineShape::kFlagBifurcated;
        m_node.m_shape.m_nBifurcationIndex = 2;
        m_node.m_shape.m_fBifurcationPercent = 0.4f;
        for (int p = 1; p < SpineShape::kPartCount; ++p)
        {
            const float fSide = p == 1 ? -1.0f : 1.0f;
            Spine(p) = StraightSpine({0.0f, 2.0f, 4.0f, 6.0f, 8.0f, 10.0f});
            for (size_t i = 3; i < Spine(p).size(); ++i)
                Spine(p)[i].m_vPosition = ZelVector3(fSide * 2.0f * static_cast<float>(i - 2), 0.0f, 4.0f);
        }
    }

    bool Pick(const ZelVector3& vPoint, const ZelVector3& vView, float& fPercent, float& fAngle, int& nPart)
    {
        // The view's right and up vectors, as a camera looking along vView
        // with +Z up has them.
        const ZelVector3 vA = Normalised(Cross(vView, ZelVector3(0.0f, 0.0f, 1.0f)));
        const ZelVector3 vB = Cross(vA, vView);
        return m_node.GetHandDrawnEditing().GetHandDrawnRange(vPoint, fPercent, fAngle, nPart, vA, vB, vView);
    }
};

// The percent is the height over the length, 5 / 10 = 0.5. The angle is counted in turns, so a
// point on the +X side gives -0.25 and one on the -X side 0.25. A point exactly on the spine has
// no direction around it, so there the angle is only required to be finite.
TEST_F(SpineLevelZero, PicksTheNearestSpotAndItsAngle)
{
    float fPercent = -5.0f;
    float fAngle = -5.0f;
    int nPart = -5;
    const ZelVector3 vView(0.0f, 1.0f, 0.0f);
    ASSERT_TRUE(Pick(ZelVector3(0.0f, 0.0f, 5.0f), vView, fPercent, fAngle, nPart));
    EXPECT_EQ(0, nPart);
    EXPECT_NEAR(0.5f, fPercent, kTolerance);
    EXPECT_TRUE(std::isfinite(fAngle));

    // Beside the spine: a quarter turn either way around it.
    ASSERT_TRUE(Pick(ZelVector3(1.0f, 0.0f, 5.0f), vView, fPercent, fAngle, nPart));
    EXPECT_NEAR(-0.25f, fAngle, kTolerance);
    ASSERT_TRUE(Pick(ZelVector3(-1.0f, 0.0f, 5.0f), vView, fPercent, fAngle, nPart));
    EXPECT_NEAR(0.25f, fAngle, kTolerance);

    // Before the spine and beyond it: its ends.
    ASSERT_TRUE(Pick(ZelVector3(0.0f, 0.0f, -4.0f), vView, fPercent, fAngle, nPart));
    EXPECT_NEAR(0.0f, fPercent, kTolerance);
    ASSERT_TRUE(Pick(ZelVector3(0.0f, 0.0f, 14.0f), vView, fPercent, fAngle, nPart));
    EXPECT_NEAR(1.0f, fPercent, kTolerance);
}

// The order of the two axes decides which way the picking plane faces. X x Z gives -Y, against the
// view, and the pick works; Z x X gives +Y, along the view, and it fails without touching the
// angle.
TEST_F(SpineLevelZero, AViewFacingAwayOrNoLevelFailsThePick)
{
    float fPercent = -5.0f;
    float fAngle = -5.0f;
    int nPart = 0;
    const ZelVector3 vView(0.0f, 1.0f, 0.0f);
    const ZelVector3 vA = Normalised(Cross(vView, ZelVector3(0.0f, 0.0f, 1.0f)));
    const ZelVector3 vB = Cross(vA, vView);
    // Swapped axes turn the plane's normal along the view.
    EXPECT_FALSE(m_node.GetHandDrawnEditing().GetHandDrawnRange(ZelVector3(0.0f, 0.0f, 5.0f), fPercent, fAngle, nPart,
                                                                vB, vA, vView));
    EXPECT_EQ(-5.0f, fAngle) << "no angle on a miss";

    m_node.m_mesh.m_vLods.clear();
    EXPECT_FALSE(Pick(ZelVector3(0.0f, 0.0f, 5.0f), vView, fPercent, fAngle, nPart));
}

// The part with the smallest distance wins. At (5, 0, 4.5) the second fork is 0.5 away and the
// main spine 5. The point at z = 3 lies on the main spine itself, so part 0 is reported.
TEST_F(SpineLevelZero, ATieBetweenTheForksPicksTheSecond)
{
    Fork();
    struct Case
    {
        const char* pName;
        ZelVector3 vPoint;
        int nPart;
    };
    const Case cases[] = {
        {"on the main spine", ZelVector3(0.0f, 0.0f, 9.0f), 0},
        {"nearer the first fork", ZelVector3(-5.0f, 0.0f, 4.5f), 1},
        {"nearer the second fork", ZelVector3(5.0f, 0.0f, 4.5f), 2},
        {"between both forks", ZelVector3(0.0f, 0.0f, 3.0f), 0},
    };
    for (const Case& c : cases)
    {
        float fPercent = 0.0f;
        float fAngle = 0.0f;
        int nPart = -1;
        Pick(c.vPoint, ZelVector3(0.0f, 1.0f, 0.0f), fPercent, fAngle, nPart);
        EXPECT_EQ(c.nPart, nPart) << c.pName;
    }
    // Equally near both forks and nearer than a short main spine: the second.
    Spine(0) = StraightSpine({0.0f, 1.0f});
    float fPercent = 0.0f;
    float fAngle = 0.0f;
    int nPart = -1;
    Pick(ZelVector3(0.0f, 0.0f, 6.0f), ZelVector3(0.0f, 1.0f, 0.0f), fPercent, fAngle, nPart);
    EXPECT_EQ(2, nPart);
    EXPECT_NEAR(0.4f, fPercent, kTolerance) << "the second fork's percent at its closest point";
}

// A force standing at a fixed place with a fixed icon size.
class PlacedForce : public CNodeForce
{
public:
    const char* GetForceName() const override { return "placed"; }
    ZelGuid GetForceId() const override { return ZelGuid{{5u, 6u, 7u, 8u}}; }
    int GetMeshAssetId() const override { return -1; }
    void SetUsed(bool) override {}
    // With the drawn size of 0.5, the force's manipulator is expected at x = 3 - 0.5 = 2.5 and
    // with a scale of 2 x 0.5 = 1.
    ZelVector3 GetForcePosition() const override { return ZelVector3(3.0f, 4.0f, 5.0f); }
    float GetDrawnSize() const override { return 0.5f; }
};

class SpineManipulators : public SpineLevelZero
{
protected:
    // The edit properties are created first, because Edit and the expected tables read them. The
    // console is cleared last, so that the warning test counts only lines written after the setup.
    SpineManipulators()
    {
        m_node.Edits().CreateNodeEditProperties(m_node.GetPropertyTemplate());
        m_node.Edits().ResetEditProperties(m_node.GetPropertyTemplate());
        m_node.Forces().AddForceProperty(&m_force, true);
        m_node.m_vecPosition = ZelVector3(1.0f, 2.0f, 3.0f);
        m_node.m_matFrame.SetIdentity();
        m_app.ClearRecords();
    }
    // Returns the edit property behind a property index. The tests compare it by address with the
    // one stored in a manipulator record.
    ZelProperty* Edit(int nIndex) { return m_node.Records().GetPropertyRecord(nIndex)->GetEditProperty(); }

    PlacedForce m_force;
};

// The list starts with two records that are not the node's, so its six follow from index 2.
// m_nManipulatorCount is then 2: it holds the index of the node's first record and not how many
// there are.
TEST_F(SpineManipulators, FiveRecordsAndOnePerForceInOrder)
{
    std::vector<NodeManipulatorRecord> records(2);
    m_node.GetManipulators().AddManipulators(records, 1, 1.0f, 100.0f);
    ASSERT_EQ(2 + 5 + 1u, records.size());
    EXPECT_EQ(2, m_node.m_nManipulatorCount);
    EXPECT_FALSE(m_node.Flags().HasNodeFlag(NodeFlags::kNodeManipulatorsStale));

    // No branch mesh and no fronds: 5 % of the spine length (0.5), within 2
    // and 5 of the model extent 100.
    const float d = 2.0f;
    const ZelVector3 p(1.0f, 2.0f, 3.0f);
    struct Case
    {
        int nKind;
        ZelProperty* pProperty;
        ZelVector3 vPosition;
        float fSize;
        float fDivisor;
        int nRing;
    };
    // Rotation, start angle and roll are rings around the node's position. The position and length
    // handles stand d above it, at z = 3 + 2 = 5, and the force's record comes last.
    const Case cases[] = {
        {1, m_node.Edits().GetNodeEdits()->m_pRotation, p, d, 500.0f, 1},
        {0, Edit(CSpineNode::kSpineStartAngle), p, d, 500.0f, 1},
        {2, m_node.Edits().GetNodeEdits()->m_pPosition, p + ZelVector3(0.0f, 0.0f, d), d, 10.0f, 0},
        {2, Edit(CSpineNode::kSpineLength), p + ZelVector3(0.0f, 0.0f, d), d, 1.0f, 0},
        {0, Edit(CSpineNode::kSpineRoll), p, d, 500.0f, 1},
        {2, m_node.Forces().GetForceProperties()[0].m_pProperty, ZelVector3(2.5f, 4.0f, 5.0f), 1.0f, 10.0f, 0},
    };
    for (size_t i = 0; i < 6; ++i)
    {
        const std::string what = "record " + std::to_string(i);
        const NodeManipulatorRecord& record = records[2 + i];
        const Case& c = cases[i];
        EXPECT_EQ(c.nKind, record.m_nKind) << what;
        EXPECT_EQ(&m_node, record.m_pNode) << what;
        EXPECT_EQ(c.pProperty, record.m_pProperty) << what;
        ASSERT_NE(nullptr, record.m_pProperty) << what;
        ExpectNear(c.vPosition, record.m_vPosition, what);
        EXPECT_FLOAT_EQ(c.fSize, record.m_fScale) << what;
        EXPECT_FLOAT_EQ(c.fDivisor, record.m_fRange) << what;
        EXPECT_EQ(c.nRing, record.m_uiActive) << what;
    }
    // The start-angle ring lies across X, the force arrow along X.
    EXPECT_NEAR(1.0f, std::fabs(Row(records[3].m_matFrame, 2).x), kTolerance);
    EXPECT_NEAR(1.0f, std::fabs(Row(records[7].m_matFrame, 2).x), kTolerance);
    EXPECT_EQ(nullptr, records[0].m_pNode) << "records before the node's stay untouched";
}

// Without a branch skin the size is 5 % of the spine length, with one it is three times the first
// point's radius. Both are then held between 2 % and 5 % of the model extent, and an extent of 0
// brings both limits, and so the size, down to 0.
TEST_F(SpineManipulators, SizeIsHeldWithinTwoAndFivePercentOfTheModel)
{
    struct Case
    {
        float fSpineLength;
        float fRadius; // of the first point, with a branch mesh when above 0
        float fExtent;
        float fSize;
    };
    const Case cases[] = {
        {10.0f, 0.0f, 100.0f, 2.0f},   // 0.5 held up to 2
        {100.0f, 0.0f, 100.0f, 5.0f},  // 5 is 5 %
        {200.0f, 0.0f, 100.0f, 5.0f},  // 10 held down to 5
        {10.0f, 1.0f, 100.0f, 3.0f},   // 3 x radius
        {10.0f, 1.0f, 0.0f, 0.0f},     // an empty model
    };
    for (const Case& c : cases)
    {
        m_node.m_shape.m_fSpineLength = c.fSpineLength;
        SpinePart& part = *m_node.m_mesh.m_vLods[0].m_apParts[0];
        // Removed at the start of each pass, so that a skin from an earlier row cannot switch a
        // row without radius to the radius rule.
        part.m_pBranchSkin.reset();
        if (c.fRadius > 0.0f)
        {
            part.m_pBranchSkin = std::make_unique<NodeSkin>();
            part.m_vSpine[0].m_fRadius = c.fRadius;
        }
        std::vector<NodeManipulatorRecord> records;
        m_node.GetManipulators().AddManipulators(records, 3, 1.0f, c.fExtent);
        ASSERT_EQ(6u, records.size());
        EXPECT_FLOAT_EQ(c.fSize, records[0].m_fScale) << c.fSpineLength << " " << c.fRadius;

        // The handle scale multiplies the size.
        records.clear();
        // The scale is applied after the limits, so it can exceed them: the second row's 5 becomes
        // 10 with an extent of 100.
        m_node.GetManipulators().AddManipulators(records, 1, 2.0f, c.fExtent);
        EXPECT_FLOAT_EQ(2.0f * c.fSize, records[0].m_fScale);
    }
}

// Mode 2 adds no records but still notes the current list size, 1, as the node's place. An empty
// spine sets that place to -1. In mode 2 the stale flag stays on, since nothing has been filled
// in.
TEST_F(SpineManipulators, NoneWhenSwitchedOffOrWithoutASpine)
{
    std::vector<NodeManipulatorRecord> records(1);
    m_node.Flags().SetNodeFlag(NodeFlags::kNodeManipulatorsStale, true);
    m_node.GetManipulators().AddManipulators(records, 2, 1.0f, 100.0f);
    EXPECT_EQ(1u, records.size());
    EXPECT_EQ(1, m_node.m_nManipulatorCount);
    EXPECT_EQ(nullptr, records[0].m_pNode);
    EXPECT_TRUE(m_node.Flags().HasNodeFlag(NodeFlags::kNodeManipulatorsStale)) << "nothing filled";

    Spine(0).clear();
    m_node.GetManipulators().AddManipulators(records, 1, 1.0f, 100.0f);
    EXPECT_EQ(1u, records.size());
    EXPECT_EQ(-1, m_node.m_nManipulatorCount);
}

TEST_F(SpineManipulators, RefillsOnlyWhenStaleAndWarnsPastTheList)
{
    std::vector<NodeManipulatorRecord> records;
    m_node.GetManipulators().AddManipulators(records, 1, 1.0f, 100.0f);
    ASSERT_EQ(6u, records.size());
    // Serves as a marker: it stays null as long as refreshing leaves the record alone, and a real
    // refill puts the rotation property back.
    records[0].m_pProperty = nullptr;
    m_node.GetManipulators().RefreshManipulators(records, 1, 1.0f, 100.0f);
    EXPECT_EQ(nullptr, records[0].m_pProperty) << "not stale: untouched";
    m_node.Flags().SetNodeFlag(NodeFlags::kNodeManipulatorsStale, true);
    m_node.GetManipulators().RefreshManipulators(records, 1, 1.0f, 100.0f);
    EXPECT_EQ(m_node.Edits().GetNodeEdits()->m_pRotation, records[0].m_pProperty);

    // A list cut short: the records that fit are written, then a warning.
    records.resize(4);
    m_node.Flags().SetNodeFlag(NodeFlags::kNodeManipulatorsStale, true);
    m_node.GetManipulators().RefreshManipulators(records, 1, 1.0f, 100.0f);
    const std::string strLine =
        std::string("<warning>[INTERNAL WARNING]Node manipulator out of bounds [") + m_node.GetName() + ", 4].\n";
    EXPECT_EQ(1u, m_app.CountConsole(strLine)) << m_app.ConsoleText();
    EXPECT_TRUE(m_node.Flags().HasNodeFlag(NodeFlags::kNodeManipulatorsStale));
}

// Falls back step by step: the second point if there is one, otherwise the only point, and with an
// empty spine the caller's values remain.
TEST_F(SpineManipulators, BaseFrameIsTheSecondSpinePoint)
{
    ZelVector3 vPosition(9.0f, 9.0f, 9.0f);
    ZelMatrix3 frame;
    frame.SetIdentity();
    m_node.GetBaseFrame(vPosition, frame);
    ExpectNear(ZelVector3(0.0f, 0.0f, 2.0f), vPosition, "second point");
    Spine(0).resize(1);
    m_node.GetBaseFrame(vPosition, frame);
    ExpectNear(ZelVector3(0.0f, 0.0f, 0.0f), vPosition, "the only point");
    Spine(0).clear();
    // Set to a value that no spine point has, because the previous call left the first point's
    // position here.
    vPosition = ZelVector3(9.0f, 9.0f, 9.0f);
    m_node.GetBaseFrame(vPosition, frame);
    ExpectNear(ZelVector3(9.0f, 9.0f, 9.0f), vPosition, "nothing written");
}
} // namespace
