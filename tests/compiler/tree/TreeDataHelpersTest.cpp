/*
 * Checks the small helpers around tree data: reading floats from text, comparing wind curves and
 * leaf groups, ordering material keys and choosing a buffer size. Most tests run a table of inputs
 * with the expected results beside them. The cases sit close to the limits, such as a range that
 * ends inside an exponent or a capacity one element too small.
 */
#include "tree/FloatText.h"
#include "tree/SMaterialLodKey.h"
#include "tree/SkinScratch.h"
#include "tree/WindComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

TEST(TreeDataHelpers, ParseFloatTextReadsOneNumberAndStopsAfterIt)
{
    struct Case
    {
        std::string m_strText;
        size_t m_nRange; // characters of the text in the range
        float m_fValue;
        size_t m_nConsumed;
    };
    // The range ends the text even inside a number: "4e12" cut to three characters is 4e1, or 40.
    // Leading blanks count as consumed, so four blanks and the 9 make 5. A lone sign is consumed
    // and gives 0, while "abc" moves nothing.
    const Case cases[] = {
        {"  -12.5", 7, -12.5f, 7},   {"3e2", 3, 300.0f, 3},       {"1e-3", 4, 0.001f, 4},
        {"2.5E+1", 6, 25.0f, 6},     {".5", 2, 0.5f, 2},          {"4e12", 3, 40.0f, 3},
        {"+7 8", 4, 7.0f, 2},        {"\t\r\n 9x", 6, 9.0f, 5},   {"abc", 3, 0.0f, 0},
        {"", 0, 0.0f, 0},            {"-", 1, 0.0f, 1},           {"5.", 2, 5.0f, 2},
    };
    for (const Case& testCase : cases)
    {
        // The parser moves p past what it read, so the distance from the start of the text is the
        // number of characters consumed.
        const char* p = testCase.m_strText.c_str();
        const float fValue = ParseFloatText(p, testCase.m_strText.c_str() + testCase.m_nRange);
        EXPECT_FLOAT_EQ(fValue, testCase.m_fValue) << testCase.m_strText;
        EXPECT_EQ(static_cast<size_t>(p - testCase.m_strText.c_str()), testCase.m_nConsumed) << testCase.m_strText;
    }
}

