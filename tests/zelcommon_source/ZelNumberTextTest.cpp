// Locale-independent number texts of files.

#include "ZelNumberText.h"

#include "DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <string>

namespace
{
// printf("%g") in the "C" locale, the reference for the written form.
std::string ReferenceG(double value)
{
    // uselocale switches the calling thread only, so the process locale stays as it is. The old
    // one has to be put back before freelocale, since a locale still in use must not be freed.
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t old = uselocale(c);
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%g", value);
    uselocale(old);
    freelocale(c);
    return buf;
}
} // namespace

TEST(ZelNumberText, RealsAreWrittenAsPrintfGInTheCLocale)
{
    // Several values sit near the points where %g changes form. With six significant digits 123456
    // stays plain, 1234567 becomes 1.23457e+06 and 999999.5 rounds up to 1e+06.
    const double values[] = {0.0,     -0.0,    1.0,         0.1234567, 123456.0, 1234567.0, 1e-4,   1e-5,  0.5,
                             -2.25,   1e100,   -3.0e-300,   FLT_MAX,   FLT_MIN,  DBL_MAX,   999999.5, 9.999995, 100.0,
                             1.0 / 3, 2.0e15, 0.000123456, 65535.99};
    for (double v : values)
        EXPECT_EQ(ZelFormatReal(v), ReferenceG(v)) << v;
    EXPECT_EQ(ZelFormatReal(static_cast<double>(0.1234567f)), "0.123457");
}

TEST(ZelNumberText, IntegersAndTheirLimits)
{
    EXPECT_EQ(ZelFormatInt(0), "0");
    EXPECT_EQ(ZelFormatInt(-17), "-17");
    EXPECT_EQ(ZelFormatInt(INT_MIN), "-2147483648");
    EXPECT_EQ(ZelParseInt("2147483647"), INT_MAX);
    // Values beyond the range stop at the nearest limit and do not wrap around.
    EXPECT_EQ(ZelParseInt("2147483648"), INT_MAX);
    EXPECT_EQ(ZelParseInt("-2147483649"), INT_MIN);
    EXPECT_EQ(ZelParseInt(" +12x"), 12);
    // Parsing is decimal and ends at the x, so only the leading zero counts.
    EXPECT_EQ(ZelParseInt("0x10"), 0);
    EXPECT_EQ(ZelParseInt(nullptr), 0);
}

TEST(ZelNumberText, RealsParseAsStrtod)
{
    EXPECT_EQ(ZelParseReal(" 1.5e3x"), 1500.0);
    EXPECT_EQ(ZelParseReal("+.25"), 0.25);
    // The comma ends the number, as it would any other foreign character.
    EXPECT_EQ(ZelParseReal("1,5"), 1.0);
    EXPECT_EQ(ZelParseReal("x"), 0.0);
    EXPECT_TRUE(std::isinf(ZelParseReal("inf")));
    EXPECT_EQ(ZelParseReal(nullptr), 0.0);
    // 1e300 fits a double but not a float, so narrowing it has to give infinity.
    EXPECT_TRUE(std::isinf(ZelParseFloat("1e300")));
    EXPECT_TRUE(std::isinf(ZelParseFloat("-1e300")));
    EXPECT_EQ(ZelParseFloat("0.123457"), 0.123457f);
}

TEST(ZelNumberText, CommaLocaleChangesNothing)
{
    DecimalCommaLocale locale(LC_ALL);
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    // All results are collected while the comma locale is active and compared only after Restore,
    // so the checks themselves run under the normal locale.
    const std::string half = ZelFormatReal(0.5);
    const double parsed = ZelParseReal("2.75");
    const double commaParsed = ZelParseReal("2,75");
    const std::string big = ZelFormatReal(1234567.0);
    locale.Restore();
    EXPECT_EQ(half, "0.5");
    EXPECT_EQ(parsed, 2.75);
    EXPECT_EQ(commaParsed, 2.0);
    EXPECT_EQ(big, "1.23457e+06");
}
