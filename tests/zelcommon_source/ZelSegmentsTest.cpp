#include "ZelSegments.h"

#include <gtest/gtest.h>

struct SSegmentCase
{
    const char* pName;
    float a[8];
    bool bExpected;
};

TEST(SegmentsIntersect, ClosedSegmentCases)
{
    const SSegmentCase aCases[] = {
        {"proper crossing", {0, 0, 1, 1, 0, 1, 1, 0}, true},
        {"disjoint", {0, 0, 1, 0, 0, 1, 1, 1}, false},
        {"shared end", {0, 0, 1, 0, 1, 0, 2, 1}, true},
        {"end on the other's middle", {0, 0, 2, 0, 1, 0, 1, 1}, true},
        {"collinear overlap", {0, 0, 2, 0, 1, 0, 3, 0}, true},
        {"collinear apart", {0, 0, 1, 0, 2, 0, 3, 0}, false},
        {"line would cross, segment stops short", {0, 0, 1, 1, 3, 0, 2, 1}, false},
        {"point on segment", {0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 1, 1}, true},
    };
    for (const SSegmentCase& c : aCases)
    {
        const float* a = c.a;
        EXPECT_EQ(SegmentsIntersect(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]), c.bExpected) << c.pName;
        // Symmetric in the two segments and in each segment's direction.
        EXPECT_EQ(SegmentsIntersect(a[6], a[7], a[4], a[5], a[2], a[3], a[0], a[1]), c.bExpected) << c.pName;
    }
}
