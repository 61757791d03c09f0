#include "MainWindowFixture.h"
#include "ProgramRun.h"

#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "settings/CSettingsAtlas.h"

#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// A copy of the built Compiler in an application folder of its own, with
// stand-in exporters: "VRT_7x_Exporter" beside it and mesh exporters with
// their descriptors in "../exporters". The stand-ins are scripts that print
// what they were given. Batch runs on Qt's offscreen platform: atlases
// without trees need no GL context.
class CompileAndExportProgramTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_strApp = Folder() + "suite/bin";
        m_strExporters = Folder() + "suite/exporters";
        fs::create_directories(m_strApp);
        fs::create_directories(m_strExporters + "/x64");
        fs::create_directories(Folder() + "temp");
        m_strCompiler = m_strApp + "/Verdaxion Compiler Orvane.exe";
        fs::copy_file(COMPILER_PATH, m_strCompiler);

        WriteScript(m_strApp + "/VRT_7x_Exporter", "echo \"utility $*\"\necho 'to stderr' >&2\n");
        // More than one read of the relay: numbered lines, 4,000 bytes and more.
        WriteScript(m_strExporters + "/x64/mesh",
                    "echo \"x64 $*\"\ni=0\nwhile [ $i -lt 400 ]; do echo \"line $i of the mesh\"; i=$((i+1)); done\n");
        WriteScript(m_strExporters + "/mesh", "echo \"plain $*\"\n");
        WriteScript(m_strExporters + "/failing", "echo failing\nexit 1\n");
        WriteDescriptor("mesh.vme", "Mesh", "mesh", "*.mesh", "-x \"two words\"");
        WriteDescriptor("failing.vme", "Failing", "failing", "*.f", "");
        WriteDescriptor("absent.vme", "Absent", "absent", "*.a", "");
        WriteDescriptor("nofilter.vme", "NoFilter", "mesh", "", "");

        m_strOutput = Folder() + "out";
        SaveSettings(m_strOutput, "Atlas", "settings.vqs");
        SaveSettings("", "Atlas", "no output.vqs");
        SaveSettings(m_strOutput, "..", "bad atlas.vqs");
    }

    static void WriteScript(const std::string& strPath, const std::string& strBody)
    {
        std::ofstream(strPath) << "#!/bin/sh\n" << strBody;
        fs::permissions(strPath, fs::perms::owner_all);
    }

    void WriteDescriptor(const char* pFile, const char* pName, const char* pExecutable, const char* pFilter,
                         const char* pExtra)
    {
        ZelMasterXMLInterface xml;
        xml.New("VerdaxionMeshExporter");
        xml.WriteString("Name", pName);
        xml.WriteString("Executable", pExecutable);
        if (*pFilter != '\0')
            xml.WriteString("FileFilter", pFilter);
        xml.WriteString("ExtraArguments", pExtra);
        xml.WriteInt("Rank", 1);
        ASSERT_TRUE(xml.SaveFile((m_strExporters + "/" + pFile).c_str(), false));
    }

    void SaveSettings(const std::string& strOutput, const char* pAtlasName, const char* pFile)
    {
        Document().New();
        Document().GetGeneral().GetPropertyByNumber(CSettingsGeneral::OUTPUT_DIRECTORY)->SetString(strOutput);
        Document().GetAtlases()[0]->SetName(pAtlasName);
        ASSERT_TRUE(Document().SaveFile(FilePath(pFile)));
    }

    SProgramRun Run(const std::vector<std::string>& vArguments, const std::vector<std::string>& vUnset = {})
    {
        // Mesa's GL driver keeps a block from its first query and is unloaded
        // before the leak report; only a full unwind of the allocation reaches
        // the suppressed driver library through its loader.
        return RunProgram(m_strCompiler, vArguments, m_folder.path().toStdString(),
                          {"QT_QPA_PLATFORM=offscreen", "ASAN_OPTIONS=fast_unwind_on_malloc=0", "TMPDIR=" + Folder() + "temp",
                           "XDG_CONFIG_HOME=" + Folder() + "config", "XDG_RUNTIME_DIR=" + Folder()},
                          vUnset);
    }

    std::string m_strApp;
    std::string m_strExporters;
    std::string m_strCompiler;
    std::string m_strOutput;
};

