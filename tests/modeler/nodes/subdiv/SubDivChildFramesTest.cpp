/*
 * Checks where a subdivision branch puts its children and what bend profile it reports, both taken
 * from its skin spine. The fixture writes a short straight spine by hand and builds no skin, so
 * the expected heights and distances follow from simple interpolation. FrameAt sends a query to
 * ComputeChildFrame and leaves the answers in the fixture's members, where the tests read them.
 * Tests that need another shape, frame or flag change the branch directly before they ask.
 */
#include "SubDivBranchFixture.h"

#include "nodes/FrameTurn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
// The identity frame makes the point grow along +z. Fields not named here, such as the radius,
// keep their defaults.
SpineVertex SpinePoint(float t, const ZelVector3& vPosition, float fDistance)
{
    SpineVertex point;
    point.m_fPercent = t;
    point.m_vPosition = vPosition;
    point.m_fDistance = fDistance;
    point.m_mFrame.SetIdentity();
    return point;
}
} // namespace

// The fixture's branch on the cage with a straight skin spine along +z:
// points at t = 0, 0.5, 1 at heights 0, 5, 10, placed 7 units from the
// tree's base; a subdivision child hangs on it.
class SubDivChildFrames : public SubDivBranchFixture
{
protected:
    SubDivChildFrames()
    {
        m_branch.m_vecSpine = {SpinePoint(0.0f, ZelVector3(0, 0, 0), 0.0f), SpinePoint(0.5f, ZelVector3(0, 0, 5), 5.0f),
                               SpinePoint(1.0f, ZelVector3(0, 0, 10), 10.0f)};
        // ComputeChildFrame adds this to the distance along the spine: a child at height 2.5
        // reports 9.5.
        m_branch.m_fPlacementScratch = 7.0f;
    }

    // Asks for the frame at position x along the spine, turned by a, with no context and no
    // generator. The answers go to members so that a test can also see what a refused query left
    // alone.
    bool FrameAt(float x, float a)
    {
        return m_branch.ComputeChildFrame(x, a, m_vPosition, m_frame, m_startFrame, m_fDistance, nullptr, 0, nullptr,
                                          false);
    }

    // No spine point lies at -1, so a value still at -1 shows that the query wrote nothing.
    ZelVector3 m_vPosition = ZelVector3(-1, -1, -1);
    ZelMatrix3 m_frame;
    ZelMatrix3 m_startFrame;
    float m_fDistance = -1.0f;
};

