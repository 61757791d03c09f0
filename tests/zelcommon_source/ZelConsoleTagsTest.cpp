/*
 * Checks how console text is classified by the angle-bracket tags at its very start.
 * IsFailureText, HasLeadingTag and SkipLeadingTags all look through a run of leading tags, so a
 * tag behind <t+> still counts, while one inside the text does not.
 */
#include "ZelConsoleTags.h"

#include <gtest/gtest.h>

namespace
{

TEST(ConsoleTags, OnlyALeadingFailureTagMarksAFailure)
{
    // A tag must match whole: <errors> and the unclosed <error are not failures. Null is accepted
    // as input and is no failure, which is why the message below replaces it before streaming.
    const struct
    {
        const char* pText;
        bool bFailure;
    } aCases[] = {
        {"<error>Could not load the file [a.vqs]\n", true},
        {"<alert> The exporter application has encountered an error and exited.\n", true},
        {"<fatal>no display\n", true},
        {"<t+><error>nested\n", true},
        {"<warning>careful\n", false},
        {"<t+>indented\n", false},
        {"[Error]: from the exporter\n", false},
        {"text with <error> inside\n", false},
        {"<errors>\n", false},
        {"<error", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& testCase : aCases)
        EXPECT_EQ(IsFailureText(testCase.pText), testCase.bFailure) << (testCase.pText ? testCase.pText : "(null)");
}

} // namespace

namespace
{

// The batch Modeler prints failures without their tags and ends on a fatal one.
TEST(ConsoleTags, LeadingTagsAreFoundAndSkippedWhole)
{
    // Skipping stops at the first tag without a closing bracket: "<error><unclosed" loses its
    // first tag and keeps "<unclosed". Text without a leading tag comes back unchanged.
    const struct
    {
        const char* pText;
        bool bFatal;
        const char* pSkipped;
    } aCases[] = {
        {"<fatal>out of memory\n", true, "out of memory\n"},
        {"<t+><fatal>nested\n", true, "nested\n"},
        {"<error>no fatal\n", false, "no fatal\n"},
        {"text with <fatal> inside\n", false, "text with <fatal> inside\n"},
        {"<fatal", false, "<fatal"},
        {"<error><unclosed", false, "<unclosed"},
        {"", false, ""},
    };
    for (const auto& testCase : aCases)
    {
        EXPECT_EQ(HasLeadingTag(testCase.pText, "<fatal>"), testCase.bFatal) << testCase.pText;
        EXPECT_STREQ(SkipLeadingTags(testCase.pText), testCase.pSkipped) << testCase.pText;
    }
    EXPECT_EQ(SkipLeadingTags(nullptr), nullptr);
}

} // namespace
