/*
 * Drives the parent's end of the console pipe within one process: Create makes the FIFO,
 * StartRelay begins copying it to a descriptor, FinishRelay ends the copying and Close removes the
 * FIFO. The fixture points TMPDIR at a scratch folder first, so that pipe paths land there, and
 * its output file shows what was relayed.
 */
#include "ConsolePipe.h"
#include "Formats/ConsolePipeName.h"
#include "child/FloodText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// A pipe made in a scratch temporary folder for a made-up process id, its
// relay writing into a file.
class ConsolePipeTest : public ::testing::Test
{
protected:
    static constexpr pid_t kChildId = 424242;

    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X's in place with the name it chose.
        char acTemplate[] = "/tmp/console_pipe_test_XXXXXX";
        ASSERT_NE(mkdtemp(acTemplate), nullptr);
        m_folder = acTemplate;
        const char* pOld = std::getenv("TMPDIR");
        m_bHadTemp = pOld != nullptr;
        m_strOldTemp = m_bHadTemp ? pOld : "";
        setenv("TMPDIR", m_folder.c_str(), 1);
        m_strOutput = (m_folder / "relayed").string();
        m_nOutput = open(m_strOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(m_nOutput, 0);
    }
    void TearDown() override
    {
        close(m_nOutput);
        if (m_bHadTemp)
            setenv("TMPDIR", m_strOldTemp.c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::error_code error;
        fs::remove_all(m_folder, error);
    }
    // Complete only once FinishRelay has returned. If nothing was relayed, the insertion merely
    // sets text's failbit and the result is the empty string.
    std::string Relayed() const
    {
        std::ifstream file(m_strOutput, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    fs::path m_folder;
    bool m_bHadTemp = false;
    std::string m_strOldTemp;
    std::string m_strOutput;
    int m_nOutput = -1;
};

TEST_F(ConsolePipeTest, WhatTheChildWroteBeforeItEndedIsRelayedAfterItsEnd)
{
    CConsolePipe pipe(m_nOutput);
    ASSERT_TRUE(pipe.Create(kChildId));
    // The whole output lies in the FIFO, the writer gone, before the relay
    // ever reads: the end of the child must not cut it off.
    const std::string strText = FloodText(40000);
    // Opening a FIFO for writing with O_NONBLOCK fails when nobody has it open for reading, so
    // success shows that Create already holds a reading end.
    const int nWriter = open(pipe.GetPath().c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(nWriter, 0);
    // 40000 bytes fit into a Linux pipe's default capacity of 65536, so one write takes them all
    // although nobody reads yet.
    ASSERT_EQ(write(nWriter, strText.data(), strText.size()), static_cast<ssize_t>(strText.size()));
    close(nWriter);
    ASSERT_TRUE(pipe.StartRelay());
    pipe.FinishRelay();
    EXPECT_TRUE(Relayed() == strText) << Relayed().size();
}

TEST_F(ConsolePipeTest, ARelayWithoutAWriterEndsWhenTold)
{
    CConsolePipe pipe(m_nOutput);
    ASSERT_TRUE(pipe.Create(kChildId));
    ASSERT_TRUE(pipe.StartRelay());
    const auto start = std::chrono::steady_clock::now();
    pipe.FinishRelay();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(Relayed(), "");
}

TEST_F(ConsolePipeTest, TheFifoIsTheOwnersAloneWhateverTheUmaskAndGoesAtTheEnd)
{
    // This mask would cut a requested 0600 down to 0400, so the mode checked below cannot come
    // from mkfifo's argument alone. The mask applies to the whole process and is put back before
    // an assertion can leave the test.
    const mode_t previous = umask(0277);
    CConsolePipe pipe(m_nOutput);
    const bool bCreated = pipe.Create(kChildId);
    umask(previous);
    ASSERT_TRUE(bCreated);
    const std::string strPath = ConsolePipeName(kChildId);
    EXPECT_EQ(pipe.GetPath(), strPath);
    struct stat info;
    ASSERT_EQ(lstat(strPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    pipe.Close();
    EXPECT_FALSE(fs::exists(fs::symlink_status(strPath)));
}

TEST_F(ConsolePipeTest, AnOldFifoIsReplacedAndAnyOtherFileKept)
{
    const std::string strPath = ConsolePipeName(kChildId);
    {
        ASSERT_EQ(mkfifo(strPath.c_str(), 0666), 0);
        CConsolePipe pipe(m_nOutput);
        EXPECT_TRUE(pipe.Create(kChildId));
    }
    // The first pipe's scope has ended, which must have freed the path: with a FIFO still there,
    // this would open it instead of creating a regular file.
    std::ofstream(strPath) << "keep";
    CConsolePipe pipe(m_nOutput);
    EXPECT_FALSE(pipe.Create(kChildId));
    std::ifstream file(strPath);
    std::string strContent;
    file >> strContent;
    EXPECT_EQ(strContent, "keep");
}

} // namespace
