/*
 * Checks a lenient conversion that reads the number at the start of a text and ignores the rest,
 * giving zero where there is none. Exponents out of range end in infinity or zero, and a
 * decimal-comma locale makes no difference.
 */
#include "StringToFloat.h"

#include "DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
TEST(StringToFloatTest, ReadsTheLeadingNumber)
{
    struct Case
    {
        const char* pText;
        float fExpected;
    };
    const Case cases[] = {
        {"", 0.0f},
        {"  -1.5e2", -150.0f},
        {"+.25", 0.25f},
        {"3,5", 3.0f},
        {"e5", 0.0f},
        {"12abc", 12.0f},
        {"\t\r\n 7", 7.0f},
        {"1.0", 1.0f},
        {"2.5E-1x", 0.25f},
        {"4e", 4.0f},
        {"abc", 0.0f},
        {"-", -0.0f},
        {" 1 2", 1.0f},
        {"1e+2", 100.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pText);
        EXPECT_FLOAT_EQ(StringToFloat(c.pText), c.fExpected);
    }
    // Negative and positive zero compare equal, so the table cannot see that a lone minus keeps
    // its sign.
    EXPECT_TRUE(std::signbit(StringToFloat("-")));
    EXPECT_EQ(StringToFloat(nullptr), 0.0f);
}

TEST(StringToFloatTest, HugeExponentsSaturateWithoutOverflow)
{
    // Twelve exponent digits exceed a 32-bit integer, so accumulating them must not wrap round.
    EXPECT_TRUE(std::isinf(StringToFloat("1e999999999999")));
    EXPECT_EQ(StringToFloat("1e-999999999999"), 0.0f);
    EXPECT_TRUE(std::isinf(StringToFloat("-1e40")));
    EXPECT_LT(StringToFloat("-1e40"), 0.0f);
}

TEST(StringToFloatTest, IgnoresACommaLocale)
{
    DecimalCommaLocale locale;
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    EXPECT_FLOAT_EQ(StringToFloat("1.5"), 1.5f);
    EXPECT_FLOAT_EQ(StringToFloat("1,5"), 1.0f);
}
} // namespace
