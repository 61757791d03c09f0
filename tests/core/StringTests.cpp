// Fixed-capacity and growable strings.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/FixedString.h"
#include "Core/String.h"
#include "CoreTestUtil.h"

using namespace Verdaxion;
using CoreTest::CAssertRecorder;
using CoreTest::CHeapDelta;

// A 256-byte buffer holds at most 254 characters, the limit that the tests below rely on.
typedef CBasicFixedString<256> CFixed256;

// Format() cuts quietly, whereas assigning or appending too much text raises an assertion. 150 'x'
// and 150 'y' make 300 characters, of which 254 remain: all the 'x' and 104 of the 'y'.
TEST(CBasicFixedStringTest, FormattingCutsAtTwoBelowTheBufferSize)
{
    const std::string strLong(300, 'x');
    CFixed256 strText;
    strText.Format("%s%s", strLong.substr(0, 150).c_str(), std::string(150, 'y').c_str());
    EXPECT_EQ(strText.length(), 254u);
    EXPECT_EQ(std::string(strText.c_str()), std::string(150, 'x') + std::string(104, 'y'));

    CBasicFixedString<1024> strWide;
    strWide.Format("%s", std::string(2000, 'z').c_str());
    EXPECT_EQ(strWide.length(), 1022u);
    EXPECT_EQ(std::string(strWide.c_str()).size(), 1022u);

    // Shorter text after a cut one must replace both content and length, with nothing left of the
    // earlier characters.
    strText.Format("%d-%s", 42, "b");
    EXPECT_STREQ(strText.c_str(), "42-b");
    EXPECT_EQ(strText.length(), 4u);
}

TEST(CBasicFixedStringTest, ConstructionAssignmentAndAppend)
{
    CFixed256 strEmpty;
    EXPECT_EQ(strEmpty.length(), 0u);
    EXPECT_STREQ(strEmpty.c_str(), "");
    CFixed256 strNull(nullptr);
    EXPECT_TRUE(strNull.empty());

    CFixed256 strText("abc");
    // Appending empty text, a null pointer or an empty string object changes neither the text nor
    // its length.
    strText += "";
    strText += static_cast<const char*>(nullptr);
    EXPECT_STREQ(strText.c_str(), "abc");
    strText += "de";
    strText += CFixed256("fg");
    strText += CFixed256();
    EXPECT_STREQ(strText.c_str(), "abcdefg");
    EXPECT_EQ(strText.length(), 7u);

    EXPECT_STREQ((CFixed256("ab") + CFixed256("cd")).c_str(), "abcd");

    // Exactly the capacity is allowed.
    CAssertRecorder cRecorder;
    // The limit is reached once by assignment and once by appending, 250 + 4 = 254. An off-by-one
    // in either check would leave a message in the recorder.
    const std::string strFull(254, 'q');
    CFixed256 strAtLimit(strFull.c_str());
    EXPECT_EQ(strAtLimit.length(), 254u);
    CFixed256 strFilled(std::string(250, 'q').c_str());
    strFilled += "qqqq";
    EXPECT_EQ(strFilled.length(), 254u);
    EXPECT_TRUE(CAssertRecorder::Messages().empty());
}

// The recorder takes the place of the handler that stops the program, so the code after the
// assertion runs and the cut can be examined.
TEST(CBasicFixedStringTest, OverflowIsReportedAndCut)
{
    const std::string strLong(255, 'o');
    const std::string strHalf(200, 'h');

    struct SCase
    {
        const char*                 pName;
        void                        (*pOperation)(CFixed256&, const std::string&, const std::string&);
        const char*                 pAssertion;
    };
    // Assigning uses 255 characters, the first length to fail: 255 < 256 - 1 is false, while 254
    // passes. The appends put 200 onto 200, where the first assignment is within the limit, so one
    // message is expected from each case.
    const SCase asCases[] = {
        { "assign", [](CFixed256& s, const std::string& l, const std::string&) { s = l.c_str(); },
          "uiSize < uiDataSize - 1" },
        { "append text", [](CFixed256& s, const std::string&, const std::string& h) { s = h.c_str(); s += h.c_str(); },
          "m_uiSize + uiSize < uiDataSize - 1" },
        { "append fixed", [](CFixed256& s, const std::string&, const std::string& h) { s = h.c_str(); s += CFixed256(h.c_str()); },
          "m_uiSize + strRight.m_uiSize < uiDataSize - 1" },
    };
    for (const SCase& sCase : asCases)
    {
        CAssertRecorder cRecorder;
        CFixed256 strText;
        sCase.pOperation(strText, strLong, strHalf);
        ASSERT_EQ(CAssertRecorder::Messages().size(), 1u) << sCase.pName;
        EXPECT_EQ(CAssertRecorder::Messages()[0], sCase.pAssertion) << sCase.pName;
        EXPECT_EQ(strText.length(), 254u) << sCase.pName;
        EXPECT_EQ(std::string(strText.c_str()).size(), 254u) << sCase.pName;
    }
}

// No recorder is installed here, so the assertion ends the process. EXPECT_DEATH runs the
// statement in a child process and matches its error output, and googletest runs suites whose
// names end in DeathTest first.
TEST(CBasicFixedStringDeathTest, OverflowStopsWithTheDefaultHandler)
{
    CFixed256 strText;
    EXPECT_DEATH(strText = std::string(300, 'x').c_str(), "uiSize < uiDataSize - 1");
}

