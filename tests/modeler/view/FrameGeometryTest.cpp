/*
 * Checks the pure calculations behind drawing a view's frame: letterbox bars, the background
 * image's quad, height ticks, the ground shadow and the fog constants. Each takes plain numbers or
 * a box and needs no window, so expected results can be worked out by hand. The edge cases cover
 * absent sizes, zero spacing and very large extents.
 */
#include "view/FrameGeometry.h"

#include <gtest/gtest.h>

namespace
{
struct LetterboxCase
{
    const char* m_pName;
    FrameGeometry::Rect m_rect;
    float m_fAspect;
    FrameGeometry::Rect m_inner;
    int m_nOffsetX;
    int m_nOffsetY;
};

// The aspect is width over height: 2 in a 400 square gives a height of 200 and bars of (400 - 200)
// / 2 = 100. The offsets are relative to the viewport, so in the second case the inner x is 10 +
// 100 = 110 while the offset stays 100.
const LetterboxCase kLetterboxCases[] = {
    // Wider than the viewport: bars above and below.
    {"aspect 2 in a square", {0, 0, 400, 400}, 2.0f, {0, 100, 400, 200}, 0, 100},
    // Narrower: bars left and right, the inner rectangle moved with the viewport.
    {"aspect 0.5 in a square", {10, 20, 400, 400}, 0.5f, {110, 20, 200, 400}, 100, 0},
    {"the viewport's own aspect", {0, 0, 300, 200}, 1.5f, {0, 0, 300, 200}, 0, 0},
    {"no fixed aspect", {5, 6, 300, 200}, -1.0f, {5, 6, 300, 200}, 0, 0},
    // Odd pixels go to the far bar: the offset is rounded down.
    {"odd remainder", {0, 0, 401, 100}, 1.0f, {150, 0, 100, 100}, 150, 0},
};

class LetterboxTest : public testing::TestWithParam<LetterboxCase>
{
};

TEST_P(LetterboxTest, InnerRectangleAndOffset)
{
    const LetterboxCase& c = GetParam();
    const FrameGeometry::Letterbox box = FrameGeometry::ComputeLetterbox(c.m_rect, c.m_fAspect);
    EXPECT_EQ(box.m_inner.m_nX, c.m_inner.m_nX);
    EXPECT_EQ(box.m_inner.m_nY, c.m_inner.m_nY);
    EXPECT_EQ(box.m_inner.m_nWidth, c.m_inner.m_nWidth);
    EXPECT_EQ(box.m_inner.m_nHeight, c.m_inner.m_nHeight);
    EXPECT_EQ(box.m_nOffsetX, c.m_nOffsetX);
    EXPECT_EQ(box.m_nOffsetY, c.m_nOffsetY);
}

INSTANTIATE_TEST_SUITE_P(FrameGeometry, LetterboxTest, testing::ValuesIn(kLetterboxCases));
} // namespace

TEST(FrameGeometry, BackgroundQuadCoversOrFitsTheViewport)
{
    // Filled as left, y start, right, y end.
    float af[4];
    // Full frame, a 2:1 image in a square: it overflows left and right by H / 2.
    ASSERT_TRUE(FrameGeometry::ComputeBackgroundQuad(FrameGeometry::BG_FULL_FRAME, 200, 200, 64, 32, af));
    // Scaled to the height of 200, the 64 by 32 image is 400 wide. The surplus of 200 is split
    // evenly, giving -100 to 300.
    EXPECT_FLOAT_EQ(af[0], -100.0f);
    EXPECT_FLOAT_EQ(af[2], 300.0f);
    EXPECT_FLOAT_EQ(af[1], 0.0f);
    EXPECT_FLOAT_EQ(af[3], 200.0f);
    // Letterbox: the whole image, bars above and below.
    ASSERT_TRUE(FrameGeometry::ComputeBackgroundQuad(FrameGeometry::BG_LETTERBOX, 200, 200, 64, 32, af));
    EXPECT_FLOAT_EQ(af[0], 0.0f);
    EXPECT_FLOAT_EQ(af[2], 200.0f);
    // Fitted to the width of 200 the image is 100 high, which leaves 50 on either side.
    EXPECT_FLOAT_EQ(af[1], 50.0f);
    EXPECT_FLOAT_EQ(af[3], 150.0f);
    ASSERT_TRUE(FrameGeometry::ComputeBackgroundQuad(FrameGeometry::BG_STRETCH, 200, 100, 64, 32, af));
    EXPECT_FLOAT_EQ(af[2], 200.0f);
    EXPECT_FLOAT_EQ(af[3], 100.0f);
    // Nothing for no style, an image without size or a viewport without height.
    EXPECT_FALSE(FrameGeometry::ComputeBackgroundQuad(FrameGeometry::BG_NONE, 200, 200, 64, 32, af));
    EXPECT_FALSE(FrameGeometry::ComputeBackgroundQuad(FrameGeometry::BG_FULL_FRAME, 200, 200, 0, 32, af));
    EXPECT_FALSE(FrameGeometry::ComputeBackgroundQuad(FrameGeometry::BG_FULL_FRAME, 200, 0, 64, 32, af));
}

