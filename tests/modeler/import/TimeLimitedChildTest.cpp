// Work run in a child process: its answer arrives whole however long, work
// that never ends is stopped at the limit, and a child that is killed,
// throws or leaves early costs only its answer. Whatever the ending, the
// child is reaped and no descriptor stays open.

#include "import/TimeLimitedChild.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
size_t OpenDescriptors()
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                             std::filesystem::directory_iterator()));
}

bool NoChildLeft()
{
    return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

// Larger than a pipe holds, so the answer only arrives if it is read while
// the child writes.
std::string LargeAnswer()
{
    std::string strBytes(3 * 1024 * 1024 + 7, '\0');
    for (size_t i = 0; i < strBytes.size(); ++i)
        strBytes[i] = static_cast<char>(i * 131 % 251);
    return strBytes;
}

struct EndingCase
{
    const char* m_pName;
    std::function<std::string()> m_work;
    double m_dSeconds;
    SChildAnswer::EOutcome m_eOutcome;
    std::string m_strBytes;
    const char* m_pError;
};
} // namespace

TEST(TimeLimitedChild, EachEndingIsReportedAndLeavesNoProcessNorDescriptor)
{
    using EOutcome = SChildAnswer::EOutcome;
    const EndingCase kCases[] = {
        {"large answer", [] { return LargeAnswer(); }, 600.0, EOutcome::Answered, LargeAnswer(), ""},
        {"empty answer", [] { return std::string(); }, 600.0, EOutcome::Answered, "", ""},
        {"never ends",
         []() -> std::string {
             for (;;)
                 pause();
         },
         0.2, EOutcome::TimedOut, "", ""},
        {"no time at all", [] { return std::string("late"); }, 0.0, EOutcome::TimedOut, "", ""},
        {"killed",
         []() -> std::string {
             kill(getpid(), SIGKILL);
             for (;;)
                 pause();
         },
         600.0, EOutcome::Failed, "", "ended on signal 9 without an answer"},
        {"throws", []() -> std::string { throw std::runtime_error("broken"); }, 600.0, EOutcome::Failed, "",
         "failed with an exception"},
        {"leaves early", []() -> std::string { _exit(0); }, 600.0, EOutcome::Failed, "", "without a whole answer"},
    };
    ASSERT_TRUE(NoChildLeft());
    const size_t nDescriptors = OpenDescriptors();
    for (const EndingCase& c : kCases)
    {
        SCOPED_TRACE(c.m_pName);
        const SChildAnswer answer = RunInTimeLimitedChild(c.m_work, c.m_dSeconds);
        EXPECT_EQ(answer.Outcome, c.m_eOutcome);
        EXPECT_TRUE(answer.Bytes == c.m_strBytes) << answer.Bytes.size() << " bytes";
        if (*c.m_pError == '\0')
            EXPECT_EQ(answer.Error, "");
        else
            EXPECT_NE(answer.Error.find(c.m_pError), std::string::npos) << answer.Error;
        EXPECT_TRUE(NoChildLeft());
        EXPECT_EQ(OpenDescriptors(), nDescriptors);
    }
}
