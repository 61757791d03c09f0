#include "view/ManipulatorHandleSize.h"
#include "view/ManipulatorHitTest.h"
#include "view/ManipulatorSegments.h"
#include "view/TransformTool.h"
#include "view/ManipulatorViews.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TransformTool;

namespace
{
std::vector<SHandleSegment> SegmentsAtOrigin(const RenderContext& view, float fLength, int32_t nFlags)
{
    std::vector<SHandleSegment> segments;
    BuildHandleSegments(view, ZelMatrix4(), fLength, nFlags, segments);
    return segments;
}
} // namespace

TEST(ManipulatorHandles, HandleKeepsItsPixelLength)
{
    // 20 pixels per unit: 100 pixels are 5 units; the rotate tool 0.7 of
    // that, the corner gizmo of a light half again.
    const RenderContext top = TopView();
    EXPECT_NEAR(ComputeHandleLength(top, ZelVector3(), 1.0f, false, false), 5.0f, 1e-3f);
    EXPECT_NEAR(ComputeHandleLength(top, ZelVector3(3, -2, 1), 0.75f, false, false), 3.75f, 1e-3f);
    EXPECT_NEAR(ComputeHandleLength(top, ZelVector3(), 1.0f, true, false), 3.5f, 1e-3f);
    EXPECT_NEAR(ComputeHandleLength(top, ZelVector3(), 1.0f, true, true), 1.75f, 1e-3f);

    // In perspective the world length grows with the distance, the pixel
    // length stays.
    const RenderContext persp = ManipulatorView(0, -20, 0, 0, 0, 1, false);
    for (float fDepth : {0.0f, 20.0f})
    {
        const float L = ComputeHandleLength(persp, ZelVector3(0, fDepth, 0), 1.0f, false, false);
        float x0, y0, x1, y1;
        WindowOf(persp, 0, fDepth, 0, x0, y0);
        WindowOf(persp, L, fDepth, 0, x1, y1);
        EXPECT_NEAR(x1 - x0, 100.0f, 0.5f) << fDepth;
    }
}

TEST(ManipulatorHandles, SegmentsFollowTheToolInTheirOrder)
{
    const RenderContext top = TopView();
    // Looking down z: the z arrow and the corners with z are points or lie
    // on the arrows; what projects to a point is left out.
    const std::vector<SHandleSegment> move = SegmentsAtOrigin(top, 5.0f, kTranslate);
    std::vector<int32_t> ids;
    for (const SHandleSegment& s : move)
        ids.push_back(s.nHandle);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 4, 4, 5, 6}));
    EXPECT_FLOAT_EQ(move[0].x0, 200.0f);
    EXPECT_FLOAT_EQ(move[0].x1, 300.0f);
    EXPECT_FLOAT_EQ(move[0].y1, 200.0f);

    const std::vector<SHandleSegment> scale = SegmentsAtOrigin(FrontView(), 5.0f, kScale);
    ids.clear();
    for (const SHandleSegment& s : scale)
        ids.push_back(s.nHandle);
    // Arrows, then the uniform corner, then the plane corners (raw ids).
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 3, 17, 17, 4, 5, 6, 6}));

    // The rotate tool: ring segments (the z ring whole, seen face on) and
    // the tumble centre last, a point.
    const std::vector<SHandleSegment> rotate = SegmentsAtOrigin(top, 3.5f, kRotateZ);
    ASSERT_EQ(rotate.size(), 31u);
    EXPECT_EQ(rotate.front().nHandle, kRingZ);
    EXPECT_EQ(rotate.back().nHandle, kTumble);
    EXPECT_EQ(rotate.back().x0, rotate.back().x1);
}

TEST(ManipulatorHandles, HitTestTakesTheFirstSegmentWithinReach)
{
    const std::vector<SHandleSegment> move = SegmentsAtOrigin(TopView(), 5.0f, kTranslate);
    EXPECT_EQ(HitTestSegments(move, 250, 204, 1.0f, nullptr), kMoveX);
    EXPECT_EQ(HitTestSegments(move, 250, 206, 1.0f, nullptr), kNone);
    // Beyond the arrow's end the distance is to the end point.
    EXPECT_EQ(HitTestSegments(move, 303, 197, 1.0f, nullptr), kMoveX);
    EXPECT_EQ(HitTestSegments(move, 306, 200, 1.0f, nullptr), kNone);

    // Of two segments within reach the first stored wins, not the nearer.
    const std::vector<SHandleSegment> two = {{0, 4, 100, 4, kMoveXY}, {0, 0, 100, 0, kMoveX}};
    float afDirection[2] = {0.0f, 0.0f};
    EXPECT_EQ(HitTestSegments(two, 50, 1, 1.0f, afDirection), kMoveXY);
    EXPECT_FLOAT_EQ(afDirection[0], 100.0f);
    EXPECT_FLOAT_EQ(afDirection[1], 0.0f);
}

TEST(ManipulatorHandles, RotateToolPicksFrontRingHalvesAndTheTumbleInside)
{
    // An oblique view: the back half of the x ring lies inside the disc.
    const RenderContext view = ManipulatorView(30, 20, 25, 0, 0, 1, true);
    const float L = ComputeHandleLength(view, ZelVector3(), 1.0f, true, false);
    const std::vector<SHandleSegment> segments = SegmentsAtOrigin(view, L, kRotate);
    const auto pick = [&](float x, float y, float z) {
        float fX, fY;
        WindowOf(view, x, y, z, fX, fY);
        return RemapHandle(kRotate, HitTestSegments(segments, fX, fY, 1.0f, nullptr));
    };
    const float c = 0.70710678f * L;
    // The x ring towards the camera (+y, +z) and away from it: the x ring is
    // stored first, so a back half would win there.
    EXPECT_EQ(pick(0, c, c), kRingX);
    EXPECT_NE(pick(0, -c, -c), kRingX);
    EXPECT_EQ(pick(c, 0, -c), kRingY);
    EXPECT_EQ(pick(c, c, 0), kRingZ);
    // Within 75 pixels of the centre, off the rings: the tumble; beyond: none.
    float fX, fY;
    WindowOf(view, 0, 0, 0, fX, fY);
    EXPECT_EQ(RemapHandle(kRotate, HitTestSegments(segments, fX + 20, fY - 10, 1.0f, nullptr)), kTumble);
    EXPECT_EQ(HitTestSegments(segments, fX + 74, fY, 1.0f, nullptr) != kNone, true);
    EXPECT_EQ(HitTestSegments(segments, fX + 76, fY - 60, 1.0f, nullptr), kNone);
}