TEST(FrameGeometry, HeightTicksStopBelowTheTop)
{
    // Ticks at 10 and 20 lie below 25. In the next case the tick at 20 would fall on the top
    // itself and is not counted.
    EXPECT_EQ(FrameGeometry::CountHeightTicks(10.0f, 25.0f), 2);
    EXPECT_EQ(FrameGeometry::CountHeightTicks(10.0f, 20.0f), 1);
    EXPECT_EQ(FrameGeometry::CountHeightTicks(10.0f, 5.0f), 0);
    // A spacing of zero yields no ticks instead of a division by zero.
    EXPECT_EQ(FrameGeometry::CountHeightTicks(0.0f, 25.0f), 0);
    // A spacing tiny beside the tree is capped.
    EXPECT_EQ(FrameGeometry::CountHeightTicks(1.0e-6f, 1.0e6f), FrameGeometry::kMaxHeightTicks);
}

TEST(FrameGeometry, GroundShadowFollowsTheLargestExtent)
{
    // The extents are 4, 6 and 25, so 25 sets the inner radius, three times that the outer one,
    // and five times that the 125 segments. The count is kept between 20 and 1000, as the unit box
    // and the huge box below show.
    const FrameGeometry::GroundShadow shadow = FrameGeometry::ComputeGroundShadow(ZelBox(-2, 0, 0, 2, 6, 25));
    EXPECT_FLOAT_EQ(shadow.m_fCentreX, 0.0f);
    EXPECT_FLOAT_EQ(shadow.m_fCentreY, 3.0f);
    EXPECT_FLOAT_EQ(shadow.m_fInner, 25.0f);
    EXPECT_FLOAT_EQ(shadow.m_fOuter, 75.0f);
    EXPECT_EQ(shadow.m_nSegments, 125);
    EXPECT_EQ(FrameGeometry::ComputeGroundShadow(ZelBox(0, 0, 0, 1, 1, 1)).m_nSegments, 20);
    EXPECT_EQ(FrameGeometry::ComputeGroundShadow(ZelBox(0, 0, 0, 1e30f, 1, 1)).m_nSegments, 1000);
    // A default box is empty and gives a shadow of no size.
    const FrameGeometry::GroundShadow none = FrameGeometry::ComputeGroundShadow(ZelBox());
    EXPECT_FLOAT_EQ(none.m_fInner, 0.0f);
    EXPECT_FLOAT_EQ(none.m_fOuter, 0.0f);
}

TEST(FrameGeometry, FogRegisterOffAtStartOne)
{
    float af[3];
    FrameGeometry::ComputeFogConstants(101.0f, 0.5f, 2.0f, af);
    EXPECT_FLOAT_EQ(af[0], 50.0f);
    EXPECT_FLOAT_EQ(af[1], 1.0f / 50.0f);
    EXPECT_FLOAT_EQ(af[2], 2.0f);
    // With the start at 1 no distance is left for the fog to build up in, so the reciprocal is
    // given as 0 rather than infinity.
    FrameGeometry::ComputeFogConstants(101.0f, 1.0f, 1.0f, af);
    EXPECT_FLOAT_EQ(af[1], 0.0f);
}
