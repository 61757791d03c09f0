/*
 * Checks the editing of a node's hand-drawn record: deleting and inserting control points, fitting
 * a drawn path and rebuilding it after the parent moved. Control points come as knots with two
 * handles between neighbours, so seven points have knots at 0, 3 and 6. Positions, offsets and
 * styles sit in three parallel arrays, which insertion and deletion must keep at equal length. The
 * tests fill the record, run an edit and read back the arrays, the skeleton flag and the model's
 * list of removals.
 */
#include "RecordingSysApp.h"
#include "StandInGenerator.h"
#include "StandInNode.h"
#include "StandInTreeModel.h"
#include "geometry/PolylineFitting.h"
#include "node/HandDrawnRecord.h"
#include "node/FrameMatrix.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
void ExpectPoint(const ZelVector3& actual, const ZelVector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// ASSERT_EQ ends this helper alone and the calling test goes on. It is there so that the loop
// cannot index past the shorter array.
void ExpectSame(const std::vector<ZelVector3>& a, const std::vector<ZelVector3>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
        SCOPED_TRACE(i);
        ExpectPoint(a[i], b[i]);
    }
}

class NodeHandDrawn : public ::testing::Test
{
protected:
    // The node gets a fresh record directly, without SetHandDrawn, so that a test can bring the
    // arrays into whatever state it needs. The model adopts the node, and m_pNode is a borrowed
    // pointer.
    void SetUp() override
    {
        m_pGenerator = m_model.AddGenerator("Branches", 2);
        m_pNode = m_model.Adopt(std::make_unique<StandInNode>());
        m_pNode->m_pGenerator = m_pGenerator;
        m_pNode->m_pHandDrawn = std::make_unique<HandDrawnRecord>();
    }

    // Needs a record: after a reset it must not be called until SetHandDrawn has made a new one.
    HandDrawnRecord& Record() { return *m_pNode->m_pHandDrawn; }

    // n transformed control points (k, 0, 0), style k, offset (0, 0, 0).
    void MakePoints(int n)
    {
        // Style k equals the x of point k, so a style that ends up beside the wrong point is
        // noticed. Deletion marks are left alone, which lets a test make them stale.
        Record().m_vTransformedControlPoints.clear();
        Record().m_vControlPointStyles.clear();
        for (int k = 0; k < n; ++k)
        {
            Record().m_vTransformedControlPoints.emplace_back(static_cast<float>(k), 0.0f, 0.0f);
            Record().m_vControlPointStyles.push_back(k);
        }
        Record().m_vControlPointOffsets.assign(static_cast<size_t>(n), ZelVector3());
    }

    std::vector<float> Xs() const
    {
        std::vector<float> xs;
        for (const ZelVector3& p : m_pNode->m_pHandDrawn->m_vTransformedControlPoints)
            xs.push_back(p.x);
        return xs;
    }

    RecordingSysApp m_app;
    StandInTreeModel m_model;
    StandInGenerator* m_pGenerator = nullptr;
    CNode* m_pNode = nullptr;
};

TEST_F(NodeHandDrawn, DeletingAKnotTakesItsHandles)
{
    // Marks name indices in the array as it is before the deletion. With 0 and 6 marked, entries 0
    // to 2 and 4 to 6 go and leave point 3; if 0 were dealt with first, index 6 would lie past the
    // four points left.
    struct Case
    {
        std::vector<int> marked;
        std::vector<float> remaining;
    } cases[] = {
        {{0}, {3, 4, 5, 6}},           // the first point: entries 0 to 2
        {{6}, {0, 1, 2, 3}},           // the last point: entries 4 to 6
        {{3}, {0, 1, 5, 6}},           // an inner knot with its two handles
        {{0, 6}, {3}},                 // both ends
        {{7}, {0, 1, 2, 3, 4, 5, 6}},  // past the end: nothing
        {{-1}, {0, 1, 2, 3, 4, 5, 6}}, // negative: nothing
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.marked.front());
        MakePoints(7);
        for (int i : c.marked)
            m_pNode->GetHandDrawnEditing().MarkControlPointForDeletion(i);
        m_pNode->GetHandDrawnEditing().DeleteMarkedControlPoints();
        EXPECT_EQ(Xs(), c.remaining);
        ASSERT_EQ(Record().m_vControlPointStyles.size(), c.remaining.size());
        ASSERT_EQ(Record().m_vControlPointOffsets.size(), c.remaining.size());
        for (size_t i = 0; i < c.remaining.size(); ++i)
            EXPECT_EQ(Record().m_vControlPointStyles[i], static_cast<int>(c.remaining[i]));
        // The marks are used up even when they named no valid point, so they cannot act on a later
        // deletion.
        EXPECT_TRUE(Record().m_vDeletionMarks.empty());
    }
    EXPECT_EQ(m_app.CountConsole("<warning>"), 0u);
}

