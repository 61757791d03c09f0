/*
 * Checks a camera that flies along paths derived from a start index, the time and a bounding box.
 * Update chooses a new path when the current one has run out or after a mouse press, and advances
 * the random index as it does so. The tests use that index to tell whether a path was chosen, and
 * ApplyToRenderContext to see the resulting view.
 */
#include "view/3dCamera.h"
#include "view/DemoCamera.h"
#include "model/RenderContext.h"

#include "ZelBox.h"
#include "ZelMatrix4.h"
#include "ZelMouseState.h"

#include "RecordingSysApp.h"

#include <gtest/gtest.h>

namespace
{
void ExpectSame(const ZelVector3& a, const ZelVector3& b, const char* pWhat)
{
    EXPECT_FLOAT_EQ(a.x, b.x) << pWhat;
    EXPECT_FLOAT_EQ(a.y, b.y) << pWhat;
    EXPECT_FLOAT_EQ(a.z, b.z) << pWhat;
}

class DemoCameraTest : public testing::Test
{
protected:
    RecordingSysApp m_app;
    // The box stands on the ground at z = 0, which makes it the reference for the test with bounds
    // below the ground.
    const ZelBox m_box{-2.0f, -1.0f, 0.0f, 2.0f, 1.0f, 8.0f};
};
} // namespace

TEST_F(DemoCameraTest, OneStartIndexAndBoxGiveOnePath)
{
    CDemoCamera first(1234);
    CDemoCamera second(1234);
    CDemoCamera other(77);
    for (float fTime : {0.5f, 1.0f, 3.0f, 4.6f, 9.0f})
    {
        first.Update(fTime, m_box);
        second.Update(fTime, m_box);
        other.Update(fTime, m_box);
        ExpectSame(first.GetPosition(), second.GetPosition(), "position");
        ExpectSame(first.GetTarget(), second.GetTarget(), "target");
        EXPECT_NE(first.GetPosition().x, other.GetPosition().x) << "another start index, another path";
    }
}

TEST_F(DemoCameraTest, APathTakesTwentyOneDrawsAndLastsFourSeconds)
{
    CDemoCamera camera(9990);
    EXPECT_EQ(camera.GetRandomIndex(), 9990u);
    camera.Update(1.0f, m_box);
    // 9990 + 21 = 10011, which wraps at 10000 to 11.
    EXPECT_EQ(camera.GetRandomIndex(), 11u) << "21 draws, wrapping after 9999";
    EXPECT_FLOAT_EQ(camera.GetNextRetarget(), 5.0f);
    // The time equals the retarget time exactly, and only a later time starts a new path.
    camera.Update(5.0f, m_box);
    EXPECT_EQ(camera.GetRandomIndex(), 11u) << "not yet past the retarget time";
    camera.Update(5.5f, m_box);
    // 11 + 21 = 32, and this path would last until 9.5.
    EXPECT_EQ(camera.GetRandomIndex(), 32u);

    ZelMouseState state;
    camera.OnMousePress(state);
    // 5.6 is well before that end, so the move from 32 to 53 can only come from the press.
    camera.Update(5.6f, m_box);
    EXPECT_EQ(camera.GetRandomIndex(), 53u) << "a press cuts to a new path";
}

TEST_F(DemoCameraTest, TwoUpdatesAtOneTimeKeepTheCameraStill)
{
    CDemoCamera camera(5);
    camera.Update(2.0f, m_box);
    const ZelVector3 position = camera.GetPosition();
    const ZelVector3 target = camera.GetTarget();
    camera.Update(2.0f, m_box);
    ExpectSame(camera.GetPosition(), position, "position");
    ExpectSame(camera.GetTarget(), target, "target");
}

TEST_F(DemoCameraTest, BoundsBelowTheGroundStartAtZero)
{
    CDemoCamera below(42);
    CDemoCamera ground(42);
    // The bottom at z = -6 is treated as 0, so this box should give the same path as m_box, which
    // otherwise has the same extents.
    below.Update(1.0f, ZelBox(-2.0f, -1.0f, -6.0f, 2.0f, 1.0f, 8.0f));
    ground.Update(1.0f, m_box);
    ExpectSame(below.GetPosition(), ground.GetPosition(), "position");
    ExpectSame(below.GetTarget(), ground.GetTarget(), "target");
}

TEST_F(DemoCameraTest, TheViewLooksFromThePositionAtTheTarget)
{
    CDemoCamera camera(300);
    EXPECT_STREQ(camera.GetTypeName(), "Demo camera");
    EXPECT_EQ(camera.GetClassId(), C3dCamera::ClassId());
    EXPECT_TRUE(camera.Animate());
    camera.Update(1.0f, m_box);

    RenderContext context;
    // A value other than 45 shows that the camera writes its own angle into the context.
    context.m_fFieldOfView = 10.0f;
    camera.ApplyToRenderContext(&context);
    EXPECT_FLOAT_EQ(context.m_fFieldOfView, 45.0f);
    const ZelMatrix4& world = context.m_matModelview;
    const ZelVector3 forward = Normalised(camera.GetTarget() - camera.GetPosition());
    EXPECT_NEAR(-world.m_af[8], forward.x, 1e-4f);
    EXPECT_NEAR(-world.m_af[9], forward.y, 1e-4f);
    EXPECT_NEAR(-world.m_af[10], forward.z, 1e-4f);
    EXPECT_NEAR(world.m_af[12], camera.GetPosition().x, 1e-3f);
    ZelMatrix4 product;
    // The two matrices must be inverses of each other, so their product is the identity, with ones
    // at indices 0, 5, 10 and 15.
    world.Multiply(product, context.m_matCameraToWorld);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product.m_af[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-4f) << i;
}
