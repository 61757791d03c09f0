/*
 * Checks the geometry behind dragging a node handle: closest points of two lines, distance to a
 * segment, conversion of a mouse move into amounts, and the way between window and world. The
 * functions are free and keep no state between calls, so each test feeds them small hand-made
 * lines or a view and compares the outputs with values worked out by hand.
 */
#include "view/NodeHandleGeometry.h"

#include "model/RenderContext.h"

#include "ZelViewMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using NodeHandleGeometry::Line;

void ExpectPoint(const ZelVector3& v, float fX, float fY, float fZ)
{
    EXPECT_NEAR(v.x, fX, 1e-5f);
    EXPECT_NEAR(v.y, fY, 1e-5f);
    EXPECT_NEAR(v.z, fZ, 1e-5f);
}

// Both feet lie outside the pairs of points that define the lines (x = 3 beyond -1 to 1, y = 0
// before 5 to 7), so the lines count as endless and not as segments.
TEST(NodeHandleGeometryTest, ClosestPointsAreTheFeetOfTheCommonPerpendicular)
{
    // The x axis and a line along y at height 2, passing x = 3.
    const Line a{ZelVector3(-1.0f, 0.0f, 0.0f), ZelVector3(1.0f, 0.0f, 0.0f)};
    const Line b{ZelVector3(3.0f, 5.0f, 2.0f), ZelVector3(3.0f, 7.0f, 2.0f)};
    ZelVector3 vOnA;
    ZelVector3 vOnB;
    NodeHandleGeometry::ClosestPointsBetweenLines(a, b, vOnA, vOnB);
    ExpectPoint(vOnA, 3.0f, 0.0f, 0.0f);
    ExpectPoint(vOnB, 3.0f, 0.0f, 2.0f);
}

// Parallel lines have no single closest pair, so the start points stand in for it. They need not
// face each other: for the opposite line the pair is (0, 0, 0) and (4, 1, 0). Neither the length
// nor the sense of the direction matters.
TEST(NodeHandleGeometryTest, ParallelLinesGiveTheirFirstPoints)
{
    const Line a{ZelVector3(0.0f, 0.0f, 0.0f), ZelVector3(2.0f, 0.0f, 0.0f)};
    const Line same{ZelVector3(0.0f, 1.0f, 0.0f), ZelVector3(5.0f, 1.0f, 0.0f)};
    const Line opposite{ZelVector3(4.0f, 1.0f, 0.0f), ZelVector3(1.0f, 1.0f, 0.0f)};
    for (const Line& b : {same, opposite})
    {
        EXPECT_TRUE(NodeHandleGeometry::AreLinesParallel(a, b));
        ZelVector3 vOnA;
        ZelVector3 vOnB;
        NodeHandleGeometry::ClosestPointsBetweenLines(a, b, vOnA, vOnB);
        ExpectPoint(vOnA, 0.0f, 0.0f, 0.0f);
        ExpectPoint(vOnB, b.m_vStart.x, 1.0f, 0.0f);
    }
}