TEST_F(CompileAndExportProgramTest, BatchRefusalsSayWhyAndEndWithOne)
{
    const std::string strSettings = FilePath("settings.vqs");
    const struct
    {
        std::vector<std::string> vArguments;
        std::string strOut;
    } aCases[] = {
        {{"-compile", FilePath("no output.vqs")}, "<error>No output directory set\n"},
        {{"-export", "Unknown", strSettings},
         "<error>No mesh exporter named [Unknown] was found in [" + m_strApp + "/../exporters]; nothing is compiled.\n"},
        {{"-export", "NoFilter", strSettings},
         "<error>No mesh exporter named [NoFilter] was found in [" + m_strApp + "/../exporters]; nothing is compiled.\n"},
        {{strSettings, "-export"}, "<error>No mesh exporter was named; nothing is compiled.\n"},
        {{"-compile", FilePath("bad atlas.vqs")}, "<error>The atlas name [..] cannot name a folder of the output\n"},
    };
    for (const auto& testCase : aCases)
    {
        const SProgramRun run = Run(testCase.vArguments);
        EXPECT_EQ(run.m_nExitCode, 1) << testCase.vArguments[1];
        EXPECT_EQ(run.m_strOut, testCase.strOut) << testCase.vArguments[1];
    }
    // The refused runs made nothing, not even the output folder.
    EXPECT_FALSE(fs::exists(m_strOutput));
}

TEST_F(CompileAndExportProgramTest, TheExporterRunsOnItsArgumentsAndItsOutputIsRelayedWhole)
{
    const std::string strSettings = FilePath("settings.vqs");
    // The x64 executable is started, with the words of its extra arguments.
    SProgramRun run = Run({"-export", "Mesh", strSettings});
    EXPECT_EQ(run.m_nExitCode, 0) << run.m_strOut;
    std::string strExpected = "x64 -x two words\n";
    for (int i = 0; i < 400; ++i)
        strExpected += "line " + std::to_string(i) + " of the mesh\n";
    EXPECT_EQ(run.m_strOut, strExpected);
    EXPECT_TRUE(fs::is_directory(m_strOutput + "/Atlas"));

    // The utility gets the switch words; its standard error is relayed too.
    run = Run({"-compile", strSettings});
    EXPECT_EQ(run.m_nExitCode, 0) << run.m_strOut;
    EXPECT_EQ(run.m_strOut, "utility -coordsys 0 -report 1 -wind -parallel -forcefullfloats -merge_materials 6 "
                            "-lightmap\nto stderr\n");

    // "raw" starts nothing.
    run = Run({"-exportraw", strSettings});
    EXPECT_EQ(run.m_nExitCode, 0);
    EXPECT_EQ(run.m_strOut, "");

    // A tree needs a GL context, which the offscreen platform gives only on
    // an X display.
    Document().New();
    Document().GetGeneral().GetPropertyByNumber(CSettingsGeneral::OUTPUT_DIRECTORY)->SetString(m_strOutput);
    Document().InsertNewTree(0, FilePath("missing.vpm"));
    ASSERT_TRUE(Document().SaveFile(FilePath("tree.vqs")));
    run = Run({"-compile", FilePath("tree.vqs")}, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(run.m_nExitCode, 1);
    EXPECT_NE(run.m_strOut.find("<error>The compile has no OpenGL context"), std::string::npos) << run.m_strOut;
    EXPECT_EQ(run.m_strOut.find("utility"), std::string::npos) << "no exporter after a failed compile";
    // The renderer that found no context is freed with everything it made.
    EXPECT_EQ(run.m_strError.find("LeakSanitizer"), std::string::npos) << run.m_strError;

    // An exporter that does not start fails the batch.
    run = Run({"-export", "Absent", strSettings});
    EXPECT_EQ(run.m_nExitCode, 1);
    EXPECT_EQ(run.m_strOut, "<error>Could not start file exporter [absent]\n");

    // An exporter that ends with 1 fails the batch.
    run = Run({"-export", "Failing", strSettings});
    EXPECT_EQ(run.m_nExitCode, 1);
    EXPECT_EQ(run.m_strOut.rfind("failing\n<error>The exporter [", 0), 0u) << run.m_strOut;
}
} // namespace
