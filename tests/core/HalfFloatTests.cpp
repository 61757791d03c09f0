// Conversion between 32-bit floats and 16-bit half floats.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "Core/HalfFloat.h"

using namespace Verdaxion;

namespace
{

// Checks conversion between 32-bit and 16-bit floats through chosen edge cases, a pass over every
// 16-bit pattern, and random values. The helpers move between values and bit patterns and give an
// independent reference value in double. Together the tests fix these rules: extra mantissa bits
// are cut off rather than rounded, signs survive even on zero, and NaNs collapse to one pattern
// per sign.
uint32_t Bits(float fValue)
{
    uint32_t uiBits = 0;
    std::memcpy(&uiBits, &fValue, sizeof(uiBits));
    return uiBits;
}

// Builds inputs that ordinary literals do not express, such as a float subnormal or a signalling
// NaN.
float FromBits(uint32_t uiBits)
{
    float fValue = 0.0f;
    std::memcpy(&fValue, &uiBits, sizeof(fValue));
    return fValue;
}

bool IsHalfNaN(uint16_t uiHalf)
{
    // All exponent bits set with a zero mantissa is infinity, so 0x7C00 is not a NaN but 0x7C01
    // is.
    return (uiHalf & 0x7C00) == 0x7C00 && (uiHalf & 0x03FF) != 0;
}

// The value of a finite half pattern, computed in double from its fields.
double HalfValue(uint16_t uiHalf)
{
    const int nExponent = (uiHalf >> 10) & 0x1F;
    const int nMantissa = uiHalf & 0x3FF;
    // Exponent 0 has no implied leading bit; other exponents add 1024 for it. 0x3C00 has exponent
    // 15 and gives 1024 * 2^-10 = 1; 0x7BFF gives 2047 * 2^5 = 65504.
    const double dMagnitude = nExponent == 0 ? std::ldexp(nMantissa, -24) : std::ldexp(1024 + nMantissa, nExponent - 25);
    return (uiHalf & 0x8000) ? -dMagnitude : dMagnitude;
}

} // namespace

TEST(HalfFloat, FloatToHalfCases)
{
    struct SCase { float fValue; uint16_t uiExpected; };
    const float fInfinity = std::numeric_limits<float>::infinity();
    // For 0.1 = 1.6 * 2^-4 the exponent field is 11 and the mantissa 0.6 * 1024 = 614.4, cut to
    // 614 (0x266), which makes 0x2E66. Because nothing rounds up, infinity starts only at 65536.
    const SCase asCases[] = {
        { 1.0f, 0x3C00 },
        { -2.0f, 0xC000 },
        { 0.1f, 0x2E66 },                           // mantissa truncated
        { 1.0f + std::ldexp(1.0f, -10), 0x3C01 },
        { 1.0f + std::ldexp(1.0f, -11), 0x3C00 },    // below one unit: dropped, not rounded
        { 65504.0f, 0x7BFF },
        { 65519.0f, 0x7BFF },
        { 65535.99f, 0x7BFF },
        { 65536.0f, 0x7C00 },
        { 70000.0f, 0x7C00 },
        { -70000.0f, 0xFC00 },
        { fInfinity, 0x7C00 },
        { -fInfinity, 0xFC00 },
        { 0.0f, 0x0000 },
        { -0.0f, 0x8000 },
        { std::ldexp(1.0f, -14), 0x0400 },           // smallest normal
        { std::ldexp(1.0f, -15), 0x0200 },           // subnormal, leading bit included
        { std::ldexp(1023.0f, -24), 0x03FF },        // largest subnormal
        { std::ldexp(1.0f, -24), 0x0001 },           // smallest subnormal
        { std::ldexp(1.5f, -24), 0x0001 },           // truncated
        { std::ldexp(1.0f, -25), 0x0000 },           // below 2^-24: zero
        { -std::ldexp(1.0f, -25), 0x8000 },
        { FromBits(0x00000001), 0x0000 },            // float subnormal
        { std::numeric_limits<float>::quiet_NaN(), 0x7FFF },
        { FromBits(0xFF800001), 0xFFFF },            // signalling NaN with sign
    };
    for (const SCase& sCase : asCases)
        EXPECT_EQ(FloatToHalf(sCase.fValue), sCase.uiExpected) << std::hexfloat << sCase.fValue;
}