TEST_F(SubDivChildFrames, PointsAlongTheSkinSpine)
{
    // Between two points the height is interpolated: 0.25 lies halfway from t = 0 to t = 0.5, so
    // the height is 2.5. A rounding step past 1 still counts as the end, while 1.1 is refused.
    struct Case
    {
        float x;
        bool bFound;
        float fHeight;
    };
    const Case cases[] = {
        {0.0f, true, 0.0f},
        {0.25f, true, 2.5f},
        {0.75f, true, 7.5f},
        {std::nextafter(1.0f, 2.0f), true, 10.0f}, // the next float above the last t
        {1.1f, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        // FrameAt writes into members, so the marks are set again before each query.
        m_vPosition = ZelVector3(-1, -1, -1);
        m_fDistance = -1.0f;
        ASSERT_EQ(c.bFound, FrameAt(c.x, 0.0f)) << c.x;
        if (!c.bFound)
        {
            EXPECT_EQ(ZelVector3(-1, -1, -1), m_vPosition) << "untouched";
            EXPECT_EQ(-1.0f, m_fDistance) << "untouched";
            continue;
        }
        EXPECT_NEAR(c.fHeight, m_vPosition.z, 1e-5f) << c.x;
        EXPECT_NEAR(c.fHeight + 7.0f, m_fDistance, 1e-5f) << c.x << ": plus the distance from the base";
    }

    // The spine has three points, so 9 is no valid index and the zeros below must have been
    // written by the call. At the very start there is no segment to interpolate: both indices name
    // point 0, with full weight.
    size_t nUpper = 9;
    size_t nLower = 9;
    float f = -1.0f;
    ASSERT_TRUE(m_branch.FindSpineSegment(0.0f, nUpper, nLower, f));
    EXPECT_EQ(0u, nUpper);
    EXPECT_EQ(0u, nLower);
    EXPECT_EQ(1.0f, f);
}

// The angle counts in whole turns: 0.25 is 90 degrees and 0.5 is 180, which takes X to -X.
TEST_F(SubDivChildFrames, TheAngleTurnsTheFrameAboutItsSpine)
{
    struct Case
    {
        float a;
        ZelVector3 vX; // the turned X axis, up to sign for a quarter turn
    };
    const Case cases[] = {{0.0f, ZelVector3(1, 0, 0)}, {0.25f, ZelVector3(0, 1, 0)}, {0.5f, ZelVector3(-1, 0, 0)}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(FrameAt(0.5f, c.a));
        const ZelVector3 vX = m_frame.Column(0);
        // For the quarter turn either direction is accepted, +Y or -Y, hence the absolute value.
        if (c.a == 0.25f)
            EXPECT_NEAR(1.0f, std::fabs(Dot(vX, c.vX)), 1e-5f) << c.a;
        else
            EXPECT_NEAR(1.0f, Dot(vX, c.vX), 1e-5f) << c.a;
        EXPECT_NEAR(1.0f, m_frame.Column(2).z, 1e-5f) << c.a << ": the spine direction stays";
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(m_frame.m_af[i], m_startFrame.m_af[i]);
    }
}

TEST_F(SubDivChildFrames, ABranchWhoseAttachmentFailedCarriesNothing)
{
    // The spine is still complete, so the flag alone makes the query fail.
    m_branch.m_bAttachFailed = 1;
    EXPECT_FALSE(FrameAt(0.5f, 0.0f));

    CSubDivNode grandchild;
    ApplySubDivTemplateDefaults(grandchild);
    m_branch.AddChild(&grandchild, true);
    // The refusal reaches the grandchild's own compute: it gets no valid position and no skeleton.
    grandchild.ComputeSkeleton();
    EXPECT_FALSE(grandchild.Flags().HasStateFlag(NodeFlags::kStateValidPosition));
    EXPECT_TRUE(grandchild.m_vecSkeleton.empty());
    EXPECT_TRUE(m_branch.m_vecPatches.empty()) << "nothing asked of the parent's skin";
}

// A profile entry is a position along the spine and the angle in degrees between the segments that
// meet there. From three points on, the old list is replaced; with fewer it stays as it was.
TEST_F(SubDivChildFrames, TheBendProfileFollowsTheSkinSpine)
{
    struct Case
    {
        const char* pName;
        std::vector<ZelVector3> points;
        CNode::BendProfile expected;
    };
    // A recognisable entry, so that a list left alone can be told from one rebuilt.
    const CNode::BendProfile kUnchanged = {{0.5f, 5.0f}};
    const Case cases[] = {
        {"two points leave the list", {ZelVector3(0, 0, 0), ZelVector3(0, 0, 1)}, kUnchanged},
        {"a right angle, then a point of no length",
         {ZelVector3(0, 0, 0), ZelVector3(0, 0, 1), ZelVector3(0, 1, 1), ZelVector3(0, 1, 1)},
         {{0.0f, 0.0f}, {0.25f, 90.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}}},
        {"straight back", {ZelVector3(0, 0, 0), ZelVector3(0, 0, 1), ZelVector3(0, 0, 0)},
         {{0.0f, 0.0f}, {0.25f, 180.0f}, {1.0f, 0.0f}}},
        {"straight on", {ZelVector3(0, 0, 0), ZelVector3(0, 0, 1), ZelVector3(0, 0, 3)},
         {{0.0f, 0.0f}, {0.25f, 0.0f}, {1.0f, 0.0f}}},
    };
    for (const Case& c : cases)
    {
        m_branch.m_vecSpine.clear();
        // The points stand 0.25 apart, so the last lies at 0.75 or below, yet the profile closes
        // at 1. A segment of no length gives an angle of 0.
        for (size_t j = 0; j < c.points.size(); ++j)
            m_branch.m_vecSpine.push_back(SpinePoint(0.25f * static_cast<float>(j), c.points[j], 0.0f));
        CNode::BendProfile profile = kUnchanged;
        m_branch.CollectSplitPoints(profile);
        ASSERT_EQ(c.expected.size(), profile.size()) << c.pName;
        for (size_t j = 0; j < profile.size(); ++j)
        {
            EXPECT_EQ(c.expected[j].first, profile[j].first) << c.pName << " " << j;
            EXPECT_NEAR(c.expected[j].second, profile[j].second, 1e-3f) << c.pName << " " << j;
        }
    }
}

TEST_F(SubDivChildFrames, ChildrenSinkAlongTheSecondSkinSpineFrame)
{
    // Only the second point's growth direction is +x.
    const float afTurned[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    // Elements 6 to 8 hold the growth axis, here (1, 0, 0). The other points keep +z, so the
    // direction of the shift tells which frame was used.
    for (int i = 0; i < 9; ++i)
        m_branch.m_vecSpine[1].m_mFrame.m_af[i] = afTurned[i];
    struct Case
    {
        float fSink;
        ZelVector3 vExpected;
    };
    // The sink moves the child against the growth axis: 2 units take x from 0 to -2 and leave the
    // height at 7.5.
    const Case cases[] = {{0.0f, ZelVector3(0, 0, 7.5f)}, {2.0f, ZelVector3(-2.0f, 0, 7.5f)}};
    for (const Case& c : cases)
    {
        m_branch.m_fSink = c.fSink;
        ASSERT_TRUE(FrameAt(0.75f, 0.0f));
        EXPECT_NEAR(c.vExpected.x, m_vPosition.x, 1e-5f) << c.fSink;
        EXPECT_NEAR(c.vExpected.y, m_vPosition.y, 1e-5f) << c.fSink;
        EXPECT_NEAR(c.vExpected.z, m_vPosition.z, 1e-5f) << c.fSink;
    }
}
