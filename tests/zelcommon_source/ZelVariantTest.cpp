/*
 * Tests ZelVariant: how each kind of value reads as bool, int, float and text, and how variants
 * are built, compared, copied and retyped. Most tests run a table of cases through the same
 * checks. The fixture's recording application captures console output, so a test can demand an
 * exact number of error lines or none at all. Since text needs storage of its own while numbers do
 * not, the later tests concentrate on switching between the two.
 */
#include "DecimalCommaLocale.h"
#include "RecordingSysApp.h"
#include "ZelVariant.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace
{
class ZelVariantTest : public ::testing::Test
{
protected:
    RecordingSysApp m_app;
};

TEST_F(ZelVariantTest, ConversionTable)
{
    // Only the address is used, as an object pointer that is not null.
    int nObject = 0;
    struct Case
    {
        const char* pLabel;
        ZelVariant value;
        bool bBool;
        int32_t nInt;
        float fFloat;
        std::string strText;
        std::string strToString;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"bool true", ZelVariant::FromBool(true), true, 1, 1.0f, "true", "true"},
        {"bool false", ZelVariant::FromBool(false), false, 0, 0.0f, "false", "false"},
        {"int -7", ZelVariant::FromInt(-7), true, -7, -7.0f, "-7", "-7"},
        {"int 0", ZelVariant::FromInt(0), false, 0, 0.0f, "0", "0"},
        {"real 2.9", ZelVariant::FromFloat(2.9f), true, 2, 2.9f, "2.9", "2.9"},
        {"real -2.9", ZelVariant::FromFloat(-2.9f), true, -2, -2.9f, "-2.9", "-2.9"},
        {"real 0", ZelVariant::FromFloat(0.0f), false, 0, 0.0f, "0", "0"},
        {"real 0.1", ZelVariant::FromFloat(0.1f), true, 0, 0.1f, "0.1", "0.1"},
        {"real 1e20", ZelVariant::FromFloat(1e20f), true, INT_MAX, 1e20f, "1e+20", "1e+20"},
        {"real -1e20", ZelVariant::FromFloat(-1e20f), true, INT_MIN, -1e20f, "-1e+20", "-1e+20"},
        {"real NaN", ZelVariant::FromFloat(fNaN), true, 0, fNaN, "nan", "nan"},
        {"string ' true'", ZelVariant(" true"), false, 0, 0.0f, " true", ""},
        {"string TRUE", ZelVariant("TRUE"), true, 0, 0.0f, "TRUE", ""},
        {"string tRuE", ZelVariant("tRuE"), true, 0, 0.0f, "tRuE", ""},
        {"string 1", ZelVariant("1"), true, 1, 1.0f, "1", ""},
        {"string 1.0", ZelVariant("1.0"), false, 1, 1.0f, "1.0", ""},
        {"string 12abc", ZelVariant("12abc"), false, 12, 12.0f, "12abc", ""},
        {"string empty", ZelVariant(""), false, 0, 0.0f, "", ""},
        {"string true!", ZelVariant("true!"), false, 0, 0.0f, "true!", ""},
        {"string 1e30", ZelVariant("1e30"), false, INT_MAX, 1e30f, "1e30", ""},
        {"filename True", ZelVariant::FromText(ZEL_TYPE_FILENAME, "True"), true, 0, 0.0f, "True", ""},
        {"folder -3.7", ZelVariant::FromText(ZEL_TYPE_FOLDER, "-3.7"), false, -3, -3.7f, "-3.7", ""},
        {"color", ZelVariant::FromColor(0xFF0000FFu), false, 0, 0.0f, "", ""},
        {"object", ZelVariant::FromObject(ZEL_TYPE_DISPLAY_OBJECT, &nObject), false, 0, 0.0f, "", ""},
        {"uninitialized", ZelVariant(), false, 0, 0.0f, "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pLabel);
        EXPECT_EQ(c.value.GetBool(), c.bBool);
        EXPECT_EQ(c.value.GetInt(), c.nInt);
        // NaN is unequal to itself, so the float comparison would fail even for the right result.
        if (std::isnan(c.fFloat))
            EXPECT_TRUE(std::isnan(c.value.GetFloat()));
        else
            EXPECT_FLOAT_EQ(c.value.GetFloat(), c.fFloat);
        EXPECT_EQ(c.value.GetText(), c.strText);
        EXPECT_EQ(c.value.ToString(), c.strToString);
    }
    // Reading a value as another type is no error, not even for a color, an object or an
    // Uninitialized variant.
    EXPECT_TRUE(m_app.ConsoleLines().empty());
}

TEST_F(ZelVariantTest, TextOfARealUsesAPointInACommaLocale)
{
    DecimalCommaLocale locale;
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    // C functions such as printf and strtod follow the locale: with a decimal comma they would
    // write "2,5" and stop reading "2.5" at the point, giving 2. Both directions are checked.
    EXPECT_EQ(ZelVariant::FromFloat(2.5f).GetText(), "2.5");
    EXPECT_FLOAT_EQ(ZelVariant("2.5").GetFloat(), 2.5f);
}

TEST_F(ZelVariantTest, TypeConstructionGivesTheDefaults)
{
    struct Case
    {
        uint32_t uiType;
        uint32_t uiRaw;
        std::string strText;
    };
    const Case cases[] = {
        {ZEL_TYPE_BOOLEAN, 0, "false"},  {ZEL_TYPE_INTEGER, 0, "0"},     {ZEL_TYPE_REAL, 0, "0"},
        {ZEL_TYPE_STRING, 0, ""},        {ZEL_TYPE_FILENAME, 0, ""},     {ZEL_TYPE_FOLDER, 0, ""},
        {ZEL_TYPE_COLOR, 0xFFFFFFFFu, ""}, {ZEL_TYPE_INPUT_OBJECT, 0, ""}, {ZEL_TYPE_CONTAINER_OBJECT, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.uiType);
        // An unsigned argument is taken as a type code, not as a number to store; integers go
        // through FromInt. The defaults are zero or empty, except for a color, which starts with
        // all bits set.
        const ZelVariant value(c.uiType);
        EXPECT_EQ(value.GetType(), c.uiType);
        EXPECT_EQ(value.GetRawBits(), c.uiRaw);
        EXPECT_EQ(value.GetText(), c.strText);
        EXPECT_EQ(value.GetObject(), nullptr);
    }
    EXPECT_TRUE(m_app.ConsoleLines().empty());
}

TEST_F(ZelVariantTest, CodesThatAreNoValueTypeAreReportedAndLeftUninitialized)
{
    for (uint32_t uiType : {0u, 1u, 5u, 10u, 15u, 21u, 22u})
    {
        SCOPED_TRACE(uiType);
        // Cleared for each code, so the count below means exactly one error line per construction.
        m_app.ClearRecords();
        const ZelVariant value(uiType);
        EXPECT_EQ(value.GetType(), static_cast<uint32_t>(ZEL_TYPE_UNINITIALIZED));
        EXPECT_EQ(m_app.CountConsole("<error>"), 1u);
    }
}

// The types have to match before the values count: true and 1 differ, and so do integer 5 and
// color 5 despite equal bits. Texts compare with letter case, reals follow the usual NaN rule, and
// objects compare by address, so a and b differ although both hold 0.
TEST_F(ZelVariantTest, Equality)
{
    int a = 0, b = 0;
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* pLabel;
        ZelVariant left;
        ZelVariant right;
        bool bEqual;
    };
    const Case cases[] = {
        {"bools", ZelVariant::FromBool(true), ZelVariant::FromBool(true), true},
        {"bool and int", ZelVariant::FromBool(true), ZelVariant::FromInt(1), false},
        {"ints", ZelVariant::FromInt(5), ZelVariant::FromInt(5), true},
        {"int and color", ZelVariant::FromInt(5), ZelVariant::FromColor(5), false},
        {"colors", ZelVariant::FromColor(0xFF00FF00u), ZelVariant::FromColor(0xFF00FF00u), true},
        {"reals", ZelVariant::FromFloat(0.5f), ZelVariant::FromFloat(0.5f), true},
        {"NaNs", ZelVariant::FromFloat(fNaN), ZelVariant::FromFloat(fNaN), false},
        {"texts", ZelVariant("abc"), ZelVariant("abc"), true},
        {"text case", ZelVariant("abc"), ZelVariant("ABC"), false},
        {"string and filename", ZelVariant("a"), ZelVariant::FromText(ZEL_TYPE_FILENAME, "a"), false},
        {"objects", ZelVariant::FromObject(ZEL_TYPE_DISPLAY_OBJECT, &a),
         ZelVariant::FromObject(ZEL_TYPE_DISPLAY_OBJECT, &a), true},
        {"other objects", ZelVariant::FromObject(ZEL_TYPE_DISPLAY_OBJECT, &a),
         ZelVariant::FromObject(ZEL_TYPE_DISPLAY_OBJECT, &b), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pLabel);
        EXPECT_EQ(c.left == c.right, c.bEqual);
        EXPECT_EQ(c.left != c.right, !c.bEqual);
    }
    // Also prepares the next check, which counts all lines recorded so far.
    EXPECT_TRUE(m_app.ConsoleLines().empty());

    // Two Uninitialized variants: unequal, with the error line.
    EXPECT_FALSE(ZelVariant() == ZelVariant());
    const std::vector<std::string> lines = m_app.ConsoleLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "<error> Unknown type [0] in ZelVariant::operator==()\n");
}

