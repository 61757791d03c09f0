#include "view/ManipulatorConstraint.h"
#include "view/ManipulatorDragMath.h"
#include "view/ManipulatorFrame.h"
#include "view/TransformTool.h"
#include "view/ManipulatorViews.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TransformTool;
using ManipulatorConstraint::Plane;

namespace
{
void ExpectVector(const ZelVector3& actual, float x, float y, float z)
{
    EXPECT_NEAR(actual.x, x, 1e-4f);
    EXPECT_NEAR(actual.y, y, 1e-4f);
    EXPECT_NEAR(actual.z, z, 1e-4f);
}

// The axis a plane from ChoosePlane keeps fixed: 0 for y-z, 1 for x-z, 2 for x-y.
int Normal(const Plane& plane)
{
    return plane.a != 0.0f ? 0 : plane.b != 0.0f ? 1 : 2;
}
} // namespace

TEST(ManipulatorDragMath, SnappingRoundsHalvesAwayFromZero)
{
    struct Case
    {
        float fValue;
        float fStep;
        float fExpected;
    };
    const Case aCases[] = {{-1.6f, 1.0f, -2.0f}, {2.5f, 1.0f, 3.0f},  {-2.5f, 1.0f, -3.0f}, {0.4f, 1.0f, 0.0f},
                           {37.0f, 15.0f, 30.0f}, {22.5f, 15.0f, 30.0f}, {0.3f, 0.25f, 0.25f}, {1.7f, 0.0f, 1.7f}};
    for (const Case& c : aCases)
        EXPECT_FLOAT_EQ(ManipulatorDragMath::Snap(c.fValue, c.fStep), c.fExpected) << c.fValue << " / " << c.fStep;
    ExpectVector(ManipulatorDragMath::SnapEach(ZelVector3(0.3f, -1.6f, 2.5f), 1.0f), 0.0f, -2.0f, 3.0f);
}

