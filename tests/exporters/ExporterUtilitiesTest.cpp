/*
 * Pins down how the exporter's text readers turn characters into numbers and how far they move
 * while doing so. ParseInt and ParseFloat advance the caller's cursor, so their tests check both
 * the value and the distance: ParseInt also passes the character that stopped it, ParseFloat stays
 * on it. The attribute, element and array tests start their targets at marker values such as -1 or
 * -7, which shows what a reader left alone. The strict readers must agree with the lenient ones on
 * good input and report an outcome on bad input. The FormatString tests cover long results and a
 * null format.
 */
#include "ExporterUtilities.h"

#include "Core/CoreAssert.h"
#include "DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QString>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
struct SIntCase
{
    const char* m_strText;
    int         m_nExpected;
    size_t      m_nConsumed; // characters the cursor moved over
};

struct SFloatCase
{
    const char* m_strText;
    float       m_fExpected;
    // Does not count the character that stopped the number: "-0.125," has seven characters, of
    // which 6 are consumed.
    size_t      m_nConsumed;
};

// The document belongs to the caller, so it stays alive while the returned element is in use. A
// parse failure is recorded but does not leave the function.
QDomElement ParseElement(QDomDocument& document, const char* strXml)
{
    // The cast suits both return types of setContent: a plain bool, and the result object of newer
    // Qt, whose conversion to bool is explicit.
    EXPECT_TRUE(static_cast<bool>(document.setContent(QByteArray(strXml))));
    return document.documentElement();
}
} // namespace

TEST(ExporterUtilitiesTest, ParseIntReadsSignDigitsAndPassesTheStopper)
{
    // A stopper counts as consumed only if there is one: "12 34" takes two digits and the blank, 3
    // in all, while "7" ends at pEnd and takes 1. The smallest int is written as -2147483647 - 1
    // because 2147483648 does not fit an int literal.
    const SIntCase aCases[] = {
        {"  -42x", -42, 6},     // the stopping x is passed over
        {"7", 7, 1},            // a single digit up to the end
        {"12 34", 12, 3},       // the blank after the number goes with it
        {"\t\r\n5", 5, 4},
        {"+5", 0, 1},           // '+' is no sign here: no digits
        {"", 0, 0},
        {"   ", 0, 3},          // blanks only: never past the end
        {"-", 0, 1},
        {"2147483647", 2147483647, 10},
        {"-2147483648", -2147483647 - 1, 11},
        {"4294967296", 0, 10},  // wraps unsigned instead of overflowing
    };
    for (const SIntCase& testCase : aCases)
    {
        const char* pCursor = testCase.m_strText;
        const char* pEnd = pCursor + std::strlen(pCursor);
        EXPECT_EQ(ParseInt(pCursor, pEnd), testCase.m_nExpected) << testCase.m_strText;
        // Valid only after the call above, which moves pCursor.
        EXPECT_EQ(static_cast<size_t>(pCursor - testCase.m_strText), testCase.m_nConsumed) << testCase.m_strText;
    }
}

// The end is exclusive: the '4' at acText + 3 is neither read as a digit nor passed over as the
// stopper.
TEST(ExporterUtilitiesTest, ParseIntStopsAtTheGivenEnd)
{
    const char acText[] = "123456";
    const char* pCursor = acText;
    EXPECT_EQ(ParseInt(pCursor, acText + 3), 123);
    EXPECT_EQ(pCursor, acText + 3);
}

TEST(ExporterUtilitiesTest, ParseFloatReadsSignsFractionAndExponent)
{
    // "-1.5e2" is -1.5 times 100, six characters. In "3e" the e is consumed although no digits
    // follow, hence 2; "  0.5 9" takes two blanks and three characters, hence 5.
    const SFloatCase aCases[] = {
        {"-1.5e2", -150.0f, 6},
        {"+.25", 0.25f, 4},
        {"3e", 3.0f, 2},         // nothing after the e: exponent 0
        {"1e+06", 1.0e6f, 5},    // as "%g" writes it
        {"1e-3", 0.001f, 4},
        {"2.5E1", 25.0f, 5},
        {"  0.5 9", 0.5f, 5},    // the cursor stays on the blank behind
        {"abc", 0.0f, 0},
        {"", 0.0f, 0},
        {"-0.125,", -0.125f, 6},
        {"1e99999999999", HUGE_VALF, 13}, // a huge exponent does not overflow the integer
    };
    for (const SFloatCase& testCase : aCases)
    {
        const char* pCursor = testCase.m_strText;
        const char* pEnd = pCursor + std::strlen(pCursor);
        EXPECT_FLOAT_EQ(ParseFloat(pCursor, pEnd), testCase.m_fExpected) << testCase.m_strText;
        EXPECT_EQ(static_cast<size_t>(pCursor - testCase.m_strText), testCase.m_nConsumed) << testCase.m_strText;
    }
}

