/*
 * Checks the arithmetic behind billboard rendering with worked numbers and without drawing
 * anything. It covers image sizes for preview and final output, the size relative to the billboard
 * distance, view angles, sub-pixel jitter and the clear alpha of the normal layer. The last test
 * covers the viewport in which an effect preview is centred. Degenerate trees, such as those with
 * no radius or height, have expected results of their own throughout.
 */
#include "billboards/BillboardViews.h"
#include "billboards/EffectPreviewView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(BillboardViews, PreviewSizeMapsTheSmallerOfRadiusAndHeightTo64)
{
    // Radius 2 is the smaller extent of the first case, so 64 / 2 = 32 pixels per unit and a
    // height of 10 gives 320. In the second case the height of 3 is the smaller, and 10 * 64 / 3 =
    // 213 before the width is raised.
    struct SCase
    {
        float fRadius, fHeight;
        int32_t nWidth, nHeight;
    } aCases[] = {
        {2.0f, 10.0f, 64, 320},
        {10.0f, 3.0f, 216, 64}, // 213 raised to a multiple of 4
        {5.0f, 5.0f, 64, 64},
        // Flat, zero-radius or broken trees render at a fixed 64 x 64.
        {0.0f, 10.0f, 64, 64},
        {3.0f, 0.0f, 64, 64},
        {-1.0f, 4.0f, 64, 64},
        {std::numeric_limits<float>::infinity(), 4.0f, 64, 64},
    };
    for (const SCase& c : aCases)
    {
        const SBillboardSize size = PreviewBillboardSize(c.fRadius, c.fHeight);
        EXPECT_EQ(size.m_nWidth, c.nWidth) << c.fRadius << " " << c.fHeight;
        EXPECT_EQ(size.m_nHeight, c.nHeight) << c.fRadius << " " << c.fHeight;
    }
}

TEST(BillboardViews, FinalSizeRoundsThePlacedSizeAndTheWidthUpTo4)
{
    EXPECT_EQ(FinalBillboardSize(ZelVector2(99.6f, 50.4f)).m_nWidth, 100);
    EXPECT_EQ(FinalBillboardSize(ZelVector2(99.6f, 50.4f)).m_nHeight, 50);
    // The width rounds to 97 and then goes up to 100. The height only rounds, with halves going
    // up: 12.5 gives 13, which is no multiple of 4.
    EXPECT_EQ(FinalBillboardSize(ZelVector2(97.4f, 12.5f)).m_nWidth, 100);
    EXPECT_EQ(FinalBillboardSize(ZelVector2(97.4f, 12.5f)).m_nHeight, 13);
    EXPECT_EQ(RoundUpToMultipleOf4(64), 64);
}

TEST(BillboardViews, BaseSizeIsPerBillboardDistance)
{
    // The width is the full diameter, 2 * 2 = 4, while the height is taken as it is.
    const ZelVector2 size = BillboardBaseSize(2.0f, 10.0f, 50.0f);
    EXPECT_FLOAT_EQ(size.x, 4.0f / 50.0f);
    EXPECT_FLOAT_EQ(size.y, 10.0f / 50.0f);
    // A flat tree still gets a positive size: 0.0005 at distance 2 is what an extent of 0.001
    // would give.
    const ZelVector2 flat = BillboardBaseSize(0.0f, 0.0f, 2.0f);
    EXPECT_FLOAT_EQ(flat.x, 0.0005f);
    EXPECT_FLOAT_EQ(flat.y, 0.0005f);
}

TEST(BillboardViews, EightViewsTurnFromMinus90InSteps)
{
    EXPECT_FLOAT_EQ(BillboardViewAngle(0, 8), -90.0f);
    EXPECT_FLOAT_EQ(BillboardViewAngle(1, 8), -135.0f);
    // Each step is 360 / 8 = 45 degrees downward, and the angle isn't wrapped: -90 - 7 * 45 =
    // -405.
    EXPECT_FLOAT_EQ(BillboardViewAngle(7, 8), -405.0f);
}

// Point k lies at r = k / 16 and 2.4 k radians, scaled by R / width and
// H / height: under half a pixel across (a pixel is 2 R / width wide) and
// under one pixel up.
TEST(BillboardViews, JitterSpiralOfSixteenPoints)
{
    const auto jitter = BillboardJitter(2.0f, 10.0f, 64, 320);
    EXPECT_EQ(jitter[0].x, 0.0f);
    EXPECT_EQ(jitter[0].y, 0.0f);
    const float fUnitX = 2.0f / 64.0f;
    const float fUnitY = 10.0f / 320.0f;
    EXPECT_NEAR(jitter[4].x, std::cos(9.6f) * 0.25f * fUnitX, 1e-6f);
    EXPECT_NEAR(jitter[4].y, std::sin(9.6f) * 0.25f * fUnitY, 1e-6f);
    EXPECT_NEAR(jitter[15].x, std::cos(36.0f) * 15.0f / 16.0f * fUnitX, 1e-6f);
    for (const ZelVector2& offset : jitter)
    {
        // The farthest point has r = 15 / 16, which is at most 0.47 of a pixel across because a
        // pixel is two units wide here.
        EXPECT_LT(std::fabs(offset.x) / (2.0f * fUnitX), 0.5f);
        EXPECT_LT(std::fabs(offset.y) / fUnitY, 1.0f);
    }
}

TEST(BillboardViews, NormalClearAlphaIsTheAmbientMeanRoundedToTenthsPlusAHalfTenth)
{
    SCompilerColorSet grey;
    // Equal colour bytes make the mean independent of channel order. 0.431 rounds to 0.4, and the
    // half tenth makes it 0.45.
    grey.m_uiAmbient = 0xff6e6e6eu; // 110 / 255 = 0.431
    EXPECT_FLOAT_EQ(NormalLayerClearAlpha({grey}), 0.45f);
    SCompilerColorSet light;
    light.m_uiAmbient = 0xffb0b0b0u; // 0.690
    EXPECT_FLOAT_EQ(NormalLayerClearAlpha({grey, light}), 0.65f); // mean 0.561
    // Without colour sets there is no mean to take, and the result is plain 0 without the half
    // tenth.
    EXPECT_EQ(NormalLayerClearAlpha({}), 0.0f);
}

TEST(EffectPreviewView, LargestCentredViewportOfTheTreesRatio)
{
    const SEffectPreviewView view = ComputeEffectPreviewView(200, 200, 0.0f, 10.0f, 2.0f);
    EXPECT_FLOAT_EQ(view.m_fHalf, 5.0f);
    EXPECT_FLOAT_EQ(view.m_fDistance, 10.0f);
    EXPECT_FLOAT_EQ(view.m_fMid, 5.0f);
    // The tree is 4 wide and 10 high, so the full height of 200 leaves a width of 200 * 4 / 10 =
    // 80, centred at (200 - 80) / 2 = 60.
    EXPECT_EQ(view.m_nWidth, 80);
    EXPECT_EQ(view.m_nHeight, 200);
    EXPECT_EQ(view.m_nX, 60);
    EXPECT_EQ(view.m_nY, 0);
    EXPECT_TRUE(view.IsUsable());
    // A zero radius or equal lower and upper bounds leave no ratio to fit, so callers can test
    // IsUsable before drawing.
    EXPECT_FALSE(ComputeEffectPreviewView(200, 200, 0.0f, 10.0f, 0.0f).IsUsable());
    EXPECT_FALSE(ComputeEffectPreviewView(200, 200, 3.0f, 3.0f, 2.0f).IsUsable());
}
