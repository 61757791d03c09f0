#include "../../../support/ProgramRun.h"
#include "CompileTestModels.h"
#include "TestDataFiles.h"

#include "Core/Core.h"
#include "raw/RawLod.h"
#include "raw/RawTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Vertices and triangle indices of one LOD.
using LodTotals = std::pair<int64_t, int64_t>;

std::vector<LodTotals> RawTotals(const SRawTree& tree)
{
    std::vector<LodTotals> vTotals;
    for (const SRawLod& lod : tree.m_aLods)
    {
        LodTotals totals{0, 0};
        for (ERawGeometryKind eKind : RAW_LOD_LIST_ORDER)
        {
            for (const VerdaxionExporter::SGeometry& geometry : *lod.GeometryList(eKind))
            {
                totals.first += static_cast<int64_t>(geometry.m_vVertices.size());
                totals.second += static_cast<int64_t>(geometry.m_vIndices.size() + geometry.m_vQuadIndices.size() / 4 * 6);
            }
        }
        vTotals.push_back(totals);
    }
    return vTotals;
}

std::vector<LodTotals> RunTimeTotals(const Verdaxion::CCore& tree)
{
    std::vector<LodTotals> vTotals;
    const Verdaxion::STreeGeometry& geometry = tree.GetGeometry();
    for (int32_t nLod = 0; nLod < geometry.m_nNumLods; ++nLod)
    {
        LodTotals totals{0, 0};
        const Verdaxion::SLodRecord& lod = geometry.m_pLods[nLod];
        for (int32_t nCall = 0; nCall < lod.m_nNumDrawCalls; ++nCall)
        {
            totals.first += lod.GetDrawCalls()[nCall].m_nNumVertices;
            totals.second += lod.GetDrawCalls()[nCall].m_nNumIndices;
        }
        vTotals.push_back(totals);
    }
    return vTotals;
}

// The settings file the Modeler hands over after a save: one text run,
// one atlas "<model base name>_Atlas" with one tree named after the file.
std::string WriteHandOverSettings(const std::string& strFolder, const std::string& strModel, int nBillboards)
{
    const std::string strTree = fs::path(strModel).stem().string();
    const std::string strText =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><VerdaxionCompiler VersionMajor=\"6\" VersionMinor=\"3\">"
        "<General><Property Name=\"General:Output directory\" Value=\"*" + strFolder + "/\"/></General>"
        "<Textures><Property Name=\"Default:File type\" Value=\"9\"/></Textures>"
        "<Compile><Property Name=\"Platforms:DirectX 9\" Value=\"false\"/>"
        "<Property Name=\"Effects:Flip texcoords\" Value=\"true\"/><Property Name=\"Effects:Enable wind\" Value=\"true\"/>"
        "<Property Name=\"Shader Types:3D\" Value=\"false\"/><Property Name=\"Shader Types:Billboard\" Value=\"false\"/>"
        "<Property Name=\"Shader Compilation:Material merging\" Value=\"6\"/></Compile>"
        "<Atlases Count=\"1\"><Atlas Name=\"" + strTree + "_Atlas\">"
        "<Property Name=\"Layout:Billboards:Atlas size\" Value=\"4\"/><Trees Count=\"1\"><Tree Name=\"" + strTree + "\">"
        "<Property Name=\"Tree:Filename\" Value=\"*" + strModel + "\"/>"
        "<Property Name=\"Billboards:Number\" Value=\"" + std::to_string(nBillboards) + "\"/>"
        "</Tree></Trees></Atlas></Atlases></VerdaxionCompiler>";
    const std::string strPath = strFolder + "/temp.vqs";
    std::ofstream(strPath) << strText;
    return strPath;
}

