/*
 * Runs the real launcher as a separate process and checks its exit code, both output streams and
 * the pipes it leaves behind. The first argument picks what the test child does, and the child's
 * output travels through the console pipe and the launcher before it arrives in the run's result.
 * Expected output therefore starts with the launcher's own "Calling" line, followed by the relayed
 * text.
 */
#include "ProgramRun.h"
#include "child/FloodText.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The built launcher copied into a scratch folder under a name with a
// blank, with the test child beside it as the ".exe" of that name, and a
// temporary folder of its own for the console pipe.
class LauncherProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char acTemplate[] = "/tmp/launcher_test_XXXXXX";
        ASSERT_NE(mkdtemp(acTemplate), nullptr);
        m_folder = acTemplate;
        m_tempFolder = m_folder / "temp";
        fs::create_directory(m_tempFolder);
        m_launcher = m_folder / "Tool Name.com";
        m_child = m_folder / "Tool Name.exe";
        fs::copy_file(LAUNCHER_PATH, m_launcher);
        // A link is enough for the child, and the test that removes m_child deletes this link, not
        // the built program.
        fs::create_symlink(LAUNCHER_TEST_CHILD_PATH, m_child);
    }
    void TearDown() override
    {
        std::error_code error;
        fs::remove_all(m_folder, error);
    }

    // TMPDIR is handed to the run as an extra variable, so the test's own environment stays as it
    // is.
    SProgramRun Launch(const std::vector<std::string>& vArguments, const fs::path& tempFolder)
    {
        return RunProgram(m_launcher.string(), vArguments, m_folder.string(), {"TMPDIR=" + tempFolder.string()});
    }
    SProgramRun Launch(const std::vector<std::string>& vArguments) { return Launch(vArguments, m_tempFolder); }

    // The child's path is quoted because its name has a blank. strArguments brings its own leading
    // blank, as in " exit 3", and must already be quoted where needed.
    std::string CallingLine(const std::string& strArguments) const
    {
        return "Calling \"" + m_child.string() + "\"" + strArguments + "\n";
    }

    // Console pipes left in the temporary folder.
    std::vector<std::string> PipesLeft() const
    {
        // Collects whatever lies in the folder, not just FIFOs, so a stray file of another kind
        // fails the tests too.
        std::vector<std::string> vNames;
        for (const auto& entry : fs::directory_iterator(m_tempFolder))
            vNames.push_back(entry.path().filename().string());
        return vNames;
    }

    fs::path m_folder;
    fs::path m_tempFolder;
    fs::path m_launcher;
    fs::path m_child;
};

// A child ended by a signal is reported as 128 plus the signal number, so SIGKILL gives 137. The
// child's own failure codes, 96 to 99, appear in no row, so a child that could not join the pipe
// or write to it fails the comparison.
TEST_F(LauncherProgramTest, RelaysTheChildsOutputAndEndsWithItsExitCode)
{
    const struct
    {
        std::vector<std::string> vArguments;
        const char* pCallingTail; // as the "Calling" line shows the arguments
        const char* pRelayed;
        int nExitCode;
    } aCases[] = {
        {{"exit", "0"}, " exit 0", "bye\n", 0},
        {{"exit", "3"}, " exit 3", "bye\n", 3},
        {{"args", "a b", "-compile", ""}, " args \"a b\" -compile \"\"", "[a b]\n[-compile]\n[]\n", 0},
        {{"kill"}, " kill", "dying\n", 128 + 9},
        // Never opens the pipe: the launcher neither waits for it nor
        // shows anything of the child.
        {{"silent"}, " silent", "", 5},
        {{"stat"}, " stat", "mode 600 own 1\n", 0},
    };
    for (const auto& testCase : aCases)
    {
        const SProgramRun run = Launch(testCase.vArguments);
        EXPECT_EQ(run.m_nExitCode, testCase.nExitCode) << testCase.pCallingTail;
        EXPECT_EQ(run.m_strOut, CallingLine(testCase.pCallingTail) + testCase.pRelayed);
        EXPECT_EQ(run.m_strError, "") << testCase.pCallingTail;
        EXPECT_TRUE(PipesLeft().empty()) << testCase.pCallingTail;
    }
}

TEST_F(LauncherProgramTest, ManyReadsArriveWholeAndInOrderUpToTheChildsLastWrite)
{
    // 1023 and 1025 lie on either side of 1024. 300000 exceeds the 65536 bytes a Linux pipe holds
    // by default, so the child can finish writing only while the launcher is reading.
    for (size_t nBytes : {size_t(1023), size_t(1025), size_t(300000)})
    {
        const SProgramRun run = Launch({"flood", std::to_string(nBytes)});
        EXPECT_EQ(run.m_nExitCode, 0);
        const std::string strExpected = CallingLine(" flood " + std::to_string(nBytes)) + FloodText(nBytes) + "END\n";
        // Sizes are compared first, and the texts as a plain truth value, so a failure does not
        // print 300000 characters.
        ASSERT_EQ(run.m_strOut.size(), strExpected.size()) << nBytes;
        EXPECT_TRUE(run.m_strOut == strExpected) << nBytes;
    }
}

TEST_F(LauncherProgramTest, WithoutTheProgramBesideItNothingIsStartedAndNoPipeMade)
{
    fs::remove(m_child);
    const SProgramRun run = Launch({"-compile", "a.vqs"});
    EXPECT_EQ(run.m_nExitCode, 1);
    // The call is announced even though the start then fails.
    EXPECT_EQ(run.m_strOut, CallingLine(" -compile a.vqs"));
    EXPECT_EQ(run.m_strError, "ERROR: Could not create process.\n");
    EXPECT_TRUE(PipesLeft().empty());
}

TEST_F(LauncherProgramTest, WhenThePipeCannotBeMadeTheChildNeverRuns)
{
    const fs::path marker = m_folder / "marker";
    // The child handles "touch" before it tries to join the pipe, so a missing pipe could not keep
    // it from making the marker. An absent marker therefore means that the child was not run.
    const SProgramRun run = Launch({"touch", marker.string()}, m_folder / "no such folder");
    EXPECT_EQ(run.m_nExitCode, 1);
    EXPECT_EQ(run.m_strError, "ERROR: Could not create named pipes.\n");
    EXPECT_FALSE(fs::exists(marker));
}

} // namespace