TEST(TreeDataHelpers, ParseFloatListFillsAtMostCountAndKeepsTheRest)
{
    float afCurve[10];
    std::fill(afCurve, afCurve + 10, -1.0f);
    // Twelve numbers meet ten places: the result counts the values stored, not those in the text.
    EXPECT_EQ(ParseFloatList("1 2 3 4 5 6 7 8 9 10 11 12", afCurve, sizeof(float), 10), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(afCurve[i], static_cast<float>(i + 1));

    // The value -1 marks places the parser has not written, which is how afCurve[3] shows that it
    // was left alone.
    std::fill(afCurve, afCurve + 10, -1.0f);
    // Blanks after the last number start no further number.
    EXPECT_EQ(ParseFloatList(" 0.5\t0.25\n2 \r\n", afCurve, sizeof(float), 10), 3);
    EXPECT_EQ(afCurve[0], 0.5f);
    EXPECT_EQ(afCurve[1], 0.25f);
    EXPECT_EQ(afCurve[2], 2.0f);
    EXPECT_EQ(afCurve[3], -1.0f);
    EXPECT_EQ(ParseFloatList("", afCurve, sizeof(float), 10), 0);

    // A stride between the values.
    float afPairs[6] = {0, 0, 0, 0, 0, 0};
    // The stride is in bytes: two floats, so the values land at 0, 2 and 4 and the places between
    // keep their zeros.
    EXPECT_EQ(ParseFloatList("1 2 3", afPairs, 2 * sizeof(float), 3), 3);
    EXPECT_EQ(afPairs[0], 1.0f);
    EXPECT_EQ(afPairs[2], 2.0f);
    EXPECT_EQ(afPairs[4], 3.0f);
    EXPECT_EQ(afPairs[1], 0.0f);
}

TEST(TreeDataHelpers, WindCurvesDifferBeyondATotalOfOneThousandth)
{
    float afA[10], afB[10];
    for (int i = 0; i < 10; ++i)
    {
        // Ten differences of 0.00005 total 0.0005, within the limit of 0.001. The single
        // difference of 0.002 further down exceeds it, whichever curve comes first.
        afA[i] = 0.1f * static_cast<float>(i);
        afB[i] = afA[i] + 0.00005f;
    }
    EXPECT_FALSE(WindCurvesDiffer(afA, afB));
    std::copy(afA, afA + 10, afB);
    afB[4] += 0.002f;
    EXPECT_TRUE(WindCurvesDiffer(afA, afB));
    EXPECT_TRUE(WindCurvesDiffer(afB, afA));
}

TEST(TreeDataHelpers, WindParamsPairsEqualComparesTheTwoLeafGroups)
{
    EXPECT_TRUE(WindParamsPairsEqual(SCompilerWind()));
    struct Case
    {
        const char* m_pChange;
        void (*m_fnChange)(SCompilerWind&);
    };
    // Each change makes the pair unequal. The scalar differing by 1e-7 shows that scalars get no
    // tolerance, unlike curves.
    const Case cases[] = {
        {"option 21", [](SCompilerWind& w) { w.m_abOptions[21] = true; }},
        {"option 22", [](SCompilerWind& w) { w.m_abOptions[22] = true; }},
        {"tumble twist", [](SCompilerWind& w) { w.m_asLeafGroups[1].m_afTumbleTwist[9] = 0.01f; }},
        {"leeward scalar", [](SCompilerWind& w) { w.m_asLeafGroups[0].m_fLeewardScalar = 1e-7f; }},
        {"NaN", [](SCompilerWind& w) {
             // Both groups get the same NaN, yet the pair counts as different, because a NaN does
             // not equal itself.
             w.m_asLeafGroups[0].m_fRollSpeed = std::numeric_limits<float>::quiet_NaN();
             w.m_asLeafGroups[1].m_fRollSpeed = std::numeric_limits<float>::quiet_NaN();
         }},
        {"twitch oscillation",
         [](SCompilerWind& w) { w.m_aafOscillation[WindBlock::OSCILLATION_LEAF_TWITCH2][0] = 1.0f; }},
    };
    for (const Case& testCase : cases)
    {
        SCompilerWind wind;
        testCase.m_fnChange(wind);
        EXPECT_FALSE(WindParamsPairsEqual(wind)) << testCase.m_pChange;
    }
    // Options outside the leaf groups and curves within the tolerance do not count.
    SCompilerWind wind;
    wind.m_abOptions[0] = true;
    wind.m_abOptions[28] = true;
    wind.m_asLeafGroups[1].m_afRippleDistance[0] = 0.0005f;
    wind.m_aafOscillation[WindBlock::OSCILLATION_GLOBAL][0] = 3.0f;
    EXPECT_TRUE(WindParamsPairsEqual(wind));
}

TEST(TreeDataHelpers, MaterialLodKeysSortByMaterialLodThenTrueFlagsFirst)
{
    // The keys stand in their expected order and each is compared with each, itself included, so
    // the comparison must be strict. 0x80000000 comes last because materials compare as unsigned;
    // as a signed number it would come first.
    const std::vector<SMaterialLodKey> sorted = {
        {0, 0, true, true}, {0, 0, true, false}, {0, 0, false, true}, {0, 0, false, false},
        {0, 1, true, true}, {1, 0, false, false}, {0x80000000u, 0, false, false},
    };
    for (size_t i = 0; i < sorted.size(); ++i)
    {
        for (size_t j = 0; j < sorted.size(); ++j)
            EXPECT_EQ(MaterialLodKeyLess(sorted[i], sorted[j]), i < j) << i << " " << j;
    }
    // The first flag decides before the second is looked at.
    EXPECT_TRUE(MaterialLodKeyLess({3, 2, true, false}, {3, 2, false, true}));
}

TEST(TreeDataHelpers, SkinScratchGrowsByDoublingThenByWholeThousands)
{
    // The arguments are the present capacity and the need. Doubling 1000 covers 1500 but not 2001,
    // which is rounded up to 3000. From 0 doubling gains nothing, so 1 becomes 1000. A need of 900
    // already fits and changes nothing.
    EXPECT_EQ(CSkinScratch::GrownCapacity(0, 1), 1000u);
    EXPECT_EQ(CSkinScratch::GrownCapacity(0, 2500), 3000u);
    EXPECT_EQ(CSkinScratch::GrownCapacity(1000, 1500), 2000u);
    EXPECT_EQ(CSkinScratch::GrownCapacity(1000, 2001), 3000u);
    EXPECT_EQ(CSkinScratch::GrownCapacity(1000, 900), 1000u);
}

} // namespace