TEST(ManipulatorDragMath, AxisHandlesMoveInThePlaneFacingTheCamera)
{
    struct Case
    {
        int32_t nHandle;
        ZelVector3 direction;
        int nNormal;
    };
    const Case aCases[] = {
        {kMoveX, ZelVector3(0, 0, -1), 2},   {kMoveX, ZelVector3(0, 1, 0), 1},    {kMoveX, ZelVector3(0.2f, 0.6f, -0.5f), 1},
        {kMoveY, ZelVector3(0, 0, -1), 2},   {kMoveY, ZelVector3(1, 0, 0), 0},    {kMoveZ, ZelVector3(0, 1, 0), 1},
        {kMoveZ, ZelVector3(-1, 0.5f, 0), 0}, {kMoveXY, ZelVector3(1, 0, 0), 2}, {kMoveYZ, ZelVector3(0, 0, 1), 0},
        {kMoveXZ, ZelVector3(0, 0, 1), 1},
    };
    for (const Case& c : aCases)
    {
        Plane plane;
        ASSERT_TRUE(ManipulatorConstraint::ChoosePlane(c.nHandle, c.direction, plane)) << c.nHandle;
        EXPECT_EQ(Normal(plane), c.nNormal) << c.nHandle;
        EXPECT_EQ(plane.d, 0.0f);
    }
    // Other handles keep the previous plane.
    Plane plane = {1.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_FALSE(ManipulatorConstraint::ChoosePlane(kSizeX, ZelVector3(0, 0, -1), plane));
    EXPECT_EQ(Normal(plane), 0);
}

TEST(ManipulatorDragMath, PickRayMeetsThePlaneOnlyInFront)
{
    const RenderContext top = TopView();
    ManipulatorConstraint::PickRay ray;
    ASSERT_TRUE(ManipulatorConstraint::ComputePickRay(top, ZelMatrix4(), 240.0f, 180.0f, ray));
    ZelVector3 hit;
    ASSERT_TRUE(ManipulatorConstraint::IntersectRayWithPlane(ray, Plane(), hit));
    ExpectVector(hit, 2.0f, -1.0f, 0.0f);

    // In the frame's coordinates: a frame at (5, 0, 0) moves the hit by -5.
    ASSERT_TRUE(ManipulatorConstraint::ComputePickRay(top, ManipulatorFrame::Translation(ZelVector3(5, 0, 0)), 240.0f,
                                                      180.0f, ray));
    ASSERT_TRUE(ManipulatorConstraint::IntersectRayWithPlane(ray, Plane(), hit));
    ExpectVector(hit, -3.0f, -1.0f, 0.0f);

    // Parallel to the plane (looking down z at an x-z plane), and a plane
    // behind the camera: no hit, the output untouched.
    const ZelVector3 before(7, 7, 7);
    hit = before;
    EXPECT_FALSE(ManipulatorConstraint::IntersectRayWithPlane(ray, {0.0f, 1.0f, 0.0f, 0.0f}, hit));
    EXPECT_FALSE(ManipulatorConstraint::IntersectRayWithPlane(ray, {0.0f, 0.0f, 1.0f, -60.0f}, hit));
    EXPECT_EQ(hit, before);

    // A projection that cannot be inverted gives no ray.
    RenderContext broken = top;
    for (double& d : broken.m_adProjection)
        d = 0.0;
    EXPECT_FALSE(ManipulatorConstraint::ComputePickRay(broken, ZelMatrix4(), 240.0f, 180.0f, ray));
}

TEST(ManipulatorDragMath, RingTurnsByThePixelsAlongTheGrabbedSegment)
{
    // 30 pixels along the segment's direction, whatever its length; across
    // it nothing; against it backwards.
    EXPECT_NEAR(ManipulatorDragMath::RingAngle(0.0f, 30.0f, 0.0f, 4.0f), 30.0f, 1e-4f);
    EXPECT_NEAR(ManipulatorDragMath::RingAngle(18.0f, 24.0f, 3.0f, 4.0f), 30.0f, 1e-4f);
    EXPECT_NEAR(ManipulatorDragMath::RingAngle(30.0f, 0.0f, 0.0f, 4.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(ManipulatorDragMath::RingAngle(0.0f, -30.0f, 0.0f, 4.0f), -30.0f, 1e-4f);
    EXPECT_EQ(ManipulatorDragMath::RingAngle(10.0f, 10.0f, 0.0f, 0.0f), 0.0f);
}

TEST(ManipulatorDragMath, ScaleCountsOnlyVerticalMovementOnTheHandleAxes)
{
    ExpectVector(ManipulatorDragMath::ScaleDelta(kSizeX, 50.0f), 5.0f, 0.0f, 0.0f);
    ExpectVector(ManipulatorDragMath::ScaleDelta(kSizeYZ, 50.0f), 0.0f, 5.0f, 5.0f);
    ExpectVector(ManipulatorDragMath::ScaleDelta(kSizeXZ, -20.0f), -2.0f, 0.0f, -2.0f);
    ExpectVector(ManipulatorDragMath::ScaleDelta(kSizeXYZ, 10.0f), 1.0f, 1.0f, 1.0f);
    ExpectVector(ManipulatorDragMath::MaskToHandle(kMoveXZ, ZelVector3(1, 2, 3)), 1.0f, 0.0f, 3.0f);
}

TEST(ManipulatorDragMath, GlobalMovesAndTurnsReachTheParentSpace)
{
    // A parent turned 90 degrees about z and scaled 2: a world move of +x is
    // -y / 2 in its space.
    ZelMatrix4 parent = ManipulatorFrame::Translation(ZelVector3(10, 0, 0));
    parent.RotateAxis(ZelVector3(0, 0, 1), 90.0f);
    ZelMatrix4 scaled;
    ZelMatrix4 sizes;
    sizes[0] = sizes[5] = sizes[10] = 2.0f;
    parent.Multiply(scaled, sizes);
    ExpectVector(ManipulatorDragMath::DeltaInParentSpace(scaled, ZelVector3(1, 0, 0), ZelVector3(3, 4, 5)), 0.0f,
                 -0.5f, 0.0f);

    // Turning 90 degrees about z around the pivot (2, 0, 0): (3, 0, 0) goes
    // to (2, 1, 0) and turns with it.
    const ZelMatrix4 turn = ManipulatorFrame::Rotation(ZelVector3(0, 0, 1), 90.0f);
    const ZelMatrix4 start = ManipulatorDragMath::StartWorld(nullptr, ZelVector3(3, 0, 0), ZelMatrix4(),
                                                            ZelVector3(1, 1, 1));
    const ZelMatrix4 turned = ManipulatorDragMath::TurnAboutPivot(nullptr, ZelVector3(2, 0, 0), turn, start);
    ExpectVector(turned.TransformPoint(ZelVector3()), 2.0f, 1.0f, 0.0f);
    ExpectVector(turned.TransformPoint(ZelVector3(1, 0, 0)) - turned.TransformPoint(ZelVector3()), 0.0f, 1.0f, 0.0f);

    // The tumble: dx turns about the view's up vector, dy against its right.
    const ZelMatrix4 tumble =
        ManipulatorDragMath::TumbleStep(ZelVector3(0, 1, 0), ZelVector3(1, 0, 0), 300.0f, 0.0f);
    ExpectVector(tumble.TransformPoint(ZelVector3(1, 0, 0)), 0.0f, 0.0f, -1.0f);
    const ZelMatrix4 tilt = ManipulatorDragMath::TumbleStep(ZelVector3(0, 1, 0), ZelVector3(1, 0, 0), 0.0f, 300.0f);
    ExpectVector(tilt.TransformPoint(ZelVector3(0, 1, 0)), 0.0f, 0.0f, -1.0f);
}