// Model files go from the settings file through the console launcher, the
// Compiler and the exporter utility to run-time files.
TEST(CompileRoad, ModelFilesBecomeRunTimeFilesThroughTheLauncher)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string strFolder = folder.path().toStdString();
    const std::string strTextured = strFolder + "/models/textured.vpm";
    fs::create_directories(strFolder + "/models");
    const std::string strBark = WriteTestTga(strFolder + "/models/bark.tga", 16, 32, true);
    const std::string strCopied = WriteTestTga(strFolder + "/models/copied.tga", 8, 8, false);
    ASSERT_TRUE(WriteTestCompileModel(strTextured, {{1, strBark, true, false}, {2, strCopied, false, true}}, true));
    // A tree the Modeler's own document code computes and saves.
    const std::string strSpines = strFolder + "/models/spines.vpm";
    const SProgramRun written =
        RunProgram(MODEL_WRITER_PATH,
                   {strSpines, WriteTestTga(strFolder + "/models/spine_bark.tga", 16, 32, false),
                    WriteTestTga(strFolder + "/models/spine_leaf.tga", 16, 16, true)},
                   strFolder);
    ASSERT_EQ(written.m_nExitCode, 0) << written.m_strOut << written.m_strError;
    int nSpineLevels = 0;
    ASSERT_EQ(1, std::sscanf(written.m_strOut.c_str(), "levels %d", &nSpineLevels)) << written.m_strOut;

    const struct
    {
        std::string strModel;
        int nBillboards;
        std::vector<std::string> vImages; // files beside the .vrt
        int nLods = -1;                   // the model's levels of detail; -1: as the raw file has
    } aCases[] = {
        {strTextured, 2, {"copied.tga", "textured_Atlas.tga", "textured_Atlas_Normal.tga", "textured_Atlas_Billboards.tga"}},
        {TestDataPath("compiler/branch_ribbon.vpm"), 0, {}},
        // The bark is copied whole, the leaves go into the atlas.
        {strSpines, 2, {"spine_bark.tga", "spines_Atlas.tga", "spines_Atlas_Billboards.tga"}, nSpineLevels},
        // The shipped samples: three levels each, eight billboard views.
        {std::string(VERDAXION_SAMPLES_DIR) + "/broadleaf.vpm", 8,
         {"broadleaf_bark.tga", "broadleaf_bark_Normal.tga", "broadleaf_Atlas.tga", "broadleaf_Atlas_Billboards.tga"},
         3},
        {std::string(VERDAXION_SAMPLES_DIR) + "/conifer.vpm", 8,
         {"conifer_bark.tga", "conifer_bark_Normal.tga", "conifer_Atlas.tga", "conifer_Atlas_Billboards.tga"},
         3},
    };
    for (const auto& testCase : aCases)
    {
        const std::string strTree = fs::path(testCase.strModel).stem().string();
        SCOPED_TRACE(strTree);
        const std::string strRun = strFolder + "/" + strTree;
        fs::create_directories(strRun + "/temp");
        const std::string strSettings = WriteHandOverSettings(strRun, testCase.strModel, testCase.nBillboards);
        const std::vector<std::string> vEnvironment = {"TMPDIR=" + strRun + "/temp", "XDG_CONFIG_HOME=" + strRun,
                                                       "XDG_RUNTIME_DIR=" + strRun};
        const std::string strAtlasFolder = strRun + "/" + strTree + "_Atlas/";

        // Compiled only, without images: the raw tree file stays.
        SProgramRun run =
            RunProgram(LAUNCHER_PATH, {"-exportraw", strSettings, "-skiptextures"}, strRun, vEnvironment);
        ASSERT_EQ(run.m_nExitCode, 0) << run.m_strOut << run.m_strError;
        SRawTree raw;
        ASSERT_TRUE(raw.LoadRawTreeXml(strAtlasFolder + strTree + ".xml"));
        fs::remove_all(strAtlasFolder);

        run = RunProgram(LAUNCHER_PATH, {"-compile", strSettings}, strRun, vEnvironment);
        ASSERT_EQ(run.m_nExitCode, 0) << run.m_strOut << run.m_strError;
        EXPECT_FALSE(fs::exists(strAtlasFolder + strTree + ".xml")) << "the raw file is deleted";
        Verdaxion::CCore tree;
        ASSERT_TRUE(tree.LoadTree((strAtlasFolder + strTree + ".vrt").c_str())) << run.m_strOut;
        EXPECT_EQ(tree.GetGeometry().m_nNumLods, static_cast<int32_t>(raw.m_aLods.size()));
        if (testCase.nLods >= 0)
        {
            EXPECT_EQ(tree.GetGeometry().m_nNumLods, testCase.nLods);
        }
        EXPECT_EQ(RunTimeTotals(tree), RawTotals(raw));
        EXPECT_EQ(tree.GetGeometry().m_nNumBillboards, testCase.nBillboards);
        for (const std::string& strImage : testCase.vImages)
            EXPECT_TRUE(fs::exists(strAtlasFolder + strImage)) << strImage << "\n" << run.m_strOut;
    }
}

