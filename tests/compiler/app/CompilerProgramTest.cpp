#include "MainWindowFixture.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The built Compiler, run straight and through its console launcher, on
// Qt's offscreen platform, with a temporary folder of its own where a
// console pipe would be made.
class CompilerProgramTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_tempFolder = Folder() + "temp";
        fs::create_directory(m_tempFolder);
    }

    SProgramRun Run(const char* pProgram, const std::vector<std::string>& vArguments,
                    std::vector<std::string> vSet = {"QT_QPA_PLATFORM=offscreen"},
                    const std::vector<std::string>& vUnset = {})
    {
        vSet.push_back("TMPDIR=" + m_tempFolder);
        // The run's settings store stays in the scratch folder.
        vSet.push_back("XDG_CONFIG_HOME=" + Folder() + "config");
        vSet.push_back("XDG_RUNTIME_DIR=" + Folder());
        return RunProgram(pProgram, vArguments, m_folder.path().toStdString(), vSet, vUnset);
    }

    // Files the programs left in the temporary folder (console pipes).
    std::vector<std::string> TempFilesLeft() const
    {
        std::vector<std::string> vNames;
        for (const auto& entry : fs::directory_iterator(m_tempFolder))
            vNames.push_back(entry.path().filename().string());
        return vNames;
    }

    std::string m_tempFolder;
};

TEST_F(CompilerProgramTest, BatchRunsEndWithOneOnlyWhenSomethingFailed)
{
    const std::string strSettings = FilePath("good settings.vqs");
    ASSERT_TRUE(Document().SaveFile(strSettings));
    const std::string strMissing = FilePath("missing.vqs");
    const struct
    {
        std::vector<std::string> vArguments;
        const char* pOut; // null: whatever is printed
        int nExitCode;
    } aCases[] = {
        // No output folder, and no exporter "x": refused (the runs that end
        // with 0 are in CompileAndExportProgramTest).
        {{"-compile", strSettings}, nullptr, 1},
        {{"-export", "x", strSettings, "-skiptextures"}, nullptr, 1},
        {{"-compile", strMissing}, nullptr, 1},
        {{"-compile"}, nullptr, 1},
    };
    for (const auto& testCase : aCases)
    {
        const SProgramRun run = Run(COMPILER_PATH, testCase.vArguments);
        EXPECT_EQ(run.m_nExitCode, testCase.nExitCode) << testCase.vArguments.back() << "\n" << run.m_strError;
        if (testCase.pOut != nullptr)
            EXPECT_EQ(run.m_strOut, testCase.pOut) << testCase.vArguments.back();
        else
            EXPECT_EQ(run.m_strOut.rfind("<error>", 0), 0u) << run.m_strOut;
    }
    // Started without the launcher: no pipe is looked for in vain or made.
    EXPECT_TRUE(TempFilesLeft().empty());
}

TEST_F(CompilerProgramTest, StartedStraightItPrintsToItsOwnOutput)
{
    const std::string strMissing = FilePath("missing.vqs");
    const SProgramRun run = Run(COMPILER_PATH, {"-compile", strMissing});
    EXPECT_EQ(run.m_strOut, "<error>Could not load the file [" + strMissing + "]\n");
    EXPECT_EQ(run.m_nExitCode, 1);
    EXPECT_TRUE(TempFilesLeft().empty());
}

TEST_F(CompilerProgramTest, ThroughTheLauncherItsOutputComesThroughThePipe)
{
    // The launcher gives the Compiler no standard output of its own, so
    // what arrives came through the console pipe.
    const std::string strMissing = FilePath("missing file.vqs");
    const SProgramRun run = Run(LAUNCHER_PATH, {"-compile", strMissing});
    const std::string strCompiler = fs::path(LAUNCHER_PATH).replace_extension(".exe").string();
    EXPECT_EQ(run.m_strOut, "Calling \"" + strCompiler + "\" -compile \"" + strMissing + "\"\n" +
                                "<error>Could not load the file [" + strMissing + "]\n");
    EXPECT_EQ(run.m_nExitCode, 1);
    EXPECT_TRUE(TempFilesLeft().empty());
}

TEST_F(CompilerProgramTest, WithoutADisplayItSaysSoAndEndsWithOne)
{
    const SProgramRun run = Run(COMPILER_PATH, {"-compile", FilePath("a.vqs")}, {},
                                {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    EXPECT_EQ(run.m_nExitCode, 1);
    EXPECT_EQ(run.m_strOut.rfind("<fatal>The Compiler needs a display", 0), 0u) << run.m_strOut;
}

TEST_F(CompilerProgramTest, AWindowSystemThatCannotStartEndsTheRunWithOne)
{
    // A display that is named but not there: Qt gives up while starting.
    const SProgramRun run = Run(COMPILER_PATH, {"-compile", FilePath("a.vqs")},
                                {"DISPLAY=:4242", "QT_QPA_PLATFORM=xcb"}, {"WAYLAND_DISPLAY"});
    EXPECT_EQ(run.m_nExitCode, 1);
    EXPECT_EQ(run.m_strOut.rfind("<fatal>The Compiler could not start its window system", 0), 0u) << run.m_strOut;
}

} // namespace
