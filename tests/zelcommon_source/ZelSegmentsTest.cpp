/*
 * Runs tables of hand-checked shapes through three plane geometry predicates. Each segment and
 * triangle case is asked twice, with its points reordered, because the answer must not depend on
 * the order in which a caller passes them. Touching counts as meeting, and degenerate input has a
 * defined answer.
 */
#include "ZelSegments.h"

#include <gtest/gtest.h>

struct SSegmentCase
{
    const char* pName;
    // Two segments as x, y pairs: the first four numbers are the ends of one, the last four those
    // of the other.
    float a[8];
    bool bExpected;
};

TEST(SegmentsIntersect, ClosedSegmentCases)
{
    // In the case that stops short, the lines y = x and y = 3 - x meet at (1.5, 1.5), beyond the
    // ends (1, 1) and (2, 1).
    const SSegmentCase aCases[] = {
        {"proper crossing", {0, 0, 1, 1, 0, 1, 1, 0}, true},
        {"disjoint", {0, 0, 1, 0, 0, 1, 1, 1}, false},
        {"shared end", {0, 0, 1, 0, 1, 0, 2, 1}, true},
        {"end on the other's middle", {0, 0, 2, 0, 1, 0, 1, 1}, true},
        {"collinear overlap", {0, 0, 2, 0, 1, 0, 3, 0}, true},
        {"collinear apart", {0, 0, 1, 0, 2, 0, 3, 0}, false},
        {"line would cross, segment stops short", {0, 0, 1, 1, 3, 0, 2, 1}, false},
        {"point on segment", {0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 1, 1}, true},
        // Grid diagonals pulled inwards: almost on one line and far apart.
        {"nearly collinear, apart",
         {0.049833335f, 0.0496666692f, 0.00033333333f, 0.000166666665f, 0.099833332f, 0.09966667f, 0.0503333323f,
          0.0501666665f},
         false},
    };
    for (const SSegmentCase& c : aCases)
    {
        const float* a = c.a;
        EXPECT_EQ(SegmentsIntersect(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]), c.bExpected) << c.pName;
        // Symmetric in the two segments and in each segment's direction.
        EXPECT_EQ(SegmentsIntersect(a[6], a[7], a[4], a[5], a[2], a[3], a[0], a[1]), c.bExpected) << c.pName;
    }
}

TEST(PointInTriangle, WindingsAndDegenerateTriangles)
{
    struct SPointCase
    {
        const char* pName;
        ZelVector2 p, a, b, c;
        bool bExpected;
    };
    // The long edge is x + y = 3, so (1, 1) with sum 2 is inside and (2, 2) with sum 4 is outside.
    const ZelVector2 a(0, 0), b(3, 0), c(0, 3);
    const SPointCase aCases[] = {
        {"centroid", ZelVector2(1, 1), a, b, c, true},
        {"outside beyond the long edge", ZelVector2(2, 2), a, b, c, false},
        {"outside beside a corner", ZelVector2(-1, 0.5f), a, b, c, false},
        // Every edge function is 0: inside, wherever the point lies.
        {"corners equal, point elsewhere", ZelVector2(5, -7), ZelVector2(1, 1), ZelVector2(1, 1), ZelVector2(1, 1),
         true},
    };
    for (const SPointCase& k : aCases)
    {
        EXPECT_EQ(PointInTriangle(k.p, k.a, k.b, k.c), k.bExpected) << k.pName;
        // Swapping two corners flips the sign of every edge function, so inside must mean "no
        // mixed signs" rather than "all positive".
        EXPECT_EQ(PointInTriangle(k.p, k.a, k.c, k.b), k.bExpected) << k.pName << ", other winding";
    }
}

TEST(Collinear, ExactlyOnOneLineOnly)
{
    EXPECT_TRUE(Collinear(ZelVector2(0, 0), ZelVector2(1, 1), ZelVector2(3, 3)));
    EXPECT_TRUE(Collinear(ZelVector2(2, 2), ZelVector2(2, 2), ZelVector2(2, 2)));
    // The cross product is 1 * 3.0001 - 1 * 3, about 0.0001: no tolerance is allowed.
    EXPECT_FALSE(Collinear(ZelVector2(0, 0), ZelVector2(1, 1), ZelVector2(3, 3.0001f)));
}