TEST_F(NodeHandDrawn, LastTwoPointsCannotBeDeleted)
{
    MakePoints(2);
    m_pNode->GetHandDrawnEditing().MarkControlPointForDeletion(0);
    m_pNode->GetHandDrawnEditing().DeleteMarkedControlPoints();
    EXPECT_EQ(Xs(), (std::vector<float>{0, 1}));
    EXPECT_EQ(m_app.CountConsole(
                  "<warning> The last two control points cannot be deleted (delete the node instead).\n"),
              1u);
}

TEST_F(NodeHandDrawn, StaleMarksDeleteNothing)
{
    MakePoints(7);
    m_pNode->GetHandDrawnEditing().MarkControlPointForDeletion(3);
    // The points changed after the marking (a refit to four points).
    MakePoints(4);
    // Index 3 still exists among the four points, so a range check alone would let it be deleted;
    // the marks have to be recognised as made for another set of points. The styles are cut to 2
    // and must come back filled up to 4.
    Record().m_vControlPointStyles.resize(2);
    m_pNode->GetHandDrawnEditing().DeleteMarkedControlPoints();
    EXPECT_EQ(Xs(), (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(Record().m_vControlPointStyles.size(), 4u);
}

TEST_F(NodeHandDrawn, InsertingAtTheLastKnotExtendsTheEnd)
{
    MakePoints(4);
    Record().m_vTransformedControlPoints[2] = ZelVector3(2, 1, 0);
    Record().m_vControlPointOffsets[3] = ZelVector3(0, 0, 1); // Q(3) = (3, 0, 1)
    m_model.m_vControlPointRemovals.clear();
    m_pNode->Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);

    // The new points start from the knot's position with its offset and carry on in the direction
    // from its handle. For f = 0.2 that is (3, 0, 1) + 0.2 * (1, -1, 1) = (3.2, -0.2, 1.2).
    m_pNode->GetHandDrawnEditing().InsertControlPoints(3);
    ASSERT_EQ(Record().m_vTransformedControlPoints.size(), 7u);
    // Q(3) + f (Q(3) - Q(2)) with Q(3) - Q(2) = (1, -1, 1)
    const float af[3] = {0.2f, 0.5f, 0.8f};
    for (int k = 0; k < 3; ++k)
        ExpectPoint(Record().m_vTransformedControlPoints[4 + k], ZelVector3(3 + af[k], -af[k], 1 + af[k]));
    // The old knot keeps its raw position and its separate offset: the offset counts for the new
    // points but is not merged into the old one.
    ExpectPoint(Record().m_vTransformedControlPoints[3], ZelVector3(3, 0, 0));
    EXPECT_EQ(Record().m_vControlPointOffsets.size(), 7u);
    ExpectPoint(Record().m_vControlPointOffsets[3], ZelVector3(0, 0, 1));
    EXPECT_EQ(Record().m_vControlPointStyles, (std::vector<int32_t>{0, 1, 2, 3, 0, 0, 0}));
    EXPECT_EQ(m_app.RecomputeRequests(), 1);
    EXPECT_TRUE(m_pNode->Flags().IsSkeletonDirty());
    ASSERT_EQ(m_model.m_vControlPointRemovals.size(), 1u);
    EXPECT_TRUE(m_model.m_vControlPointRemovals[0].second);
}

TEST_F(NodeHandDrawn, InsertingAtAnInnerKnotSplitsTheSegment)
{
    MakePoints(7);
    Record().m_vControlPointOffsets[2] = ZelVector3(0, 2, 0); // E = Q(2) = (2, 2, 0), U = Q(1) = (1, 0, 0)
    // The three points go between the two handles of the first segment, at indices 2 to 4. Seven
    // points become ten, so the pattern of knots and handles still fits, with the middle new point
    // as a knot. For f = 0.2 the result is (1, 0, 0) + 0.2 * (1, 2, 0) = (1.2, 0.4, 0).
    m_pNode->GetHandDrawnEditing().InsertControlPoints(0);
    ASSERT_EQ(Record().m_vTransformedControlPoints.size(), 10u);
    const float af[3] = {0.2f, 0.5f, 0.8f};
    for (int k = 0; k < 3; ++k)
        ExpectPoint(Record().m_vTransformedControlPoints[2 + k], ZelVector3(1 + af[k], 2 * af[k], 0));
    EXPECT_EQ(Xs()[5], 2.0f); // the old handle moved behind the new points
    ExpectPoint(Record().m_vControlPointOffsets[5], ZelVector3(0, 2, 0));
    EXPECT_EQ(Record().m_vControlPointStyles, (std::vector<int32_t>{0, 1, 0, 0, 0, 2, 3, 4, 5, 6}));
}

// A frame rebuild empties the offsets, a refit can leave the styles short,
// and a queued request can name the first point or a knot that is gone:
// insertion reads only inside the arrays (checked under AddressSanitizer).
TEST_F(NodeHandDrawn, InsertingStaysInsideTheArrays)
{
    MakePoints(4);
    Record().m_vControlPointOffsets.clear();
    Record().m_vControlPointStyles.resize(1);
    // Missing offsets count as zero, so the step from point 2 to point 3 is (1, 0, 0) and the last
    // new point lies at 3 + 0.8 = 3.8. Both short arrays are filled up to 7.
    m_pNode->GetHandDrawnEditing().InsertControlPoints(3);
    EXPECT_EQ(Record().m_vTransformedControlPoints.size(), 7u);
    EXPECT_EQ(Record().m_vControlPointOffsets.size(), 7u);
    EXPECT_EQ(Record().m_vControlPointStyles.size(), 7u);
    ExpectPoint(Record().m_vTransformedControlPoints[6], ZelVector3(3.8f, 0, 0));

    // A single point is both the first and the last knot: no segment to extend.
    MakePoints(1);
    // With no earlier point the step is zero, so the three new points fall on the first one at the
    // origin.
    m_pNode->GetHandDrawnEditing().InsertControlPoints(0);
    ASSERT_EQ(Record().m_vTransformedControlPoints.size(), 4u);
    for (const ZelVector3& p : Record().m_vTransformedControlPoints)
        ExpectPoint(p, ZelVector3(0, 0, 0));

    // After a rebuild emptied everything.
    MakePoints(0);
    m_pNode->GetHandDrawnEditing().InsertControlPoints(0);
    EXPECT_TRUE(Record().m_vTransformedControlPoints.empty());

    MakePoints(4);
    m_pNode->GetHandDrawnEditing().InsertControlPoints(9);
    m_pNode->GetHandDrawnEditing().InsertControlPoints(-3);
    EXPECT_EQ(Xs(), (std::vector<float>{0, 1, 2, 3}));

    // Without a record nothing happens.
    m_pNode->m_pHandDrawn.reset();
    // These calls have no result to compare; each must notice the missing record and return.
    m_pNode->GetHandDrawnEditing().InsertControlPoints(0);
    m_pNode->GetHandDrawnEditing().MarkControlPointForDeletion(0);
    m_pNode->GetHandDrawnEditing().DeleteMarkedControlPoints();
}

// A gently curving path from (1, 2, 3) to (15.5, 18.82, 3). Its first point is the start position
// that the fitting test gives to SetHandDrawn.
std::vector<ZelVector3> Stroke()
{
    std::vector<ZelVector3> points;
    for (int i = 0; i < 30; ++i)
        points.emplace_back(1.0f + 0.5f * i, 2.0f + 0.02f * i * i, 3.0f);
    return points;
}

TEST_F(NodeHandDrawn, DrawnPointsAreFittedInWorldAndStartFrame)
{
    m_pNode->m_pHandDrawn.reset();
    ZelMatrix3 frame;
    frame.SetIdentity();
    // A turned start frame keeps world points and start-frame points apart; with the identity a
    // missing rotation would go unnoticed.
    frame.RotateZ(90.0f);
    frame.RotateX(30.0f);
    const ZelVector3 start(1, 2, 3);
    m_pNode->GetHandDrawnEditing().SetHandDrawn(true, start, frame, 1.0f, false);
    ASSERT_NE(m_pNode->m_pHandDrawn, nullptr);
    m_pNode->Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);

    const std::vector<ZelVector3> points = Stroke();
    m_pNode->GetHandDrawnEditing().SetHandDrawnPoints(points, 0.5f, 2);
    EXPECT_EQ(Record().m_fControlPointScalar, 0.5f);
    ExpectSame(Record().m_vPathPoints, points);
    std::vector<ZelVector3> expected;
    // The expected points come from the same fitter with the same arguments, so this checks that
    // the 0.5 and the 2 are passed on, not how good the fit is.
    FitBezierToPolyline(expected, points, 0.5f, 2, false);
    ExpectSame(Record().m_vControlPoints, expected);
    // The start-frame points are the world points seen from the start frame.
    ASSERT_EQ(Record().m_vTransformedControlPoints.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Undoes the move into the start frame: rotate back, then add the start. The way there and
        // back adds rounding, hence the wider tolerance of 1e-4.
        const ZelVector3 back = Record().m_matStart * Record().m_vTransformedControlPoints[i] + start;
        EXPECT_NEAR(back.x, expected[i].x, 1e-4f);
        EXPECT_NEAR(back.y, expected[i].y, 1e-4f);
        EXPECT_NEAR(back.z, expected[i].z, 1e-4f);
    }
    EXPECT_EQ(Record().m_vControlPointStyles, std::vector<int32_t>(expected.size(), 2));
    EXPECT_TRUE(m_pNode->Flags().IsSkeletonDirty());
}

