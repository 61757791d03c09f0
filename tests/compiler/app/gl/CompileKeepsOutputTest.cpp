// A compile run replaces an atlas's output only as a whole: a run that
// fails, or is killed, leaves every file of the previous run as it was, and
// a file the run did not write (a raw tree file kept from an earlier
// -exportraw) is never overwritten or deleted.
#include "../../../support/ProgramRun.h"
#include "CompileTestModels.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

using FolderSnapshot = std::map<std::string, std::string>;

// Returns the bytes unchanged, since binary mode prevents any translation. A file that cannot be
// opened gives an empty string and no error.
std::string ReadAll(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every file below the folder with its bytes, by relative path.
FolderSnapshot Snapshot(const std::string& strFolder)
{
    FolderSnapshot snapshot;
    std::error_code ec;
    // With the error code passed in, a folder that does not exist gives an empty snapshot instead
    // of an exception.
    for (const auto& entry : fs::recursive_directory_iterator(strFolder, ec))
    {
        if (entry.is_regular_file())
            snapshot[fs::relative(entry.path(), strFolder).string()] = ReadAll(entry.path().string());
    }
    return snapshot;
}

// Lists only the direct entries, folders included, in no particular order. The tests compare the
// result with a single expected name, so the order does not matter there.
std::vector<std::string> Names(const std::string& strFolder)
{
    std::vector<std::string> vNames;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(strFolder, ec))
        vNames.push_back(entry.path().filename().string());
    return vNames;
}

// Two trees in one atlas "Pair", two billboard views each, into "<run>/out".
class CompileKeepsOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_strRun = m_folder.path().toStdString();
        m_strOut = m_strRun + "/out";
        m_strAtlas = m_strOut + "/Pair/";
        m_strGood = m_strRun + "/models/good.vpm";
        m_strOther = m_strRun + "/models/other.vpm";
        m_strBark = m_strRun + "/models/bark.tga";
        m_strCopied = m_strRun + "/models/copied.tga";
        // The folders are made before anything is written, because an output file stream does not
        // create missing directories.
        fs::create_directories(m_strRun + "/models");
        fs::create_directories(m_strRun + "/temp");
        fs::create_directories(m_strRun + "/scratch");
        WriteModels();
        m_strSettings = WriteSettings();
    }

    // Writes both models and both textures anew, which also undoes whatever an earlier case
    // removed or damaged. The optional function changes the skin of the good model only; without
    // it both models are valid.
    void WriteModels(const std::function<void(TestSkin&)>& fnChangeGood = nullptr)
    {
        WriteTestTga(m_strBark, 16, 32, true);
        WriteTestTga(m_strCopied, 8, 8, false);
        ASSERT_TRUE(WriteTestCompileModel(m_strGood, {{1, m_strBark, true, false}, {2, m_strCopied, false, true}},
                                          true, fnChangeGood));
        ASSERT_TRUE(WriteTestCompileModel(m_strOther, {{1, m_strBark, true, false}}, true));
    }

    // Builds the settings text by hand. The star in front of the paths marks them as verbatim, so
    // they are not resolved against the settings file's folder. Each tree takes its name from its
    // model file, "good" or "other". The counts in the text are literals and do not follow the
    // loop.
    std::string WriteSettings() const
    {
        std::string strTrees;
        for (const std::string& strModel : {m_strGood, m_strOther})
            strTrees += "<Tree Name=\"" + fs::path(strModel).stem().string() +
                        "\"><Property Name=\"Tree:Filename\" Value=\"*" + strModel +
                        "\"/><Property Name=\"Billboards:Number\" Value=\"2\"/></Tree>";
        const std::string strText =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><VerdaxionCompiler VersionMajor=\"6\" VersionMinor=\"3\">"
            "<General><Property Name=\"General:Output directory\" Value=\"*" + m_strOut + "/\"/></General>"
            "<Textures><Property Name=\"Default:File type\" Value=\"9\"/></Textures>"
            "<Compile><Property Name=\"Platforms:DirectX 9\" Value=\"false\"/>"
            "<Property Name=\"Shader Types:3D\" Value=\"false\"/><Property Name=\"Shader Types:Billboard\" "
            "Value=\"false\"/></Compile>"
            "<Atlases Count=\"1\"><Atlas Name=\"Pair\"><Property Name=\"Layout:Billboards:Atlas size\" Value=\"4\"/>"
            "<Trees Count=\"2\">" + strTrees + "</Trees></Atlas></Atlases></VerdaxionCompiler>";
        const std::string strPath = m_strRun + "/pair.vqs";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned.
        std::ofstream(strPath) << strText;
        return strPath;
    }

    // Runs the program with its temporary, configuration and run-time directories all set inside
    // the test's folder, which keeps the user's own settings out of the run. The second parameter
    // lets a test start a copy from another place.
    SProgramRun Compile(const std::string& strSwitch, const std::string& strProgram = LAUNCHER_PATH) const
    {
        return RunProgram(strProgram, {strSwitch, m_strSettings}, m_strRun + "/scratch",
                          {"TMPDIR=" + m_strRun + "/temp", "XDG_CONFIG_HOME=" + m_strRun,
                           "XDG_RUNTIME_DIR=" + m_strRun});
    }

    // A good compile: both run-time files and the atlas pages.
    FolderSnapshot CompileGood()
    {
        // EXPECT is used here because the ASSERT macros need a function that returns void.
        const SProgramRun run = Compile("-compile");
        EXPECT_EQ(run.m_nExitCode, 0) << run.m_strOut << run.m_strError;
        const FolderSnapshot snapshot = Snapshot(m_strAtlas);
        for (const char* pFile : {"good.vrt", "other.vrt", "Pair.tga", "Pair_Billboards.tga", "copied.tga"})
            EXPECT_EQ(snapshot.count(pFile), 1u) << pFile << "\n" << run.m_strOut;
        return snapshot;
    }

    QTemporaryDir m_folder;
    std::string m_strRun, m_strOut, m_strAtlas, m_strGood, m_strOther, m_strBark, m_strCopied, m_strSettings;
};

