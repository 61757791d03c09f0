/*
 * Pins the text of a double at a given number of digits: fixed form that keeps its point, exponent
 * form for small and large values, and words for infinity and NaN. A table drives the formatting
 * call, a second test checks that the appending call adds to a string in place, and a third
 * repeats both forms under a decimal-comma locale.
 */
#include "GcvtText.h"

#include "DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>
#include <string>

namespace
{
struct Case
{
    double m_dValue;
    // Significant digits, not digits after the point: 7 gives both 123.456 and 0.3333333.
    int m_nDigits;
    const char* m_pText;
};

TEST(GcvtText, FormatsLikeTheRuntimeConversion)
{
    const double dInf = std::numeric_limits<double>::infinity();
    // Rounding can change the form: 9999999.6 at 7 digits becomes 10000000, one digit too many,
    // and so turns into 1.e+07.
    const Case aCases[] = {
        // Whole numbers keep their point.
        {1.0, 7, "1."},
        {0.0, 7, "0."},
        {100.0, 7, "100."},
        {-42.0, 7, "-42."},
        {1234567.0, 7, "1234567."},
        // Fractions lose their trailing zeros only.
        {0.5, 7, "0.5"},
        {-2.25, 7, "-2.25"},
        {0.1, 7, "0.1"},
        {123.456f, 7, "123.456"},
        {1.0 / 3.0, 7, "0.3333333"},
        {3.14159265358979, 7, "3.141593"},
        {2.0 / 3.0, 6, "0.666667"},
        // Exponent form below 0.1 and from 10^digits on, decided after rounding.
        {0.05, 7, "5.e-02"},
        {0.012345678, 7, "1.234568e-02"},
        {1e-10, 7, "1.e-10"},
        {12345678.0, 7, "1.234568e+07"},
        {9999999.6, 7, "1.e+07"},
        {0.099999999, 7, "0.1"},
        {1e300, 7, "1.e+300"},
        {-1.5e-7, 7, "-1.5e-07"},
        {1000000.0, 6, "1.e+06"},
        {999999.0, 6, "999999."},
        // Not finite.
        {dInf, 7, "inf"},
        {-dInf, 7, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), 7, "nan"},
        // Digit counts outside 1..17 are clamped.
        {2.6, 0, "3."},
        {0.1, 40, "0.10000000000000001"},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(FormatGcvtText(c.m_dValue, c.m_nDigits), c.m_pText) << c.m_dValue << " at " << c.m_nDigits;
}

TEST(GcvtText, AppendsToTheText)
{
    std::string str = "x ";
    AppendGcvtText(str, 2.0, 7);
    str += ' ';
    AppendGcvtText(str, 0.25, 7);
    EXPECT_EQ(str, "x 2. 0.25");
}

TEST(GcvtText, IgnoresADecimalCommaLocale)
{
    DecimalCommaLocale locale(LC_ALL);
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    // The probe shows that the comma really was in force while the other two strings were built.
    char acProbe[16];
    std::snprintf(acProbe, sizeof(acProbe), "%g", 0.5);
    const std::string strProbe = acProbe;
    const std::string strFixed = FormatGcvtText(-0.75, 7);
    const std::string strExponent = FormatGcvtText(0.0125, 7);
    // All strings are made before this point, so the checks and any failure output run in the
    // restored locale.
    locale.Restore();

    EXPECT_EQ(strProbe, "0,5");
    EXPECT_EQ(strFixed, "-0.75");
    EXPECT_EQ(strExponent, "1.25e-02");
}
} // namespace