TEST_F(NodeHandDrawn, TrunksLeaveTheirStartUpward)
{
    StandInGenerator* pTrunks = m_model.AddGenerator("Trunks", 1);
    m_pNode->m_pGenerator = pTrunks;
    std::vector<ZelVector3> points;
    // The path runs flat along x, so a plain fit would put the first handle beside the start. It
    // is expected straight above the start instead: same x and y, larger z.
    for (int i = 0; i < 12; ++i)
        points.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    m_pNode->GetHandDrawnEditing().SetHandDrawnPoints(points, 1.0f, 0);
    const std::vector<ZelVector3>& t = Record().m_vTransformedControlPoints;
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t[1].x, t[0].x);
    EXPECT_EQ(t[1].y, t[0].y);
    EXPECT_GT(t[1].z, t[0].z);
    // The world points are fitted as drawn.
    EXPECT_EQ(Record().m_vControlPoints[1].z, 0.0f);
}

TEST_F(NodeHandDrawn, RebuildRefitsOnlyOnceTheFrameIsKnown)
{
    Record().m_vPathPoints = Stroke();
    Record().m_fControlPointScalar = 0.5f;
    // The path is there but the frame is not known yet, so the call must neither fit control
    // points nor report a removal to the model.
    m_pNode->GetHandDrawnEditing().RebuildControlPoints();
    EXPECT_TRUE(Record().m_vControlPoints.empty());
    EXPECT_TRUE(m_model.m_vControlPointRemovals.empty());

    Record().m_bFrameKnown = true;
    m_pNode->Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);
    m_pNode->GetHandDrawnEditing().RebuildControlPoints();
    std::vector<ZelVector3> expected;
    // The rebuild is given no style here; it uses 1 both for the fitter and for each fitted point.
    FitBezierToPolyline(expected, Stroke(), 0.5f, 1, false);
    ExpectSame(Record().m_vControlPoints, expected);
    ExpectSame(Record().m_vTransformedControlPoints, expected); // identity start frame at the origin
    EXPECT_EQ(Record().m_vControlPointStyles, std::vector<int32_t>(expected.size(), 1));
    EXPECT_TRUE(m_pNode->Flags().IsSkeletonDirty());
    ASSERT_EQ(m_model.m_vControlPointRemovals.size(), 1u);
    EXPECT_TRUE(m_model.m_vControlPointRemovals[0].second);
}