// The result is the square of the distance: (-3, 4) is 5 away from the first point and gives 25.
TEST(NodeHandleGeometryTest, SegmentDistanceMeasuresToTheNearestPointOfTheSegment)
{
    const ZelVector3 a(0.0f, 0.0f, 0.0f);
    const ZelVector3 b(10.0f, 0.0f, 0.0f);
    struct Case
    {
        float fX, fY, fExpected;
    };
    const Case aCases[] = {
        {-3.0f, 4.0f, 25.0f}, // before the first point
        {13.0f, 4.0f, 25.0f}, // past the second
        {5.0f, 2.0f, 4.0f},   // over the middle
        {0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : aCases)
        EXPECT_FLOAT_EQ(NodeHandleGeometry::SegmentDistanceSquared(c.fX, c.fY, a, b), c.fExpected)
            << c.fX << ", " << c.fY;
    // A segment of no length is a point.
    EXPECT_FLOAT_EQ(NodeHandleGeometry::SegmentDistanceSquared(3.0f, 4.0f, a, a), 25.0f);
}

// The world amount is the move along the axis, from x = 1 to x = 3, divided by the units per step:
// 2 / 10 = 0.2. The screen amount is the pixel length 5 with the sign of the world move, divided
// likewise. Shift multiplies both by 0.25, alt by 4.
TEST(NodeHandleGeometryTest, DragAmountsFollowTheAxisTheUnitsAndTheKeys)
{
    const Line axis{ZelVector3(0.0f, 0.0f, 0.0f), ZelVector3(1.0f, 0.0f, 0.0f)};
    const ZelVector3 vFrom(1.0f, 0.0f, 0.0f);
    struct Case
    {
        const char* pName;
        ZelVector3 vTo;
        float fUnits;
        bool bShift, bAlt;
        float fWorld, fScreen;
    };
    // A mouse move of (3, 4): 5 pixels.
    const Case aCases[] = {
        {"forwards", ZelVector3(3.0f, 0.0f, 0.0f), 1.0f, false, false, 2.0f, 5.0f},
        {"backwards decreases", ZelVector3(0.0f, 0.0f, 0.0f), 1.0f, false, false, -1.0f, -5.0f},
        {"units per step", ZelVector3(3.0f, 0.0f, 0.0f), 10.0f, false, false, 0.2f, 0.5f},
        {"shift", ZelVector3(3.0f, 0.0f, 0.0f), 1.0f, true, false, 0.5f, 1.25f},
        {"alt", ZelVector3(3.0f, 0.0f, 0.0f), 1.0f, false, true, 8.0f, 20.0f},
        {"shift wins over alt", ZelVector3(3.0f, 0.0f, 0.0f), 1.0f, true, true, 0.5f, 1.25f},
    };
    for (const Case& c : aCases)
    {
        NodeHandleGeometry::DragAmounts amounts;
        EXPECT_TRUE(NodeHandleGeometry::ComputeDragAmounts(axis, vFrom, c.vTo, 3.0f, 4.0f, c.fUnits, c.bShift,
                                                           c.bAlt, amounts))
            << c.pName;
        EXPECT_NEAR(amounts.m_fWorld, c.fWorld, 1e-5f) << c.pName;
        EXPECT_NEAR(amounts.m_fScreen, c.fScreen, 1e-5f) << c.pName;
    }
}

// The units are a divisor, so these values are refused. The 7 stored beforehand shows that a
// refused call still writes 0 to the amounts and does not leave old ones.
TEST(NodeHandleGeometryTest, UnitsPerStepOfZeroOrNotFiniteChangeNothing)
{
    const Line axis{ZelVector3(0.0f, 0.0f, 0.0f), ZelVector3(1.0f, 0.0f, 0.0f)};
    for (float fUnits : {0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()})
    {
        NodeHandleGeometry::DragAmounts amounts;
        amounts.m_fWorld = 7.0f;
        EXPECT_FALSE(NodeHandleGeometry::ComputeDragAmounts(axis, ZelVector3(), ZelVector3(2.0f, 0.0f, 0.0f), 3.0f,
                                                            4.0f, fUnits, false, false, amounts))
            << fUnits;
        EXPECT_EQ(amounts.m_fWorld, 0.0f);
        EXPECT_EQ(amounts.m_fScreen, 0.0f);
    }
}

TEST(NodeHandleGeometryTest, RayAndProjectionMatchTheViewAndFailOnASingularView)
{
    // Looking down -z at the 100 x 100 square about the origin.
    RenderContext view;
    ZelViewMath::Ortho(-50.0, 50.0, -50.0, 50.0, 1.0, 11.0, view.m_adProjection);
    ZelViewMath::Identity(view.m_adModelview);
    const int aiViewport[4] = {0, 0, 100, 100};
    std::copy_n(aiViewport, 4, view.m_aiViewport);

    ZelVector3 vNear;
    ZelVector3 vFar;
    bool bNear = false;
    bool bFar = false;
    // Pixel 75 of 100 is halfway from the centre to the right edge, x = 25. The ray runs from the
    // near plane at z = -1 to the far plane at z = -11.
    NodeHandleGeometry::UnprojectRay(view, 75.0, 50.0, vNear, vFar, bNear, bFar);
    EXPECT_TRUE(bNear && bFar);
    ExpectPoint(vNear, 25.0f, 0.0f, -1.0f);
    ExpectPoint(vFar, 25.0f, 0.0f, -11.0f);
    ZelVector3 vWindow;
    ASSERT_TRUE(NodeHandleGeometry::ProjectToWindow(view, ZelVector3(-25.0f, 10.0f, -3.0f), vWindow));
    // The z of the window point is 0 and not a depth, which for z = -3 between planes 1 and 11
    // would be 0.2.
    ExpectPoint(vWindow, 25.0f, 60.0f, 0.0f);

    // A projection of zeros has no inverse, so neither end of the ray can be found.
    std::fill_n(view.m_adProjection, 16, 0.0);
    NodeHandleGeometry::UnprojectRay(view, 75.0, 50.0, vNear, vFar, bNear, bFar);
    EXPECT_FALSE(bNear);
    EXPECT_FALSE(bFar);
}
} // namespace