// The end lies just behind "1.25"; reading on into "e3" would give 1250.
TEST(ExporterUtilitiesTest, ParseFloatStopsAtTheGivenEnd)
{
    const char acText[] = "1.25e3";
    const char* pCursor = acText;
    EXPECT_FLOAT_EQ(ParseFloat(pCursor, acText + 4), 1.25f);
    EXPECT_EQ(pCursor, acText + 4);
}

TEST(ExporterUtilitiesTest, ParsingIgnoresADecimalCommaLocale)
{
    DecimalCommaLocale locale(LC_ALL);
    // Without a decimal comma in force the checks below would pass without proving anything, so
    // the test is skipped where no such locale is available.
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    float fValue = 0.0f;
    // A reader that followed the locale would stop at the point and give 2.
    ReadFloat(QStringLiteral("2.75"), fValue);
    EXPECT_FLOAT_EQ(fValue, 2.75f);
    EXPECT_EQ(FormatString("%.2f|%g", 1.5, 1.0e6), "1.50|1e+06");
}

TEST(ExporterUtilitiesTest, ReadIntAndReadFloatParseTheWholeText)
{
    int nValue = 9;
    ReadInt(QStringLiteral(" -17 "), nValue);
    EXPECT_EQ(nValue, -17);
    // Empty text does overwrite the target with 0, unlike an empty attribute in the next test.
    ReadInt(QString(), nValue);
    EXPECT_EQ(nValue, 0);
    float fValue = 9.0f;
    ReadFloat(QStringLiteral("6.5e-1"), fValue);
    EXPECT_FLOAT_EQ(fValue, 0.65f);
}

TEST(ExporterUtilitiesTest, AttributesOverwriteOnlyWhenPresentAndNotEmpty)
{
    QDomDocument document;
    const QDomElement element = ParseElement(document, "<Tree Count=\"12\" Scale=\"2.5\" Empty=\"\"/>");
    int nCount = -1;
    ReadIntAttribute(element, QStringLiteral("Count"), nCount);
    EXPECT_EQ(nCount, 12);
    float fScale = 1.0f;
    ReadFloatAttribute(element, QStringLiteral("Scale"), fScale);
    EXPECT_FLOAT_EQ(fScale, 2.5f);

    // Nonzero defaults, because parsing an empty text gives 0: a reader that did not skip the
    // empty attribute would turn 4 into 0.
    int nDefault = 4;
    float fDefault = 0.5f;
    ReadIntAttribute(element, QStringLiteral("Missing"), nDefault);
    ReadIntAttribute(element, QStringLiteral("Empty"), nDefault);
    ReadFloatAttribute(element, QStringLiteral("Missing"), fDefault);
    ReadFloatAttribute(element, QStringLiteral("Empty"), fDefault);
    EXPECT_EQ(nDefault, 4);
    EXPECT_FLOAT_EQ(fDefault, 0.5f);
}

TEST(ExporterUtilitiesTest, ReadVec3ElementReadsTheFirstChildOfThatName)
{
    QDomDocument document;
    // Each wrong pick shows up as its own value: 9 would come from Other, 7 from the second Pos.
    // The first Pos has no Z, so the 3 set below must survive and not be filled from the second
    // one.
    const QDomElement element = ParseElement(
        document, "<Tree><Other X=\"9\"/><Pos X=\"1\" Y=\"-2.5\"/><Pos X=\"7\" Y=\"7\" Z=\"7\"/></Tree>");
    float afPos[3] = {0.0f, 0.0f, 3.0f};
    ReadVec3Element(element, QStringLiteral("Pos"), afPos);
    EXPECT_FLOAT_EQ(afPos[0], 1.0f);
    EXPECT_FLOAT_EQ(afPos[1], -2.5f);
    EXPECT_FLOAT_EQ(afPos[2], 3.0f); // absent Z keeps its value

    float afNone[3] = {4.0f, 5.0f, 6.0f};
    ReadVec3Element(element, QStringLiteral("Missing"), afNone);
    EXPECT_FLOAT_EQ(afNone[0], 4.0f);
    EXPECT_FLOAT_EQ(afNone[1], 5.0f);
    EXPECT_FLOAT_EQ(afNone[2], 6.0f);
}

