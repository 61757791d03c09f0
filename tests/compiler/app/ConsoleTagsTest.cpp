/*
 * Checks which console texts IsFailureText counts as failures, with one table row for each form of
 * text.
 */
#include "services/ConsoleTags.h"

#include <gtest/gtest.h>

namespace
{

TEST(ConsoleTags, OnlyALeadingFailureTagMarksAFailure)
{
    const struct
    {
        // The tag must be exact and closed, so "<errors>" and "<error" do not count, while a
        // "<t+>" ahead of the tag does not hide it.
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
