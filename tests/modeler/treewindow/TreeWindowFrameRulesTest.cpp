/*
 * Pins the arithmetic behind a tree window frame: blending states, grid, shadow parameters, drag
 * turns, the safe frame, and the level-of-detail and wind gauges. The functions take plain numbers
 * and return small structs, so no window or GL context is needed. For the gauges, the top and
 * bottom that the geometry function returns are fed to the hit test, so that what is drawn and
 * what can be hit agree.
 */
#include "treewindow/TreeWindowFrameRules.h"

#include <gtest/gtest.h>

using namespace TreeWindowFrameRules;

TEST(TreeWindowFrameRules, TransparencyTableAndOutOfRange)
{
    // The enable and disable flags are separate because both may be false, which leaves
    // alpha-to-coverage as it was. Styles 0 to 4 set exactly one of the two.
    const struct
    {
        int nStyle;
        bool bEnableA2c, bDisableA2c, bAlphaTest, bBlending;
    } aCases[] = {
        {0, true, false, true, false}, {1, false, true, true, false}, {2, false, true, false, true},
        {3, false, true, true, true},  {4, false, true, false, false},
        // Out of range: alpha-to-coverage untouched, alpha test on, no blending.
        {5, false, false, true, false}, {-1, false, false, true, false},
    };
    for (const auto& c : aCases)
    {
        const TransparencyStates states = TransparencyStatesFor(c.nStyle);
        EXPECT_EQ(states.m_bEnableAlphaToCoverage, c.bEnableA2c) << c.nStyle;
        EXPECT_EQ(states.m_bDisableAlphaToCoverage, c.bDisableA2c) << c.nStyle;
        EXPECT_EQ(states.m_bAlphaTest, c.bAlphaTest) << c.nStyle;
        EXPECT_EQ(states.m_bBlending, c.bBlending) << c.nStyle;
    }
}

TEST(TreeWindowFrameRules, GridHiddenInTheFlatMapModesOnly)
{
    for (int nMode = 0; nMode <= 12; ++nMode)
    {
        // Modes 1, 6 and 7 hide the grid even when it is switched on; with the switch off it stays
        // hidden in all thirteen modes.
        const bool bFlat = nMode == 1 || nMode == 6 || nMode == 7;
        EXPECT_EQ(IsGridShownForFrame(true, nMode), !bFlat) << nMode;
        EXPECT_FALSE(IsGridShownForFrame(false, nMode)) << nMode;
    }
}

TEST(TreeWindowFrameRules, ShadowParametersByMode)
{
    // The second value is one texel of the shadow map, 1/1024 here. The fourth is a flag that
    // modes 5 and 11 raise and mode 4 does not.
    const std::array<float, 4> afPlain = ShadowParameters(0.001f, 1024, 4);
    EXPECT_FLOAT_EQ(afPlain[0], 0.001f);
    EXPECT_FLOAT_EQ(afPlain[1], 1.0f / 1024.0f);
    EXPECT_EQ(afPlain[2], 0.0f);
    EXPECT_EQ(afPlain[3], 0.0f);
    EXPECT_EQ(ShadowParameters(0.001f, 1024, 11)[3], 1.0f);
    EXPECT_EQ(ShadowParameters(0.001f, 1024, 5)[3], 1.0f);
    // A map of size 0 gives a texel size of 0 instead of a division by zero.
    EXPECT_EQ(ShadowParameters(0.001f, 0, 4)[1], 0.0f);
}

TEST(TreeWindowFrameRules, DragTurnsByTheLargerComponentOnly)
{
    // The smaller component is dropped, so a drag gives a turn or a tilt but not both. The turn is
    // one degree per unit and the tilt a quarter of that: a vertical move of -10 tilts by -2.5.
    const struct
    {
        float fDx, fDy;
        bool bShift;
        float fTurn, fTilt;
    } aCases[] = {
        {10.0f, 3.0f, false, 10.0f, 0.0f},
        {3.0f, -10.0f, false, 0.0f, -2.5f},
        // Shift doubles the turn about Z, never the tilt.
        {10.0f, 3.0f, true, 20.0f, 0.0f},
        {3.0f, 10.0f, true, 0.0f, 2.5f},
        {0.0f, 0.0f, true, 0.0f, 0.0f},
    };
    for (const auto& c : aCases)
    {
        const DragTurn turn = DragTurnFor(c.fDx, c.fDy, c.bShift);
        EXPECT_FLOAT_EQ(turn.m_fTurnDegrees, c.fTurn) << c.fDx << "," << c.fDy;
        EXPECT_FLOAT_EQ(turn.m_fTiltDegrees, c.fTilt) << c.fDx << "," << c.fDy;
    }
}

TEST(TreeWindowFrameRules, SafeFrameSpansTheFullHeight)
{
    // The width is the view height times the aspect ratio, and the frame is centred: 600 * 1 = 600
    // wide, starting at (800 - 600) / 2 = 100.
    const SafeFrame square = SafeFrameFor(1024.0f, 1024.0f, 800, 600);
    EXPECT_FLOAT_EQ(square.m_fX0, 100.0f);
    EXPECT_FLOAT_EQ(square.m_fWidth, 600.0f);
    // Wider than the view: drawn partly outside it.
    const SafeFrame wide = SafeFrameFor(1920.0f, 480.0f, 800, 600);
    // The ratio 1920 / 480 = 4 gives 600 * 4 = 2400, and centring gives (800 - 2400) / 2 = -800.
    // The frame is not shrunk to fit the view.
    EXPECT_FLOAT_EQ(wide.m_fWidth, 2400.0f);
    EXPECT_FLOAT_EQ(wide.m_fX0, -800.0f);
}

