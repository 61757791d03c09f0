// A program run as a child process: its answer arrives whole however long,
// a program that never ends is stopped at the time limit, one that grows
// without bound at the memory cap, and one that is killed, fails or cannot
// start costs only its answer. Whatever the ending, the child is reaped and
// no descriptor stays open.

#include "import/TimeLimitedChild.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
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

std::vector<std::string> Shell(const std::string& strScript)
{
    return {"/bin/sh", "-c", strScript};
}

struct EndingCase
{
    const char* m_pName;
    std::vector<std::string> m_arguments;
    SChildLimits m_limits;
    SChildAnswer::EOutcome m_eOutcome;
    std::string m_strBytes;
    const char* m_pError;
};
} // namespace

TEST(TimeLimitedChild, EachEndingIsReportedAndLeavesNoProcessNorDescriptor)
{
    using EOutcome = SChildAnswer::EOutcome;
    const std::string strLargeFile =
        (std::filesystem::temp_directory_path() / ("time_limited_child_" + std::to_string(getpid()))).string();
    std::ofstream(strLargeFile, std::ios::binary) << LargeAnswer();
    const SChildLimits kTime{600.0, 0};
    const EndingCase kCases[] = {
        {"large answer", Shell("cat '" + strLargeFile + "' >&3"), kTime, EOutcome::Answered, LargeAnswer(), ""},
        {"empty answer", Shell("exit 0"), kTime, EOutcome::Answered, "", ""},
        {"answer on the answer descriptor only", Shell("echo out; echo err >&2; printf answer >&3"), kTime,
         EOutcome::Answered, "answer", ""},
        {"reads no input", Shell("cat; printf done >&3"), kTime, EOutcome::Answered, "done", ""},
        {"never ends", Shell("exec sleep 1000"), SChildLimits{0.2, 0}, EOutcome::TimedOut, "", ""},
        {"closes its answer and goes on", Shell("exec 3>&-; exec sleep 1000"), SChildLimits{0.2, 0},
         EOutcome::TimedOut, "", ""},
        {"no time at all", Shell("printf late >&3"), SChildLimits{0.0, 0}, EOutcome::TimedOut, "", ""},
        {"grows without bound", Shell("a=xxxxxxxxxxxxxxxx; while :; do a=$a$a; done"),
         SChildLimits{600.0, 64 << 20}, EOutcome::OverMemory, "", ""},
        {"killed", Shell("printf part >&3; kill -9 $$"), kTime, EOutcome::Failed, "",
         "ended on signal 9 (Killed) without an answer"},
        {"fails", Shell("printf part >&3; exit 3"), kTime, EOutcome::Failed, "",
         "ended with exit code 3 without an answer"},
        {"missing program", {"/nonexistent/reader", "file"}, kTime, EOutcome::Failed, "",
         "could not start the reading program \"/nonexistent/reader\" (No such file or directory)"},
    };
    ASSERT_TRUE(NoChildLeft());
    const size_t nDescriptors = OpenDescriptors();
    for (const EndingCase& c : kCases)
    {
        SCOPED_TRACE(c.m_pName);
        const SChildAnswer answer = RunTimeLimitedChild(c.m_arguments, c.m_limits);
        EXPECT_EQ(answer.Outcome, c.m_eOutcome);
        EXPECT_TRUE(answer.Bytes == c.m_strBytes) << answer.Bytes.size() << " bytes";
        if (*c.m_pError == '\0')
            EXPECT_EQ(answer.Error, "");
        else
            EXPECT_NE(answer.Error.find(c.m_pError), std::string::npos) << answer.Error;
        EXPECT_TRUE(NoChildLeft());
        EXPECT_EQ(OpenDescriptors(), nDescriptors);
    }
    std::filesystem::remove(strLargeFile);
}
