/*
 * Checks that a file result carries its success state and its message together, and that Report
 * prints the message and returns that state. A message is split before a line that begins with a
 * tag, so one text can become several console entries.
 */
#include "ZelFileResult.h"
#include "RecordingSysApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(ZelFileResult, ReportPrintsEachTaggedLineAsItsOwnTextAndAnswersSuccess)
{
    struct Case
    {
        const char* pName;
        ZelFileResult result;
        bool bSuccess;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"silent success", ZelFileResult::Success(), true, {}},
        {"success with a warning", ZelFileResult::Success("<warning>kept\n"), true, {"<warning>kept\n"}},
        {"silent failure", ZelFileResult::Failure(std::string()), false, {}},
        {"two tags",
         ZelFileResult::Failed("<error>locked\n<alert>File [%s] is invalid.\n", "a.vpm"),
         false,
         {"<error>locked\n", "<alert>File [a.vpm] is invalid.\n"}},
        // Lines without a tag of their own stay with the text they continue.
        {"one tag over several lines",
         ZelFileResult::Failure("<alert> first\nsecond\n\nthird"),
         false,
         {"<alert> first\nsecond\n\nthird"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pName);
        // A new recorder for each case, so ConsoleLines holds only what this result printed.
        RecordingSysApp app;
        EXPECT_EQ(c.bSuccess, c.result.IsSuccess());
        EXPECT_EQ(c.bSuccess, static_cast<bool>(c.result));
        // Report returns the result's own state, not whether anything was printed: a silent
        // failure is still false.
        EXPECT_EQ(c.bSuccess, c.result.Report(&app));
        EXPECT_EQ(c.lines, app.ConsoleLines());
    }
    // Without an application the message goes nowhere.
    EXPECT_FALSE(ZelFileResult::Failure("<error>x\n").Report(nullptr));
}
} // namespace