TEST_F(ZelVariantTest, CopiesOwnTheirText)
{
    ZelVariant original("first");
    ZelVariant copy(original);
    ZelVariant assigned;
    assigned = original;
    // Changes the source after copying: a copy that shared the text storage would now read
    // "changed".
    original.SetText("changed");
    EXPECT_EQ(copy.GetText(), "first");
    EXPECT_EQ(assigned.GetText(), "first");

    ZelVariant moved(std::move(copy));
    EXPECT_EQ(moved.GetText(), "first");
    assigned = ZelVariant::FromInt(3); // frees the text (ASan watches leaks)
    EXPECT_EQ(assigned.GetInt(), 3);
    const ZelVariant& sameAssigned = assigned; // self-assignment through a second name
    assigned = sameAssigned;
    EXPECT_EQ(assigned.GetInt(), 3);
}

// Numbers copy and change in place, texts through their own storage: every
// pairing of the two, self-assignment included, leaves an equal and
// independent value (ASan watches for leaks and double frees).
TEST_F(ZelVariantTest, AssignmentAndSettersBetweenNumbersAndTexts)
{
    int nObject = 0;
    const ZelVariant values[] = {
        ZelVariant(),
        ZelVariant::FromInt(-7),
        ZelVariant::FromFloat(2.5f),
        ZelVariant::FromColor(0x80FF0000u),
        ZelVariant::FromObject(ZEL_TYPE_DISPLAY_OBJECT, &nObject),
        ZelVariant::FromText(ZEL_TYPE_STRING, "a text long enough to live on the heap"),
        ZelVariant::FromText(ZEL_TYPE_FOLDER, "short"),
    };
    // Each pairing starts from a fresh copy of the target value, so the result of one assignment
    // cannot influence the next.
    for (const ZelVariant& to : values)
    {
        for (const ZelVariant& from : values)
        {
            SCOPED_TRACE(std::to_string(to.GetType()) + " <- " + std::to_string(from.GetType()));
            ZelVariant target(to);
            target = from;
            // Compared piece by piece, because operator== is false for two Uninitialized variants
            // and writes an error line.
            EXPECT_EQ(target.GetType(), from.GetType());
            EXPECT_EQ(target.GetText(), from.GetText());
            EXPECT_EQ(target.GetRawBits(), from.GetRawBits());
            EXPECT_EQ(target.GetObject(), from.GetObject());
            const ZelVariant& sameTarget = target;
            target = sameTarget;
            EXPECT_EQ(target.GetText(), from.GetText());
        }

        SCOPED_TRACE(to.GetType());
        ZelVariant target(to);
        // Each setter starts from the original value again, so a text is replaced by a number four
        // times. The comparisons check the type as well, since operator== does.
        target.SetFloat(0.5f);
        EXPECT_EQ(target, ZelVariant::FromFloat(0.5f));
        target = to;
        target.SetInt(9);
        EXPECT_EQ(target, ZelVariant::FromInt(9));
        target = to;
        target.SetBool(true);
        EXPECT_EQ(target, ZelVariant::FromBool(true));
        target = to;
        target.SetColor(0x12345678u);
        EXPECT_EQ(target, ZelVariant::FromColor(0x12345678u));
    }
    // The long text was copied and assigned many times; the source itself must still be intact.
    EXPECT_EQ(values[5].GetText(), "a text long enough to live on the heap");
}

// A change of type converts nothing. Bits are kept between plain values, but dropped when a text
// is left behind or when the new type holds a pointer, because leftover bits would otherwise be
// taken for an address.
TEST_F(ZelVariantTest, SetTypeSwapsTextStorageAndNeverMakesPointersFromNumbers)
{
    ZelVariant value("12");
    value.SetType(ZEL_TYPE_INTEGER);
    EXPECT_EQ(value.GetInt(), 0); // the text is gone, no pointer bits remain
    value.SetInt(0x11223344);
    value.SetType(ZEL_TYPE_COLOR); // other value bits are kept
    EXPECT_EQ(value.GetRawBits(), 0x11223344u);
    // The color bits 0x11223344 are still set at this point, so a null object shows that they were
    // cleared.
    value.SetType(ZEL_TYPE_DISPLAY_OBJECT);
    EXPECT_EQ(value.GetObject(), nullptr);
    value.SetType(ZEL_TYPE_FOLDER);
    EXPECT_EQ(value.GetText(), "");
    value.SetType(ZEL_TYPE_FOLDER); // same code: nothing changes
    EXPECT_EQ(value.GetType(), static_cast<uint32_t>(ZEL_TYPE_FOLDER));
}
} // namespace