TEST_F(CompileKeepsOutputTest, AFailedCompileLeavesThePreviousOutputAsItWas)
{
    const FolderSnapshot before = CompileGood();
    // Two empty snapshots would compare equal and prove nothing, so there has to be output to
    // lose.
    ASSERT_FALSE(before.empty());

    // Makes a function for WriteModels that replaces one stored position value. The number is
    // captured by copy, because the parameter is gone by the time the function runs.
    const auto setPosition = [](float fValue) {
        return [fValue](TestSkin& skin) { skin.m_vPositions[4] = fValue; };
    };
    // Each case damages one input and names the message expected for it. Some messages are given
    // only up to the part that matters, since they are searched for within the output.
    const struct
    {
        const char* m_pName;
        std::function<void()> m_fnBreak;
        std::string m_strMessage;
    } aCases[] = {
        {"an infinite position", [&] { WriteModels(setPosition(INFINITY)); },
         "<error>The file [" + m_strGood +
             "] holds the number [inf] in the element [BranchSkin/Positions]: not a finite number; the tree is not "
             "compiled.\n"},
        {"a NaN position", [&] { WriteModels(setPosition(NAN)); },
         "<error>The file [" + m_strGood + "] holds the number [nan] in the element [BranchSkin/Positions]"},
        {"a position of 3e38", [&] { WriteModels(setPosition(3.0e38f)); },
         "<error>The file [" + m_strGood +
             "] holds the number [3e+38] in the element [BranchSkin/Positions]: a coordinate beyond the largest a "
             "model may hold"},
        {"a missing texture", [&] { fs::remove(m_strCopied); },
         "<error>The texture [" + m_strCopied + "] used in the tree [good] failed to load: " + std::strerror(ENOENT) +
             ".\n"},
        {"the second tree of the atlas does not load", [&] { std::ofstream(m_strOther) << "not a model file"; },
         "<error>Could not load tree file [" + m_strOther + "]: it is not an XML document"},
    };
    for (const auto& testCase : aCases)
    {
        SCOPED_TRACE(testCase.m_pName);
        // Good inputs are restored first, so each run has just the one fault its case brings in.
        WriteModels();
        testCase.m_fnBreak();
        const SProgramRun run = Compile("-compile");
        EXPECT_EQ(run.m_nExitCode, 1) << run.m_strOut << run.m_strError;
        // Once, with its cause.
        const size_t nAt = run.m_strOut.find(testCase.m_strMessage);
        EXPECT_NE(nAt, std::string::npos) << run.m_strOut;
        // Searching on from the next character shows that the message is not repeated. If it was
        // not found at all, nAt + 1 wraps to 0 and this search finds nothing either, so only the
        // check above fails.
        EXPECT_EQ(run.m_strOut.find(testCase.m_strMessage, nAt + 1), std::string::npos) << run.m_strOut;
        EXPECT_EQ(run.m_strOut.find("0 x 0"), std::string::npos) << run.m_strOut;
        // The snapshot was taken once before the loop, so a change made by any of the runs so far
        // would show here.
        EXPECT_EQ(Snapshot(m_strAtlas), before) << run.m_strOut;
        EXPECT_EQ(Names(m_strOut), std::vector<std::string>{"Pair"}) << "nothing is left beside the atlas";
    }
}

