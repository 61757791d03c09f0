/*
 * Checks an axis-aligned box: when it counts as valid, how points and other boxes enlarge it, and
 * how a matrix moves it. A default box is invalid, yet it can be grown or united and then takes on
 * exactly what it was given. Transformed boxes are compared with a tolerance because rotation
 * rounds.
 */
#include "ZelBox.h"
#include "ZelMatrix4.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{
void ExpectBoxNear(const ZelBox& actual, const ZelBox& expected, float eps = 1.0e-5f)
{
    EXPECT_NEAR(actual.m_vMin.x, expected.m_vMin.x, eps);
    EXPECT_NEAR(actual.m_vMin.y, expected.m_vMin.y, eps);
    EXPECT_NEAR(actual.m_vMin.z, expected.m_vMin.z, eps);
    EXPECT_NEAR(actual.m_vMax.x, expected.m_vMax.x, eps);
    EXPECT_NEAR(actual.m_vMax.y, expected.m_vMax.y, eps);
    EXPECT_NEAR(actual.m_vMax.z, expected.m_vMax.z, eps);
}
}

TEST(ZelBox, Validity)
{
    // In the two FLT_MAX rows min equals max on one axis, so a plain min <= max test would accept
    // them; they must still be refused.
    struct Case
    {
        ZelBox box;
        bool bValid;
    } cases[] = {
        {ZelBox(), false},
        {ZelBox(-1, -2, -3, 1, 2, 3), true},
        {ZelBox(0, 0, 0, 0, 0, 0), true},  // a single point
        {ZelBox(1, 0, 0, 0, 1, 1), false},  // inverted on x
        {ZelBox(0, 0, 1, 1, 1, 0), false},  // inverted on z
        {ZelBox(FLT_MAX, 0, 0, FLT_MAX, 1, 1), false},
        {ZelBox(0, 0, -FLT_MAX, 1, 1, -FLT_MAX), false},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(cases[i].box.IsValid(), cases[i].bValid) << "case " << i;
}

TEST(ZelBox, EmptyBoxGrowsToSinglePointThenUnion)
{
    ZelBox box;
    box.GrowToContain(ZelVector3(1, 2, 3));
    EXPECT_TRUE(box.IsValid());
    EXPECT_EQ(box, ZelBox(1, 2, 3, 1, 2, 3));

    box.Union(ZelBox(-1, 5, 0, 0, 6, 2));
    EXPECT_EQ(box, ZelBox(-1, 2, 0, 1, 6, 3));

    ZelBox empty;
    empty.Union(box);
    EXPECT_EQ(empty, box);
}

TEST(ZelBox, TransformTakesBoundsOfTransformedCorners)
{
    // The later rotation must not turn the offsets written here: x ends as 10 -/+ 2 (from y), y as
    // 20 -/+ 1 (from x), z as 30 -/+ 3 * 2.
    ZelMatrix4 m;
    m[12] = 10.0f;
    m[13] = 20.0f;
    m[14] = 30.0f;
    m.RotateAxis(ZelVector3(0, 0, 1), 90.0f);  // x -> y, y -> -x
    m[8] *= 2.0f;  // scale z by 2
    m[9] *= 2.0f;
    m[10] *= 2.0f;

    ZelBox box(-1, -2, -3, 1, 2, 3);
    box.Transform(m);
    ExpectBoxNear(box, ZelBox(8, 19, 24, 12, 21, 36));
}

TEST(ZelBox, TransformByRotationGrowsToEnclosingBox)
{
    ZelMatrix4 m;
    m.RotateAxis(ZelVector3(0, 0, 1), 45.0f);
    ZelBox box(-1, -1, 0, 1, 1, 0);
    box.Transform(m);
    // The corner (1, 1) lands on (0, sqrt 2) and (1, -1) on (sqrt 2, 0), so the enclosing box
    // reaches r on both axes.
    const float r = std::sqrt(2.0f);
    ExpectBoxNear(box, ZelBox(-r, -r, 0, r, r, 0));
}
