#include "../../support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shipped samples are what the sample writer makes now, byte for byte,
// on one thread and on eight: a change to what a model computes or saves
// shows here, and the samples are written again with the tool.
TEST(SampleTrees, RegenerateToTheShippedBytesOnOneAndEightThreads)
{
    const fs::path shipped(VERDAXION_SAMPLES_DIR);
    for (const char* pThreads : {"1", "8"})
    {
        SCOPED_TRACE(std::string("threads ") + pThreads);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const fs::path written = folder.path().toStdString() + "/samples";
        const SProgramRun run =
            RunProgram(MAKE_SAMPLE_TREES_PATH, {written.string(), "--threads", pThreads}, folder.path().toStdString());
        ASSERT_EQ(0, run.m_nExitCode) << run.m_strOut << run.m_strError;
        int nFiles = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(written))
        {
            const fs::path name = entry.path().filename();
            SCOPED_TRACE(name.string());
            ASSERT_TRUE(fs::exists(shipped / name)) << "not shipped";
            EXPECT_TRUE(ReadBytes(entry.path()) == ReadBytes(shipped / name)) << "differs from the shipped file";
            ++nFiles;
        }
        EXPECT_EQ(8, nFiles) << "two models, each with bark, its normal map and a leaf or needle texture";
    }
}
} // namespace
