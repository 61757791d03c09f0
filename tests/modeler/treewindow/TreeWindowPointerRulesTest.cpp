/*
 * Checks the decisions behind mouse input in the tree window: tool switching, values dragged on
 * gauges, which wind handle is under the pointer, and hits in the lightmap preview. The gauge
 * functions report success through their result and write the value through a reference, which
 * they leave alone when they fail.
 */
#include "treewindow/TreeWindowPointerRules.h"

#include <gtest/gtest.h>

using namespace TreeWindowPointerRules;

TEST(TreeWindowPointerRules, ChoosingTheActiveToolAgainGoesBackToSelection)
{
    struct Case
    {
        int m_nCurrent;
        int m_nTool;
        int m_nExpected;
    };
    // Mode 0 is selection: choosing the mode already active returns to 0, while another tool
    // replaces it directly, as in 1 to 2.
    const Case aCases[] = {{0, 1, 1}, {1, 1, 0}, {1, 2, 2}, {2, 2, 0}, {2, 3, 3}, {3, 3, 0}, {3, 1, 1}};
    for (const Case& c : aCases)
        EXPECT_EQ(NextToolMode(c.m_nCurrent, c.m_nTool), c.m_nExpected) << c.m_nCurrent << " " << c.m_nTool;
}

TEST(TreeWindowPointerRules, GaugePositionsClampAndAGaugeOfNoHeightChangesNothing)
{
    // The start value lies outside 0 to 1, so an untouched output can be told from a clamped one.
    // The second argument is taken off the pointer's position first: (60 - 10) / 100 = 0.5.
    float fValue = -7.0f;
    ASSERT_TRUE(GaugePosition(60.0f, 10.0f, 0.0f, 100.0f, fValue));
    EXPECT_FLOAT_EQ(fValue, 0.5f);
    ASSERT_TRUE(GaugePosition(500.0f, 0.0f, 0.0f, 100.0f, fValue));
    EXPECT_FLOAT_EQ(fValue, 1.0f);
    ASSERT_TRUE(GaugePosition(-5.0f, 0.0f, 0.0f, 100.0f, fValue));
    EXPECT_FLOAT_EQ(fValue, 0.0f);

    fValue = -7.0f;
    EXPECT_FALSE(GaugePosition(60.0f, 0.0f, 40.0f, 40.0f, fValue));
    EXPECT_FALSE(GustStrengthAt(0.5f, 40.0f, 40.0f, 40.0f, fValue));
    EXPECT_EQ(fValue, -7.0f);
}

TEST(TreeWindowPointerRules, GustStrengthIsTheHeightAboveTheStrengthHandleWithAFloor)
{
    // The first argument is already a fraction of the gauge, the second a pixel position: 0.8 - 60
    // / 200 = 0.5. In the second call 0.1 - 0.3 is negative, so the floor of 0.026 applies.
    float fValue = 0.0f;
    // Strength handle at 30 % of a 0..200 gauge.
    ASSERT_TRUE(GustStrengthAt(0.8f, 60.0f, 0.0f, 200.0f, fValue));
    EXPECT_NEAR(fValue, 0.5f, 1e-6f);
    // Dragged below the strength handle.
    ASSERT_TRUE(GustStrengthAt(0.1f, 60.0f, 0.0f, 200.0f, fValue));
    EXPECT_FLOAT_EQ(fValue, 0.026f);
}

TEST(TreeWindowPointerRules, TheFirstHoveredWindHandleWins)
{
    // The strength handles are 5 pixels apart, so their reaches overlap and the order of the
    // checks decides. At y = 162 the pointer is 12 from the wind handle but 7 from the gust
    // handle, and the gust handle is taken.
    WindGauge gauge;
    gauge.m_fBottom = 100.0f;
    gauge.m_fTop = 300.0f;
    gauge.m_fStrengthHandle = 150.0f;
    gauge.m_fGustStrengthHandle = 155.0f;
    gauge.m_fGustFrequencyHandle = 250.0f;
    gauge.m_fGustVarianceLow = 200.0f;
    gauge.m_fGustVarianceHigh = 220.0f;
    const float fWidth = 400.0f;
    struct Case
    {
        float m_fX;
        float m_fY;
        bool m_bGusting;
        WindHandle m_eExpected;
    };
    const Case aCases[] = {
        {370.0f, 152.0f, true, kWindStrength},  // both strength handles in reach: wind strength first
        {385.0f, 152.0f, true, kNoWindHandle},  // right of both strength columns
        {365.0f, 162.0f, true, kGustStrength},  // out of the strength handle's reach
        {365.0f, 162.0f, false, kNoWindHandle}, // gust handles only while gusting
        {390.0f, 255.0f, true, kGustFrequency},
        {372.0f, 199.5f, true, kGustVariance},
        {381.0f, 210.0f, true, kNoWindHandle},
        {372.0f, 230.0f, true, kNoWindHandle},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(HoveredWindHandle(gauge, c.m_fX, c.m_fY, fWidth, c.m_bGusting), c.m_eExpected)
            << c.m_fX << ", " << c.m_fY;
}

TEST(TreeWindowPointerRules, LightmapPreviewSquareAndTriangles)
{
    // The edge is the height of 400 less the margin of 12. Points on the border count as inside.
    const PreviewSquare square = LightmapPreviewSquare(800.0f, 400.0f, 1.0f);
    EXPECT_FLOAT_EQ(square.m_fMargin, 12.0f);
    EXPECT_FLOAT_EQ(square.m_fEdge, 388.0f);
    EXPECT_TRUE(square.Contains(12.0f, 388.0f));
    EXPECT_FALSE(square.Contains(11.0f, 100.0f));
    EXPECT_FALSE(square.Contains(100.0f, 389.0f));

    // The long side is the line x + y = 10, so (5, 5) lies on it and counts as inside, while (6,
    // 6) is beyond it.
    const float afA[2] = {0.0f, 0.0f};
    const float afB[2] = {10.0f, 0.0f};
    const float afC[2] = {0.0f, 10.0f};
    EXPECT_TRUE(TriangleContains(afA, afB, afC, 2.0f, 2.0f));
    EXPECT_TRUE(TriangleContains(afA, afC, afB, 2.0f, 2.0f)); // either winding
    EXPECT_TRUE(TriangleContains(afA, afB, afC, 5.0f, 5.0f));
    EXPECT_FALSE(TriangleContains(afA, afB, afC, 6.0f, 6.0f));
}
