/*
 * Checks the default state of a scene node, its radius derived from a bounding box and its two
 * hidden bits, and separately the function that intersects a ray with a plane. A minimal subclass
 * makes the base class usable, so the results come from the base behaviour. The ray cases fill the
 * outputs with known values beforehand, which shows what a miss writes and what it leaves alone.
 */
#include "ZelNode.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{
// Supplies only the identity methods. Bounds, hiding and colour are not overridden here.
class TestNode : public ZelNode
{
public:
    int GetObjectKind() const override { return 4; }
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "TestNode"; }
};

class ZelNodeTest : public testing::Test
{
protected:
    RecordingSysApp m_app;
};
}

TEST_F(ZelNodeTest, NewNodeHasEmptyBoundsAndHugeRadius)
{
    TestNode node;
    EXPECT_FALSE(node.GetBounds().IsValid());
    EXPECT_EQ(node.GetBounds(), ZelBox());
    EXPECT_EQ(node.GetRadius(), FLT_MAX);
    EXPECT_FALSE(node.IsHidden());
}

// The radius is measured from the origin and not from the box centre. On each axis the larger
// absolute value counts: for 1 to 2 on all three axes that gives the square root of 4 + 4 + 4.
TEST_F(ZelNodeTest, RadiusReachesTheFarthestCorner)
{
    struct Case
    {
        ZelBox box;
        float fRadius;
    } cases[] = {
        {ZelBox(-1, -2, -3, 1, 2, 3), std::sqrt(14.0f)},
        {ZelBox(1, 1, 1, 2, 2, 2), std::sqrt(12.0f)},      // origin outside the box
        {ZelBox(-4, 0, 0, 1, 0, 0), 4.0f},                  // flat box, far corner on the minimum side
        {ZelBox(0, 0, 0, 0, 0, 0), 0.0f},
    };
    for (const Case& c : cases)
    {
        TestNode node;
        node.SetBounds(c.box);
        EXPECT_EQ(node.GetBounds(), c.box);
        EXPECT_FLOAT_EQ(node.GetRadius(), c.fRadius);
    }
}

TEST_F(ZelNodeTest, InvalidBoxGivesRadiusZero)
{
    TestNode node;
    // A valid box first gives a non-zero radius, so the zero that follows must come from the
    // invalid one. It also differs from the FLT_MAX of a node that was never given a box.
    node.SetBounds(ZelBox(-1, -1, -1, 1, 1, 1));
    node.SetBounds(ZelBox());
    EXPECT_EQ(node.GetRadius(), 0.0f);

    node.SetBounds(ZelBox(-1, -1, -1, 1, 1, 1));
    node.SetBounds(ZelBox(1, 0, 0, -1, 1, 1));  // inverted
    EXPECT_EQ(node.GetRadius(), 0.0f);
}

TEST_F(ZelNodeTest, HiddenBits)
{
    TestNode node;
    // Two bits are kept apart, the node's own and the one from its parent, and IsHidden is true
    // when either is set.
    node.SetHiddenByParent(true);
    EXPECT_TRUE(node.IsHidden());
    EXPECT_FALSE(node.IsHiddenSelf());
    EXPECT_TRUE(node.IsHiddenByParent());

    // ToggleHidden answers the state before the flip: non-zero because of the parent.
    EXPECT_NE(node.ToggleHidden(), 0);
    EXPECT_TRUE(node.IsHiddenSelf());
    // Clearing the parent's bit leaves the node hidden, because the toggle before has set its own.
    node.SetHiddenByParent(false);
    EXPECT_TRUE(node.IsHidden());
    EXPECT_NE(node.ToggleHidden(), 0);
    EXPECT_FALSE(node.IsHidden());
    EXPECT_EQ(node.ToggleHidden(), 0);

    node.SetHidden(false);
    EXPECT_FALSE(node.IsHidden());
    EXPECT_FALSE(node.IsSubtreeHidden());
}

TEST_F(ZelNodeTest, Defaults)
{
    TestNode node;
    EXPECT_TRUE(node.IncludeInBounds());
    EXPECT_EQ(node.GetThreshold(), 0u);
    EXPECT_TRUE(node.MeetsThreshold(0));
    ZelVector3 direction, second;
    // The answer is false, yet both vectors hold definite values afterwards.
    EXPECT_FALSE(node.GetPreferredView(direction, second));
    EXPECT_EQ(direction.x, 1.0f);
    EXPECT_EQ(direction.y, 0.0f);
    EXPECT_EQ(second.y, 1.0f);
    EXPECT_EQ(second.z, 1.0f);
    const float* pColor = node.GetColor();
    EXPECT_EQ(pColor[0], 1.0f);
    EXPECT_EQ(pColor[3], 1.0f);
}

TEST(IntersectRayWithPlane, Cases)
{
    // The four numbers are the normal and the offset d in n·p + d = 0, so z - 2 = 0.
    const float afGround[4] = {0, 0, 1, -2};  // z = 2
    struct Case
    {
        ZelVector3 origin;
        ZelVector3 direction;
        bool bHit;
        float fT;  // NAN: t not checked
        // Compared only when the case expects a hit.
        ZelVector3 point;
    } cases[] = {
        {{1, 1, 0}, {0, 0, 1}, true, 2.0f, {1, 1, 2}},
        {{1, 1, 5}, {0, 0, -2}, true, 1.5f, {1, 1, 2}},
        {{1, 1, 5}, {0, 0, 1}, false, -3.0f, {}},   // behind the origin, t still written
        {{0, 0, 2}, {0, 0, 1}, false, 0.0f, {}},    // on the plane: t = 0 is not ahead
        {{0, 0, 0}, {1, 0, 0}, false, NAN, {}},     // parallel
    };
    for (const Case& c : cases)
    {
        // The values 9 and 99 can't result from any case, so finding them again proves that an
        // output was not written.
        ZelVector3 point(9, 9, 9);
        float fT = 99.0f;
        EXPECT_EQ(IntersectRayWithPlane(afGround, c.origin, c.direction, point, fT), c.bHit);
        // NaN never equals anything, itself included, so the marker has to be tested with isnan.
        if (std::isnan(c.fT))
        {
            EXPECT_EQ(fT, 99.0f);
        }
        else
        {
            // t counts multiples of the direction as given, without normalising it: from z = 5
            // with step -2, (2 - 5) / -2 is 1.5.
            EXPECT_FLOAT_EQ(fT, c.fT);
        }
        if (c.bHit)
        {
            EXPECT_FLOAT_EQ(point.x, c.point.x);
            EXPECT_FLOAT_EQ(point.y, c.point.y);
            EXPECT_FLOAT_EQ(point.z, c.point.z);
        }
        else
        {
            EXPECT_EQ(point.x, 9.0f);
        }
    }
}