// As an unsigned value, "\x80" would be 128 and sort after 'a' (97). Sorted containers depend on
// this order, so a change to unsigned comparison would rearrange them.
TEST(CBasicFixedStringTest, OrderComparesSignedCharacters)
{
    struct SCase { const char* pLeft; const char* pRight; bool bLess; };
    const SCase asCases[] = {
        { "abc", "abd", true },
        { "abd", "abc", false },
        { "ab", "abc", true },          // a prefix sorts first
        { "abc", "ab", false },
        { "abc", "abc", false },        // equal is not less
        { "", "a", true },
        { "\x80", "a", true },          // -128 < 97 as signed characters
        { "a", "\x80", false },
        { "Z", "a", true },
    };
    for (const SCase& sCase : asCases)
    {
        EXPECT_EQ(CFixed256(sCase.pLeft) < CFixed256(sCase.pRight), sCase.bLess)
            << "'" << sCase.pLeft << "' < '" << sCase.pRight << "'";
        EXPECT_EQ(CFixed256(sCase.pLeft) == CFixed256(sCase.pRight), std::string(sCase.pLeft) == sCase.pRight);
    }
}

// Without a separator both functions return the whole text. Only the last match counts: "tree.a.b"
// becomes "tree.a", and ".hidden" becomes empty because its last dot is the first character.
TEST(CBasicFixedStringTest, PartsAroundSeparators)
{
    struct SCase { const char* pText; const char* pAfterSeparator; const char* pBeforeDot; };
    const SCase asCases[] = {
        { "dir/sub\\tree.vrt", "tree.vrt", "dir/sub\\tree" },
        { "tree.a.b", "tree.a.b", "tree.a" },
        { "noseparator", "noseparator", "noseparator" },
        { "ends/", "", "ends/" },
        { "", "", "" },
        { ".hidden", ".hidden", "" },
    };
    for (const SCase& sCase : asCases)
    {
        const CFixed256 strText(sCase.pText);
        EXPECT_STREQ(strText.AfterLastOf("/\\").c_str(), sCase.pAfterSeparator) << sCase.pText;
        EXPECT_STREQ(strText.BeforeLast('.').c_str(), sCase.pBeforeDot) << sCase.pText;
    }
}

TEST(CBasicStringTest, TextLengthAndEquality)
{
    // The inner scope destroys the strings before the final check, so the balance must be back to
    // 0.
    CHeapDelta cDelta;
    {
        CBasicString strNull(nullptr);
        EXPECT_STREQ(strNull.c_str(), "");
        EXPECT_EQ(strNull.length(), 0u);

        CBasicString strText("hello");
        EXPECT_EQ(strText.length(), 5u);
        EXPECT_STREQ(strText.c_str(), "hello");
        // Characters and their terminator in one accounted block.
        EXPECT_EQ(cDelta.InUse(), 6 + 8);

        CBasicString strCopy(strText);
        EXPECT_TRUE(strCopy == strText);
        strCopy = "hellO";
        EXPECT_TRUE(strCopy != strText);
        // The source points into the string's own buffer, so the new text must be copied before
        // the old block is released or overwritten.
        strCopy = strCopy.c_str() + 1;
        EXPECT_STREQ(strCopy.c_str(), "ellO");
        strCopy = "";
        EXPECT_TRUE(strCopy == strNull);
    }
    EXPECT_EQ(cDelta.InUse(), 0);
}

// A length of SIZE_MAX leaves no room for the terminator (length + 1 wraps to
// 0): it must fail like a failed allocation, leaving the string empty, instead
// of copying SIZE_MAX bytes into a zero-sized block.
TEST(CBasicStringTest, AssignOfALengthWithoutRoomForTheTerminatorEmptiesTheString)
{
    CHeapDelta cDelta;
    {
        CBasicString strText("hello");
        strText.Assign("world", SIZE_MAX);
        EXPECT_EQ(strText.length(), 0u);
        EXPECT_STREQ(strText.c_str(), "");
        // The string must be usable again after the failure. The count decides how much is copied:
        // 3 of the 5 characters, with the terminator added after them.
        strText.Assign("world", 3);
        EXPECT_STREQ(strText.c_str(), "wor");
    }
    EXPECT_EQ(cDelta.InUse(), 0);
}

// The growable string has a formatting limit too, 2046 characters, although its storage is
// allocated to fit.
TEST(CBasicStringTest, FormatCutsAt2046Characters)
{
    CBasicString strText;
    strText.Format("%s", std::string(3000, 'w').c_str());
    EXPECT_EQ(strText.length(), 2046u);
    strText.Format("float%d", 3);
    EXPECT_STREQ(strText.c_str(), "float3");
}

// The last separator is kept, so a file name can be appended directly to the result. Either kind
// of slash counts, whichever comes last, and text without one gives an empty string, not the whole
// text.
TEST(CBasicStringTest, LeadingPartUpToTheLastSeparator)
{
    struct SCase { const char* pText; const char* pExpected; };
    const SCase asCases[] = {
        { "C:\\trees/raw\\oak.srt", "C:\\trees/raw\\" },
        { "/a/b/c", "/a/b/" },
        { "plain", "" },
        { "", "" },
    };
    for (const SCase& sCase : asCases)
        EXPECT_STREQ(CBasicString(sCase.pText).UpToLastOf("/\\").c_str(), sCase.pExpected) << sCase.pText;
}