namespace
{
// Records of an array, of which the parsers fill one field.
struct SRecord
{
    // Sits in front of the parsed fields, so that a write at the start of a record instead of at
    // the field is noticed. The two value fields guard each other in the same way.
    int   m_nBefore = -7;
    float m_fValue = -1.0f;
    int   m_nValue = -1;
};
} // namespace

TEST(ExporterUtilitiesTest, ParseFloatArrayFillsOneFieldOfEachRecord)
{
    SRecord aRecords[4];
    // The target is the field in the first record and the step is a whole record in bytes, so
    // value i lands in aRecords[i].m_fValue. The fourth record lies beyond the count of 3 and must
    // stay as it was.
    ParseFloatArray(QStringLiteral("1 2.5 1e-3"), &aRecords[0].m_fValue, sizeof(SRecord), 3);
    EXPECT_FLOAT_EQ(aRecords[0].m_fValue, 1.0f);
    EXPECT_FLOAT_EQ(aRecords[1].m_fValue, 2.5f);
    EXPECT_FLOAT_EQ(aRecords[2].m_fValue, 0.001f);
    EXPECT_FLOAT_EQ(aRecords[3].m_fValue, -1.0f);
    for (const SRecord& record : aRecords)
    {
        EXPECT_EQ(record.m_nBefore, -7);
        EXPECT_EQ(record.m_nValue, -1);
    }

    SRecord aTwo[3];
    // Here the text holds more numbers than the count allows: 1e-3 must not reach the third
    // record.
    ParseFloatArray(QStringLiteral("1 2.5 1e-3"), &aTwo[0].m_fValue, sizeof(SRecord), 2);
    EXPECT_FLOAT_EQ(aTwo[1].m_fValue, 2.5f);
    EXPECT_FLOAT_EQ(aTwo[2].m_fValue, -1.0f);
}