// The tree the model writer computes does not depend on when or on how many
// threads it runs: new generators take their seeds from the clock's second,
// so runs a second apart must still write the same trunk, four branches and
// twelve leaves on each.
TEST(CompileRoad, TheModelWriterWritesTheSameTreeInAnySecondOnAnyThreadCount)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string strFolder = folder.path().toStdString();
    const std::string strBark = WriteTestTga(strFolder + "/bark.tga", 16, 32, false);
    const std::string strLeaf = WriteTestTga(strFolder + "/leaf.tga", 16, 16, true);
    std::vector<std::string> vOutputs;
    for (const char* pThreads : {"OMP_NUM_THREADS=1", "OMP_NUM_THREADS=8"})
    {
        if (!vOutputs.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        const SProgramRun written =
            RunProgram(MODEL_WRITER_PATH, {strFolder + "/tree.vpm", strBark, strLeaf}, strFolder, {pThreads});
        ASSERT_EQ(written.m_nExitCode, 0) << written.m_strOut << written.m_strError;
        vOutputs.push_back(written.m_strOut);
    }
    int nLevels = 0;
    unsigned uNodes = 0;
    ASSERT_EQ(2, std::sscanf(vOutputs[0].c_str(), "levels %d nodes %u", &nLevels, &uNodes)) << vOutputs[0];
    EXPECT_EQ(uNodes, 1u + 1u + 4u + 4u * 12u);
    EXPECT_EQ(vOutputs[0], vOutputs[1]);
}