TEST(HalfFloat, HalfToFloatCases)
{
    EXPECT_EQ(HalfToFloat(0x0001), std::ldexp(1.0f, -24));
    EXPECT_EQ(HalfToFloat(0x03FF), std::ldexp(1023.0f, -24));
    EXPECT_EQ(HalfToFloat(0x0400), std::ldexp(1.0f, -14));
    EXPECT_EQ(HalfToFloat(0x3C00), 1.0f);
    EXPECT_EQ(HalfToFloat(0x7BFF), 65504.0f);
    EXPECT_EQ(HalfToFloat(0x7C00), std::numeric_limits<float>::infinity());
    EXPECT_EQ(HalfToFloat(0xFC00), -std::numeric_limits<float>::infinity());
    // Compared as bits, because -0 and 0 are equal as values and a NaN equals nothing.
    EXPECT_EQ(Bits(HalfToFloat(0x8000)), 0x80000000u);
    EXPECT_EQ(Bits(HalfToFloat(0x0000)), 0x00000000u);
    EXPECT_EQ(Bits(HalfToFloat(0x7E00)), 0x7FFFFFFFu);
    EXPECT_EQ(Bits(HalfToFloat(0xFC01)), 0xFFFFFFFFu);
}

TEST(HalfFloat, EveryPatternConvertsExactlyAndBack)
{
    // The counter is wider than 16 bits; a uint16_t would wrap to 0 after 0xFFFF and the loop
    // would not end.
    for (uint32_t uiPattern = 0; uiPattern <= 0xFFFF; ++uiPattern)
    {
        const uint16_t uiHalf = static_cast<uint16_t>(uiPattern);
        const float fValue = HalfToFloat(uiHalf);
        if (IsHalfNaN(uiHalf))
        {
            ASSERT_EQ(Bits(fValue), (uiHalf & 0x8000) ? 0xFFFFFFFFu : 0x7FFFFFFFu) << std::hex << uiPattern;
            ASSERT_EQ(FloatToHalf(fValue), (uiHalf & 0x8000) | 0x7FFF) << std::hex << uiPattern;
            // The NaN's own mantissa is not kept, so the exact round trip below does not apply to
            // it.
            continue;
        }
        // HalfValue covers finite patterns only; for infinity it would yield 65536.
        if ((uiHalf & 0x7C00) != 0x7C00)
        {
            ASSERT_EQ(double(fValue), HalfValue(uiHalf)) << std::hex << uiPattern;
        }
        // Needed for 0x8000, whose lost sign the value comparison would not notice.
        ASSERT_EQ(std::signbit(fValue), (uiHalf & 0x8000) != 0) << std::hex << uiPattern;
        ASSERT_EQ(FloatToHalf(fValue), uiHalf) << std::hex << uiPattern;
    }
}

TEST(HalfFloat, ConversionTruncatesTowardsZero)
{
    // The half of x is the largest half magnitude not above |x|.
    std::mt19937 cRandom(77);
    // Random exponents spread the samples evenly over the scales, from below the smallest
    // subnormal, 2^-24, up to the overflow limit.
    std::uniform_real_distribution<float> cExponent(-26.0f, 16.0f);
    for (int i = 0; i < 20000; ++i)
    {
        const float fValue = std::exp2(cExponent(cRandom)) * ((i & 1) ? -1.0f : 1.0f);
        // From 65504 on, the next pattern is infinity, so the upper bound below would have no
        // finite value to compare with.
        if (std::fabs(fValue) >= 65504.0f)
            continue;
        const uint16_t uiHalf = FloatToHalf(fValue);
        const double dMagnitude = std::fabs(double(fValue));
        ASSERT_LE(std::fabs(HalfValue(uiHalf)), dMagnitude) << fValue;
        // Without the sign bit, patterns rise with magnitude, even from subnormal to normal
        // (0x03FF + 1 = 0x0400), so adding 1 gives the next larger half. It must already exceed
        // the input.
        ASSERT_GT(std::fabs(HalfValue(static_cast<uint16_t>((uiHalf & 0x7FFF) + 1))), dMagnitude) << fValue;
        // Holds even when the magnitude is cut to zero: a small negative input gives 0x8000.
        ASSERT_EQ((uiHalf & 0x8000) != 0, fValue < 0.0f) << fValue;
    }
}