TEST_F(CompileKeepsOutputTest, ARawFileKeptFromAnEarlierRunSurvivesAGoodCompile)
{
    SProgramRun run = Compile("-exportraw");
    ASSERT_EQ(run.m_nExitCode, 0) << run.m_strOut << run.m_strError;
    // Taken before the edit below, so it holds the raw files exactly as the export wrote them.
    const FolderSnapshot raw = Snapshot(m_strAtlas);
    ASSERT_EQ(raw.count("good.xml"), 1u);
    ASSERT_EQ(raw.count("other.xml"), 1u);
    // The user's copy differs from what the next compile writes.
    std::ofstream(m_strAtlas + "good.xml", std::ios::app) << "<!-- kept -->";
    // Read after the append, so this is the exported text with the extra comment at its end.
    const std::string strKept = ReadAll(m_strAtlas + "good.xml");

    const FolderSnapshot after = CompileGood();
    // Asking the map for a missing key would throw. The substitute text turns a deleted file into
    // an ordinary failed comparison.
    EXPECT_EQ(after.count("good.xml") == 1 ? after.at("good.xml") : std::string("(deleted)"), strKept);
    // This file was not edited, so it must still hold the bytes of the raw export.
    EXPECT_EQ(after.count("other.xml") == 1 ? after.at("other.xml") : std::string("(deleted)"), raw.at("other.xml"));
}

// The exporter stand-in kills the Compiler that started it: the atlas pages,
// billboards and copied textures of the killed run are all written then,
// the run-time files not yet.
TEST_F(CompileKeepsOutputTest, AKillWhileTheExporterRunsLeavesThePreviousOutput)
{
    const FolderSnapshot before = CompileGood();
    // The shared folders lie next to the program's own folder, so the imitation below keeps the
    // same layout: a "bin" folder with the data folders beside it.
    const fs::path realApp = fs::path(LAUNCHER_PATH).parent_path();
    const std::string strSuite = m_strRun + "/suite";
    fs::create_directories(strSuite + "/bin");
    for (const char* pShared : {"app_data", "standard_shaders", "templates"})
    {
        // Links are enough for the data folders, and any that do not exist are left out.
        if (fs::exists(realApp.parent_path() / pShared))
            fs::create_directory_symlink(realApp.parent_path() / pShared, strSuite + "/" + pShared);
    }
    const std::string strCompiler = strSuite + "/bin/Verdaxion Compiler Orvane.exe";
    fs::copy_file(COMPILER_PATH, strCompiler);
    const std::string strExporter = strSuite + "/bin/VRT_7x_Exporter";
    // $PPID is the process that started the script. Signal 9 cannot be caught, so the killed
    // program gets no chance to clean up or to finish moving files.
    std::ofstream(strExporter) << "#!/bin/sh\nkill -9 $PPID\n";
    // A newly written file is not executable, and without this the script could not be started.
    fs::permissions(strExporter, fs::perms::owner_all);

    // New pages: the bark is larger now.
    WriteModels();
    // This has to follow WriteModels, which would put the bark back to 16 x 32.
    WriteTestTga(m_strBark, 32, 32, true);
    const SProgramRun killed = Compile("-compile", strCompiler);
    // A process ended by a signal is reported as 128 plus the signal's number, here 137.
    EXPECT_EQ(killed.m_nExitCode, 128 + 9) << killed.m_strOut << killed.m_strError;
    EXPECT_EQ(Snapshot(m_strAtlas), before) << killed.m_strOut;

    // The next run puts its whole set in place and clears what the killed
    // one left.
    const FolderSnapshot after = CompileGood();
    // CompileGood does not rewrite the inputs, so the larger bark is still in use. A page that
    // differs from the old one shows that the new set really took its place.
    EXPECT_NE(after.at("Pair.tga"), before.at("Pair.tga"));
    EXPECT_EQ(Names(m_strOut), std::vector<std::string>{"Pair"});
}
} // namespace