TEST_F(NodeHandDrawn, RebuildAfterTheParentMovedCarriesThePath)
{
    auto pParentOwned = std::make_unique<StandInNode>();
    StandInNode* pParent = pParentOwned.get();
    m_model.Adopt(std::move(pParentOwned));
    pParent->m_fLength = 10.0f;
    pParent->m_vecPosition = ZelVector3(5, 0, 0);
    m_pNode->SetParent(pParent, true);
    m_pNode->m_fAbsoluteStartPercent = 0.5f;
    m_pNode->m_fAngleStartPercent = 0.25f;
    m_pNode->m_matFrame.SetIdentity();
    m_pNode->m_matFrame.RotateY(90.0f);

    // The contents of these 20 points are meant to be overwritten from the control points; what
    // has to survive is their number.
    Record().m_vPathPoints.assign(20, ZelVector3());
    Record().m_bFrameKnown = true;
    Record().m_vTransformedControlPoints = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}};
    Record().m_vControlPointOffsets = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    ASSERT_EQ(m_pNode->GetHandDrawnEditing().TouchHandDrawn(), m_pNode->m_pHandDrawn.get());

    ZelVector3 P;
    ZelMatrix3 N;
    ZelMatrix3 startFrame;
    float fBaseDistance = 0.0f;
    // Asks the parent for the start that the rebuild should find, with the same 0.5 along and 0.25
    // around that were set on the node above.
    pParent->ComputeChildFrame(0.5f, 0.25f, P, N, startFrame, fBaseDistance, nullptr, 0, m_pGenerator, false);

    m_pNode->GetHandDrawnEditing().RebuildControlPoints();
    EXPECT_FALSE(Record().m_bFrameChanged);
    // The offsets are worked into the new path, so leaving them in place would count them twice.
    EXPECT_TRUE(Record().m_vControlPointOffsets.empty());
    ASSERT_EQ(Record().m_vPathPoints.size(), 20u);
    // Ends of the path: the first and the last control point (with its
    // offset) in the node's frame, from the new start.
    ExpectPoint(Record().m_vPathPoints.front(), P);
    ExpectPoint(Record().m_vPathPoints.back(), m_pNode->m_matFrame * ZelVector3(1, 0, 3) + P);
    ExpectPoint(Record().m_vecStartPos, P);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(Record().m_matStart.m_af[i], N.m_af[i], 1e-6f) << i;
    const ZelMatrix3 product = MultiplyFrames(Record().m_matStart, Record().m_matStartInverse);
    // Of the nine entries, 0, 4 and 8 form the diagonal, where i % 4 is 0. The product has to be
    // the identity, which shows that the stored inverse was renewed together with the start frame.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(product.m_af[i], i % 4 == 0 ? 1.0f : 0.0f, 1e-5f) << i;
    EXPECT_FALSE(Record().m_vTransformedControlPoints.empty());
}

TEST_F(NodeHandDrawn, FrameRebuildNeedsTwoControlPoints)
{
    Record().m_vPathPoints = Stroke();
    Record().m_bFrameKnown = true;
    Record().m_bFrameChanged = true;
    MakePoints(1);
    // One control point gives no two ends to carry the path along. The call keeps the old path and
    // leaves m_bFrameChanged set, and it does not fall back to a plain refit although the frame is
    // known.
    m_pNode->GetHandDrawnEditing().RebuildControlPoints();
    EXPECT_TRUE(Record().m_bFrameChanged);
    ExpectSame(Record().m_vPathPoints, Stroke());
    EXPECT_TRUE(Record().m_vControlPoints.empty());
}
} // namespace