// A tree whose model does not load is not exported: a raw file an earlier
// -exportraw kept under its name is neither turned into a run-time file nor
// deleted, the atlas it belongs to replaces nothing (its other tree gets no
// run-time file either), and the run ends with 1.
TEST(CompileRoad, ATreeThatDidNotLoadExportsNothingAndKeepsAnOldRawFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string strRun = folder.path().toStdString();
    fs::create_directories(strRun + "/temp");
    const std::string strGood = TestDataPath("compiler/branch_ribbon.vpm");
    const std::string strBroken = strRun + "/broken.vpm";
    std::ofstream(strBroken) << "not a model file";
    const std::string strSettings = WriteHandOverSettings(strRun, strGood, 0);
    {
        // The second tree of the atlas names the broken model.
        std::ifstream in(strSettings);
        std::string strText((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string strTreeEnd = "</Tree>";
        const size_t nEnd = strText.find(strTreeEnd) + strTreeEnd.size();
        strText.insert(nEnd, "<Tree Name=\"broken\"><Property Name=\"Tree:Filename\" Value=\"*" + strBroken +
                                 "\"/><Property Name=\"Billboards:Number\" Value=\"0\"/></Tree>");
        const std::string strCount = "<Trees Count=\"1\">";
        strText.replace(strText.find(strCount), strCount.size(), "<Trees Count=\"2\">");
        std::ofstream(strSettings, std::ios::trunc) << strText;
    }
    const std::string strAtlasFolder = strRun + "/branch_ribbon_Atlas/";
    fs::create_directories(strAtlasFolder);
    const std::string strKept = strAtlasFolder + "broken.xml";
    const std::string strKeptText = "<kept raw file of an earlier run/>";
    std::ofstream(strKept) << strKeptText;

    const std::vector<std::string> vEnvironment = {"TMPDIR=" + strRun + "/temp", "XDG_CONFIG_HOME=" + strRun,
                                                   "XDG_RUNTIME_DIR=" + strRun};
    const SProgramRun run = RunProgram(LAUNCHER_PATH, {"-compile", strSettings}, strRun, vEnvironment);
    EXPECT_EQ(run.m_nExitCode, 1) << run.m_strOut << run.m_strError;
    EXPECT_NE(run.m_strOut.find("Could not load tree file"), std::string::npos) << run.m_strOut;
    EXPECT_FALSE(fs::exists(strAtlasFolder + "broken.vrt")) << run.m_strOut;
    std::ifstream kept(strKept);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), strKeptText);
    EXPECT_FALSE(fs::exists(strAtlasFolder + "branch_ribbon.vrt")) << run.m_strOut;
    EXPECT_FALSE(fs::exists(strAtlasFolder + "branch_ribbon.xml")) << "the raw file this run wrote is deleted";
    EXPECT_NE(run.m_strOut.find("The atlas [branch_ribbon_Atlas] failed: its output folder was left as it was.\n"),
              std::string::npos)
        << run.m_strOut;
}
// An atlas folder that cannot be written (a file has its name: a read-only
// folder would still be written where tests run as root) fails the run with
// the system's reason, printed once; no exporter starts and nothing is
// deleted.
TEST(CompileRoad, AnUnwritableAtlasFolderFailsTheRunWithTheSystemsReason)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string strRun = folder.path().toStdString();
    fs::create_directories(strRun + "/temp");
    const std::string strSettings = WriteHandOverSettings(strRun, TestDataPath("compiler/branch_ribbon.vpm"), 0);
    const std::string strBlocker = strRun + "/branch_ribbon_Atlas";
    const std::string strBlockerText = "a file where the atlas folder goes";
    std::ofstream(strBlocker) << strBlockerText;
    std::vector<std::string> vBefore;
    for (const auto& entry : fs::recursive_directory_iterator(strRun))
        vBefore.push_back(entry.path().string());

    const std::vector<std::string> vEnvironment = {"TMPDIR=" + strRun + "/temp", "XDG_CONFIG_HOME=" + strRun,
                                                   "XDG_RUNTIME_DIR=" + strRun};
    const SProgramRun run = RunProgram(LAUNCHER_PATH, {"-compile", strSettings}, strRun, vEnvironment);
    EXPECT_EQ(run.m_nExitCode, 1) << run.m_strOut << run.m_strError;
    // The path as the run makes it: the output folder, the atlas.
    const std::string strEnd = "branch_ribbon_Atlas/]: " + std::string(std::strerror(ENOTDIR)) + "\n";
    const size_t nAt = run.m_strOut.find("<error>Could not write the atlas folder [" + strRun + "/");
    ASSERT_NE(nAt, std::string::npos) << run.m_strOut;
    const size_t nLineEnd = run.m_strOut.find('\n', nAt) + 1;
    EXPECT_EQ(run.m_strOut.find(strEnd, nAt), nLineEnd - strEnd.size()) << run.m_strOut;
    EXPECT_EQ(run.m_strOut.find("Could not", nLineEnd), std::string::npos) << run.m_strOut;
    EXPECT_EQ(run.m_strOut.find(std::strerror(ENOTDIR), nLineEnd), std::string::npos) << run.m_strOut;
    EXPECT_EQ(run.m_strOut.find("exporter"), std::string::npos) << run.m_strOut;

    std::vector<std::string> vAfter;
    for (const auto& entry : fs::recursive_directory_iterator(strRun))
    {
        // The run's own settings and temporary files may come and go.
        if (entry.path().parent_path() == fs::path(strRun + "/temp"))
            continue;
        vAfter.push_back(entry.path().string());
    }
    for (const std::string& strPath : vBefore)
        EXPECT_NE(std::find(vAfter.begin(), vAfter.end(), strPath), vAfter.end()) << strPath << " was deleted";
    std::ifstream blocker(strBlocker);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(blocker)), std::istreambuf_iterator<char>()), strBlockerText);
}
} // namespace
