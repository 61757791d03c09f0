/*
 * Checks how OpenConsolePipeForWriting opens an existing FIFO, how long it waits for a reader and
 * what it refuses. The fixture supplies a temporary folder and, on request, a FIFO whose read end
 * stays open until TearDown.
 */
#include "app/ConsolePipeClient.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

class ConsolePipeClientTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    void TearDown() override
    {
        if (m_nReader >= 0)
            close(m_nReader);
    }
    std::string Path(const char* pName) const { return m_folder.filePath(pName).toStdString(); }
    // A FIFO with its read end open, as the launcher leaves it.
    std::string FifoWithReader()
    {
        const std::string strPath = Path("123cout");
        EXPECT_EQ(mkfifo(strPath.c_str(), 0600), 0);
        // Without O_NONBLOCK, opening the read end would block until a writer came, and the only
        // writer is opened later by this same thread.
        m_nReader = open(strPath.c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE(m_nReader, 0);
        return strPath;
    }

    QTemporaryDir m_folder;
    int m_nReader = -1;
};

TEST_F(ConsolePipeClientTest, OpensTheFifoForBlockingWrites)
{
    const std::string strPath = FifoWithReader();
    // The reader is already there, so a wait of 0 is enough.
    const int nFd = OpenConsolePipeForWriting(strPath, 0);
    ASSERT_GE(nFd, 0);
    EXPECT_EQ(fcntl(nFd, F_GETFL) & O_NONBLOCK, 0);
    ASSERT_EQ(write(nFd, "abc", 3), 3);
    // The zeroed buffer ends the three bytes read with a null for the string comparison.
    char acRead[8] = {};
    EXPECT_EQ(read(m_nReader, acRead, sizeof(acRead)), 3);
    EXPECT_STREQ(acRead, "abc");
    close(nFd);
}

TEST_F(ConsolePipeClientTest, WaitsBrieflyForAReaderThenGivesUp)
{
    const std::string strPath = Path("123cout");
    ASSERT_EQ(mkfifo(strPath.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(OpenConsolePipeForWriting(strPath, 60), -1);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(60));
    // The upper limit is wide so that a slow machine does not fail the test.
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

TEST_F(ConsolePipeClientTest, RefusesWhatIsNotAFifoAndCreatesNothing)
{
    const std::string strFifo = FifoWithReader();
    const std::string strLink = Path("link");
    ASSERT_EQ(symlink(strFifo.c_str(), strLink.c_str()), 0);
    const std::string strFile = Path("file");
    std::ofstream(strFile) << "keep";
    const std::string strFolder = Path("folder");
    ASSERT_EQ(mkdir(strFolder.c_str(), 0700), 0);
    const std::string strMissing = Path("missing");

    // The link leads to a FIFO that has a reader, so following it would succeed; the link itself
    // has to be refused.
    for (const std::string& strPath : {strLink, strFile, strFolder, strMissing})
        EXPECT_EQ(OpenConsolePipeForWriting(strPath, 0), -1) << strPath;

    struct stat info;
    EXPECT_NE(lstat(strMissing.c_str(), &info), 0);
    std::ifstream file(strFile);
    std::string strContent;
    file >> strContent;
    // Opening the file with truncation would have emptied it even if the call then returned -1.
    EXPECT_EQ(strContent, "keep");
}

} // namespace