TEST(ExporterUtilitiesTest, ParseFloatArrayLeavesTargetsItDoesNotReach)
{
    float afValues[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    ParseFloatArray(QStringLiteral(" 4 5 \n"), afValues, sizeof(float), 4); // trailing blanks are no number
    EXPECT_FLOAT_EQ(afValues[0], 4.0f);
    EXPECT_FLOAT_EQ(afValues[1], 5.0f);
    EXPECT_FLOAT_EQ(afValues[2], -1.0f);

    float afStopped[3] = {-1.0f, -1.0f, -1.0f};
    // ParseFloat gives 0 for text such as "x" without moving, so the array reader has to stop
    // there: neither a 0 nor the 4 behind it may be stored.
    ParseFloatArray(QStringLiteral("3 x 4"), afStopped, sizeof(float), 3);
    EXPECT_FLOAT_EQ(afStopped[0], 3.0f);
    EXPECT_FLOAT_EQ(afStopped[1], -1.0f);
    EXPECT_FLOAT_EQ(afStopped[2], -1.0f);
}

TEST(ExporterUtilitiesTest, ParseIntArrayReadsTheLastDigitAndStopsAtTheEnd)
{
    SRecord aRecords[4];
    // The final 2 ends exactly at the end of the text, with no stopper behind it, and must still
    // be stored.
    ParseIntArray(QStringLiteral("0 1 2"), &aRecords[0].m_nValue, sizeof(SRecord), 3);
    EXPECT_EQ(aRecords[0].m_nValue, 0);
    EXPECT_EQ(aRecords[1].m_nValue, 1);
    EXPECT_EQ(aRecords[2].m_nValue, 2);
    EXPECT_EQ(aRecords[3].m_nValue, -1);

    int anValues[4] = {-1, -1, -1, -1};
    // ParseInt passes one blank behind the 5 and skips the second as a leading blank of -6. The
    // trailing blanks would parse as 0, so they must not count as a third entry.
    ParseIntArray(QStringLiteral("5  -6  \t"), anValues, sizeof(int), 4);
    EXPECT_EQ(anValues[0], 5);
    EXPECT_EQ(anValues[1], -6);
    EXPECT_EQ(anValues[2], -1);
    EXPECT_EQ(anValues[3], -1);
}

TEST(ExporterUtilitiesTest, StrictEntriesReadOnlyWholeNumbersThatFit)
{
    struct SCase
    {
        const char*  m_strText;
        ENumberEntry m_eOutcome;
    };
    // The limits lie close together: 3.4e38 still fits a float, 1e39 does not, and 1e-50 counts as
    // read although it is too small for a float. The exponent 4294967297 is 2^32 + 1; wrapped to
    // 32 bits it would be 1 and the entry would pass as 10.
    const SCase aFloats[] = {
        {"-1.5e2", ENumberEntry::Read},        {"+.25", ENumberEntry::Read},
        {"1e+06", ENumberEntry::Read},         {"5.", ENumberEntry::Read},
        {"3.4e38", ENumberEntry::Read},  {"1e-50", ENumberEntry::Read},
        {"0e99", ENumberEntry::Read},          {" 7 ", ENumberEntry::Read},
        {"nan", ENumberEntry::Unreadable},     {"-inf", ENumberEntry::Unreadable},
        {"3e", ENumberEntry::Unreadable},      {"1,5", ENumberEntry::Unreadable},
        {"1.5x", ENumberEntry::Unreadable},    {".", ENumberEntry::Unreadable},
        {"-", ENumberEntry::Unreadable},       {"", ENumberEntry::Unreadable},
        {"1 2", ENumberEntry::Unreadable},     {"1e39", ENumberEntry::OutOfRange},
        {"-9.9e38", ENumberEntry::OutOfRange}, {"1e4294967297", ENumberEntry::OutOfRange},
        {"1000000000000000000000000000000000000000", ENumberEntry::OutOfRange},
    };
    for (const SCase& c : aFloats)
    {
        const char* pCursor = c.m_strText;
        const char* pEnd = pCursor + std::strlen(pCursor);
        float fValue = -7.0f;
        // Must leave pCursor at the start of the text, because ParseFloat below reads the same
        // number from it.
        EXPECT_EQ(ReadStrictFloat(pCursor, pEnd, fValue), c.m_eOutcome) << c.m_strText;
        if (c.m_eOutcome == ENumberEntry::Read)
        {
            // A good number reads exactly as the lenient parser reads it,
            // except that zero stays zero under any exponent ("0e99").
            const float fLenient = ParseFloat(pCursor, pEnd);
            EXPECT_EQ(fValue, std::isfinite(fLenient) ? fLenient : 0.0f) << c.m_strText;
            EXPECT_TRUE(std::isfinite(fValue)) << c.m_strText;
        }
        else
            EXPECT_EQ(fValue, -7.0f) << c.m_strText << ": a failed read leaves the target";
    }

    // Values up to 4294967295 are accepted and must equal the wrapped result of ParseInt, here -1.
    // One more is OutOfRange, where ParseInt would wrap to 0.
    const SCase aInts[] = {
        {"-2147483648", ENumberEntry::Read},   {"4294967295", ENumberEntry::Read},
        {"0", ENumberEntry::Read},             {"\t42\n", ENumberEntry::Read},
        {"+2", ENumberEntry::Unreadable},      {"1.5", ENumberEntry::Unreadable},
        {"x", ENumberEntry::Unreadable},       {"12ab", ENumberEntry::Unreadable},
        {"-", ENumberEntry::Unreadable},       {"4294967296", ENumberEntry::OutOfRange},
        {"-2147483649", ENumberEntry::OutOfRange}, {"99999999999999999999999", ENumberEntry::OutOfRange},
    };
    for (const SCase& c : aInts)
    {
        const char* pCursor = c.m_strText;
        const char* pEnd = pCursor + std::strlen(pCursor);
        int nValue = -7;
        EXPECT_EQ(ReadStrictInt(pCursor, pEnd, nValue), c.m_eOutcome) << c.m_strText;
        if (c.m_eOutcome == ENumberEntry::Read)
            EXPECT_EQ(nValue, ParseInt(pCursor, pEnd)) << c.m_strText;
        else
            EXPECT_EQ(nValue, -7) << c.m_strText;
    }
}

TEST(ExporterUtilitiesTest, StrictListsStopAtTheFirstEntryThatFails)
{
    struct SCase
    {
        const char*  m_strText;
        int          m_nCount;
        ENumberEntry m_eOutcome;
        // Counted from zero; -1 when no entry failed.
        int          m_nIndex;
        const char*  m_strEntry;
    };
    const SCase aFloatCases[] = {
        {"1 2.5 1e-3", 3, ENumberEntry::Read, -1, ""},
        {" 4 5 \n", 4, ENumberEntry::Read, -1, ""},           // a short list is not a fault
        {"1 2 nan", 2, ENumberEntry::Read, -1, ""},             // entries beyond the count are not read
        {"1 nan 3", 3, ENumberEntry::Unreadable, 1, "nan"},
        {"3 x 4", 3, ENumberEntry::Unreadable, 1, "x"},
        {"0\t1e39\n2", 3, ENumberEntry::OutOfRange, 1, "1e39"},
        {"1 2 3,5", 3, ENumberEntry::Unreadable, 2, "3,5"},
    };
    for (const SCase& c : aFloatCases)
    {
        float afValues[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
        const SNumberListRead sRead =
            ParseFloatArrayStrict(c.m_strText, c.m_strText + std::strlen(c.m_strText), afValues, sizeof(float), c.m_nCount);
        EXPECT_EQ(sRead.m_eOutcome, c.m_eOutcome) << c.m_strText;
        EXPECT_EQ(sRead.m_nIndex, c.m_nIndex) << c.m_strText;
        // The length cuts the entry out of its surroundings: for "1 nan 3" the result is "nan",
        // not "nan 3". A null m_pEntry becomes an empty string, as std::string must not be built
        // from a null pointer.
        EXPECT_EQ(sRead.m_pEntry == nullptr ? std::string() : std::string(sRead.m_pEntry, sRead.m_nEntryLength),
                  c.m_strEntry)
            << c.m_strText;
    }

    SRecord aRecords[4];
    const char acInts[] = "0 1 2";
    EXPECT_EQ(ParseIntArrayStrict(acInts, acInts + 5, &aRecords[0].m_nValue, sizeof(SRecord), 3).m_eOutcome,
              ENumberEntry::Read);
    EXPECT_EQ(aRecords[2].m_nValue, 2);
    EXPECT_EQ(aRecords[3].m_nValue, -1);
    EXPECT_EQ(aRecords[2].m_nBefore, -7);
    // Entry 2 is 2^32, one above the largest value the strict reader takes, so the 3 behind it is
    // not reached.
    const char acIndices[] = "0 1 4294967296 3";
    const SNumberListRead sIndices =
        ParseIntArrayStrict(acIndices, acIndices + std::strlen(acIndices), &aRecords[0].m_nValue, sizeof(SRecord), 4);
    EXPECT_EQ(sIndices.m_eOutcome, ENumberEntry::OutOfRange);
    EXPECT_EQ(sIndices.m_nIndex, 2);
}

TEST(ExporterUtilitiesTest, FormatStringGrowsToAnyLength)
{
    EXPECT_EQ(FormatString("%s", ""), "");
    EXPECT_EQ(FormatString("%d-%s", 7, "x"), "7-x");
    const std::string strLong(100000, 'a');
    EXPECT_EQ(FormatString("<%s>", strLong.c_str()), "<" + strLong + ">");
}

namespace
{
// The handler is a plain function without a context argument, so the message travels to the test
// through this global.
std::string g_strLastAssert;
void RecordAssert(const char* pMessage, const char*, int)
{
    g_strLastAssert = pMessage;
}
} // namespace

TEST(ExporterUtilitiesTest, FormatStringRefusesANullFormat)
{
    // Cleared first, so that a message left by an earlier assert cannot satisfy the check.
    g_strLastAssert.clear();
    const Verdaxion::CoreAssertHandler pPrevious = Verdaxion::SetCoreAssertHandler(&RecordAssert);
    const char* pNullFormat = nullptr;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security" // a missing format on purpose
    const std::string strResult = FormatString(pNullFormat);
#pragma GCC diagnostic pop
    // Put back before the checks, so later tests do not run with RecordAssert installed. Since
    // RecordAssert returns, FormatString carries on after the assert and has to yield an empty
    // string.
    Verdaxion::SetCoreAssertHandler(pPrevious);
    EXPECT_EQ(strResult, "");
    EXPECT_EQ(g_strLastAssert, "strFormat != NULL");
}