TEST(TreeWindowFrameRules, LodSliderShownAndHitOnlyAboveFortyPixels)
{
    const LodSliderGeometry tall = LodSliderFor(300.0f, 0.25f, false, LodDistances{});
    EXPECT_TRUE(tall.m_bShown);
    // The top lies 25 below the given height. The handle travels the 270 pixels from 5 to 275 and
    // sits higher for a smaller value, so 0.25 puts it at three quarters, 207.5.
    EXPECT_FLOAT_EQ(tall.m_fTop, 275.0f);
    EXPECT_FLOAT_EQ(tall.m_fHandle, 5.0f + 270.0f * 0.75f);
    EXPECT_TRUE(IsOverLodSlider(tall.m_fTop, tall.m_fBottom, 30.0f, 100.0f));
    EXPECT_FALSE(IsOverLodSlider(tall.m_fTop, tall.m_fBottom, 40.0f, 100.0f));
    EXPECT_FALSE(IsOverLodSlider(tall.m_fTop, tall.m_fBottom, 30.0f, 281.0f));
    // 40 pixels exactly: neither drawn nor hit.
    const LodSliderGeometry shortColumn = LodSliderFor(70.0f, 0.25f, false, LodDistances{});
    EXPECT_FALSE(shortColumn.m_bShown);
    EXPECT_FALSE(IsOverLodSlider(shortColumn.m_fTop, shortColumn.m_fBottom, 10.0f, 10.0f));

    // Distance mode: far and current distance placed between near and billboard end, clamped.
    const LodDistances distances{10.0f, 50.0f, 80.0f, 110.0f, 200.0f};
    const LodSliderGeometry byDistance = LodSliderFor(305.0f, 0.5f, true, distances);
    // The distance 50 lies (50 - 10) / (110 - 10) = 0.4 of the way along, measured from the top.
    // The current distance, 200, is past the end and clamps to 1, which puts the handle at 5; the
    // 0.5 passed in plays no part here.
    EXPECT_FLOAT_EQ(byDistance.m_fBottom, 5.0f + 275.0f * (1.0f - 0.4f));
    EXPECT_FLOAT_EQ(byDistance.m_fHandle, 5.0f);
}

TEST(TreeWindowFrameRules, WindGaugesAndTheirHitTests)
{
    WindGaugeInputs inputs;
    inputs.m_fTopEdge = 600.0f;
    inputs.m_fSplitY = 0.0f;
    inputs.m_fStrength = 0.5f;
    inputs.m_fGustStrength = 0.75f;
    inputs.m_fGustVariance = 0.1f;
    inputs.m_fGustFrequency = 0.2f;
    const WindGaugeGeometry gauges = WindGaugesFor(inputs);
    EXPECT_TRUE(gauges.m_bShown);
    // The top is 128.5 below the top edge. The split at 0 would make the column 471.5 high, so the
    // bottom is raised until 400 remain, and a handle's place is then 71.5 + 400 * value.
    EXPECT_FLOAT_EQ(gauges.m_fTop, 471.5f);
    EXPECT_FLOAT_EQ(gauges.m_fBottom, 71.5f) << "raised to 400 below the top";
    EXPECT_FLOAT_EQ(gauges.m_fWindHandle, 271.5f);
    // The gust handle stacks on the wind strength: 0.5 + 0.75 = 1.25, held at 1. The variance band
    // spreads 0.1 to each side of the clamped handle, so its low end is at 0.9 (431.5) and its
    // high end is clamped too.
    EXPECT_FLOAT_EQ(gauges.m_fGustHandle, 471.5f) << "clamped to the top";
    EXPECT_FLOAT_EQ(gauges.m_fVarianceLow, 431.5f);
    EXPECT_FLOAT_EQ(gauges.m_fVarianceHigh, 471.5f);
    EXPECT_FLOAT_EQ(gauges.m_fFrequencyHandle, 151.5f);

    // The gauge column can be hit even while navigating, unlike the wind square and the light
    // corner.
    EXPECT_TRUE(IsOverWindControls(true, gauges.m_fTop, gauges.m_fBottom, true, 760.0f, 200.0f, 800, 600));
    EXPECT_FALSE(IsOverWindControls(false, gauges.m_fTop, gauges.m_fBottom, true, 760.0f, 200.0f, 800, 600));
    // The wind square below the light corner, unless navigating.
    EXPECT_TRUE(IsOverWindControls(false, 0.0f, 0.0f, false, 760.0f, 500.0f, 800, 600));
    EXPECT_FALSE(IsOverWindControls(false, 0.0f, 0.0f, true, 760.0f, 500.0f, 800, 600));
    EXPECT_TRUE(IsOverLightCorner(false, 760.0f, 560.0f, 800, 600));
    EXPECT_FALSE(IsOverLightCorner(true, 760.0f, 560.0f, 800, 600));
    EXPECT_FALSE(IsOverLightCorner(false, 700.0f, 560.0f, 800, 600));

    // A column of 40 pixels or less: no handles and no hit.
    inputs.m_fTopEdge = 128.5f + 40.0f;
    // The top becomes 168.5 - 128.5 = 40 over a split at 0, exactly the height that is still too
    // short.
    const WindGaugeGeometry shortColumn = WindGaugesFor(inputs);
    EXPECT_FALSE(shortColumn.m_bShown);
    EXPECT_FALSE(IsOverWindControls(true, shortColumn.m_fTop, shortColumn.m_fBottom, true, 790.0f, 30.0f, 800, 600));
}
