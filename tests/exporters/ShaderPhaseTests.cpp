// The shader phase of the export run with hand-made run-time trees, small
// templates and fake compilers: which jobs exist and in which order, where
// their files go, what the console shows per report level, failures, the
// erasing of earlier files, and the same outcome on one thread and several.

#include "shaders/ShaderGate.h"
#include "shaders/ShaderPhase.h"
#include "run/Vrt70Exporter.h"

#include "FakeShaderCompiler.h"
#include "ScratchSettingsStore.h"
#include "ShaderJobTrees.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <omp.h>

#include <algorithm>
#include <string>
#include <vector>

using Verdaxion::SRenderState;
using Verdaxion::STreeData70;

namespace
{
// Gives each test its own settings store, work folder, exporter and count table. A test adds
// trees, requests platforms and installs fake compilers, then either lists the jobs with Jobs or
// runs them with RunPhase and looks at m_strConsole, m_cCounts and the output folders.
class ShaderPhaseTest : public testing::Test
{
protected:
    // A failed assertion here makes googletest skip the test body, so no test goes on without its
    // store, folder or templates.
    void SetUp() override
    {
        ASSERT_TRUE(m_store.IsValid());
        ASSERT_TRUE(m_work.isValid());
        m_strRoot = m_work.path().toStdString();
        ASSERT_TRUE(ShaderJobTrees::WriteNamingTemplates(m_strRoot + "/templates"));
        m_exporter.m_sConfig.m_strTemplatePath = m_strRoot + "/templates";
        // Level 1 prints a progress line for a finished job and fills m_cCounts; level 0 does
        // neither.
        m_exporter.m_nReportLevel = 1;
        // The export run sets the thread count; one thread keeps the lines in order.
        m_nThreads = omp_get_max_threads();
        omp_set_num_threads(1);
    }

    // The OpenMP setting outlives the fixture, so it is put back or the next test would inherit
    // it.
    void TearDown() override { omp_set_num_threads(m_nThreads); }

    // A run-time tree for the raw tree file; fill it before adding the next.
    STreeData70& AddTree(const std::string& strRawFile, bool bLoaded = true)
    {
        // The three lists run in parallel: entry i of each belongs to the same tree. Adding to one
        // alone would pair a tree with the wrong file name or loaded flag.
        m_exporter.m_vRawTreeFilenames.push_back(strRawFile);
        m_exporter.m_vRawTrees.emplace_back();
        m_exporter.m_vRawTrees.back().m_bLoaded = bLoaded;
        m_exporter.m_vTrees70.emplace_back();
        // Adding another tree can move the elements, which would leave this reference dangling.
        return m_exporter.m_vTrees70.back();
    }

    // Switches platforms on and none off. The order of the list has no effect, because the
    // platform is the index into the flags.
    void Request(std::initializer_list<ShaderPlatform> platforms)
    {
        for (ShaderPlatform ePlatform : platforms)
            m_exporter.m_sConfig.m_abPlatforms[ePlatform] = true;
    }

    // Sets up a fake compiler in the store's folder and registers its path for the platform.
    // Several tests drop the returned object and still run the phase, so the compiler has to
    // outlive it. Keep the object to look at Runs().
    CFakeShaderCompiler Install(ShaderPlatform ePlatform, const SFakeCompilerBehaviour& sBehaviour) const
    {
        CFakeShaderCompiler compiler(m_store.Path(), QString::fromLatin1(GetShaderPlatformInfo(ePlatform).m_strName),
                                     sBehaviour);
        EXPECT_TRUE(compiler.IsValid());
        m_store.SetCompilerPath(ePlatform, compiler.Path());
        return compiler;
    }

    // The jobs point into m_exporter instead of holding copies of the tree and the configuration,
    // so a list is no longer usable once trees are added or the exporter is replaced.
    std::vector<SShaderJob> Jobs() const
    {
        std::vector<SShaderJob> vJobs;
        BuildShaderJobs(m_exporter, m_exporter.m_sConfig, vJobs);
        return vJobs;
    }

    // Runs the phase; its console output lands in m_strConsole.
    bool RunPhase()
    {
        // Googletest allows one stdout capture at a time, so a test must end its own before
        // calling this. The count table is passed on as it stands; a test that runs the phase
        // again clears it first where the counts matter.
        testing::internal::CaptureStdout();
        const bool bDone = RunShaderPhase(m_exporter, m_cCounts);
        m_strConsole = testing::internal::GetCapturedStdout();
        return bDone;
    }

    // The names come sorted, so they can be compared as a list. A folder that does not exist gives
    // an empty list.
    static QStringList Files(const std::string& strFolder)
    {
        return QDir(QString::fromStdString(strFolder)).entryList(QDir::Files, QDir::Name);
    }

    CScratchSettingsStore m_store;
    QTemporaryDir m_work;
    std::string m_strRoot;
    CVrt70Exporter m_exporter;
    CInstructionCountTable m_cCounts;
    std::string m_strConsole;
    // Starts at 1 because TearDown also runs after a failed assertion in SetUp, and OpenMP needs a
    // positive count.
    int m_nThreads = 1;
};

// A tree that needs no shaders for two of its materials: states of those
// names get no jobs in any pass, whatever their fields.
void AddSkippedStates(STreeData70& sTree)
{
    for (const char* pName : {"Billboards", "__Blank__"})
    {
        SRenderState sState = ShaderJobTrees::PlainState(sTree, pName);
        // Model 2 would give these states files named s2_..., which the expected list lacks, so a
        // job made for one of them would show up.
        sState.m_nLightingModel = 2;
        ShaderJobTrees::AddRenderState(sTree, sState);
    }
}
} // namespace

// Pins the order of the whole list: platform, then shader kind, then state. Each platform has 12
// jobs for the 3D shaders (three passes, vertex before pixel, two states) followed by 6 for
// billboards.
TEST_F(ShaderPhaseTest, TheJobSetsOrder)
{
    STreeData70& sTree = AddTree(m_strRoot + "/a/tree.xml");
    AddSkippedStates(sTree);
    ShaderJobTrees::FillTree(sTree);
    // Requested in the opposite order to the expected one: the jobs come with OpenGL first
    // whatever the order of the requests.
    Request({DirectX_11, OpenGL_GLSL});
    m_exporter.m_sConfig.m_b3dShaders = true;
    m_exporter.m_sConfig.m_bBillboardShaders = true;

    const char* const astrPass[] = {"forward", "zpass", "shadow"};
    std::vector<std::string> vExpected;
    for (const char* pFolder : {"shaders_opengl_glsl/", "shaders_directx11/"})
    {
        const std::string strExtension = std::string(pFolder) == "shaders_opengl_glsl/" ? "glsl" : "fx";
        const std::string strFolder = m_strRoot + "/a/" + pFolder;
        for (int nPass = 0; nPass < 3; ++nPass)
        {
            vExpected.push_back(strFolder + "s0_w_" + astrPass[nPass] + "_vs." + strExtension);
            vExpected.push_back(strFolder + "s14021_w_" + astrPass[nPass] + "_vs." + strExtension);
            vExpected.push_back(strFolder + "s0_" + astrPass[nPass] + "_ps." + strExtension);
            vExpected.push_back(strFolder + "s21_" + astrPass[nPass] + "_ps." + strExtension);
        }
        for (int nPass = 0; nPass < 3; ++nPass)
        {
            vExpected.push_back(strFolder + "billboard_" + astrPass[nPass] + "_vs." + strExtension);
            vExpected.push_back(strFolder + "billboard_" + astrPass[nPass] + "_ps." + strExtension);
        }
    }

    const std::vector<SShaderJob> vJobs = Jobs();
    std::vector<std::string> vSources;
    for (const SShaderJob& sJob : vJobs)
        vSources.push_back(sJob.m_strSourcePath);
    EXPECT_EQ(vSources, vExpected);
    for (size_t i = 0; i < vJobs.size(); ++i)
    {
        // The first 12 jobs hold two states per kind, so position 5 is kind 2. The 6 billboard
        // jobs hold one each, so position 12 is kind 6 and position 17 is kind 11. Even kinds are
        // vertex shaders, odd ones pixel shaders.
        const int nInPlatform = static_cast<int>(i % 18);
        const int nKind = nInPlatform < 12 ? nInPlatform / 2 : nInPlatform - 6;
        EXPECT_EQ(vJobs[i].m_eShaderKind, nKind) << i;
        EXPECT_EQ(vJobs[i].m_ePlatform, i < 18 ? OpenGL_GLSL : DirectX_11) << i;
        EXPECT_EQ(vJobs[i].m_pTree, &sTree);
        EXPECT_EQ(vJobs[i].m_pConfig, &m_exporter.m_sConfig);
    }
}

// Jobs count as equal when they would write the same source path. Trees 0 and 1 share folder /a,
// so tree 1 adds just its extra state, while tree 2 needs the same names again in /b. Tree 3 is
// not loaded and makes no jobs.
TEST_F(ShaderPhaseTest, EqualJobsOfSeveralTreesAreMadeOnceFromTheFirst)
{
    for (const char* pFile : {"/a/first.xml", "/a/second.xml", "/b/third.xml", "/c/unloaded.xml"})
    {
        STreeData70& sTree = AddTree(m_strRoot + pFile, std::string(pFile) != "/c/unloaded.xml");
        ShaderJobTrees::AddRenderState(sTree, ShaderJobTrees::PlainState(sTree, "Bark"));
        ShaderJobTrees::AddRenderState(sTree, ShaderJobTrees::LitBranchState(sTree, "Moss"));
        if (std::string(pFile) == "/a/second.xml")
        {
            SRenderState sExtra = ShaderJobTrees::PlainState(sTree, "Extra");
            sExtra.m_nLightingModel = 2;
            ShaderJobTrees::AddRenderState(sTree, sExtra);
        }
    }
    Request({DirectX_11});
    m_exporter.m_sConfig.m_b3dShaders = true;

    const std::vector<SShaderJob> vJobs = Jobs();
    std::vector<std::string> vFound;
    for (const SShaderJob& sJob : vJobs)
    {
        // The distance from the start of m_vTrees70 is the index of the tree that the job is made
        // from.
        const size_t uiTree = static_cast<size_t>(sJob.m_pTree - m_exporter.m_vTrees70.data());
        vFound.push_back(sJob.m_strSourcePath.substr(m_strRoot.size()) + " " + std::to_string(uiTree));
    }
    // Within one kind the trees take their turn before the next kind starts, so the five vertex
    // jobs precede the five pixel jobs.
    const std::vector<std::string> vExpected = {
        "/a/shaders_directx11/s0_w_forward_vs.fx 0",     "/a/shaders_directx11/s14021_w_forward_vs.fx 0",
        "/a/shaders_directx11/s2_w_forward_vs.fx 1",     "/b/shaders_directx11/s0_w_forward_vs.fx 2",
        "/b/shaders_directx11/s14021_w_forward_vs.fx 2", "/a/shaders_directx11/s0_forward_ps.fx 0",
        "/a/shaders_directx11/s21_forward_ps.fx 0",      "/a/shaders_directx11/s2_forward_ps.fx 1",
        "/b/shaders_directx11/s0_forward_ps.fx 2",       "/b/shaders_directx11/s21_forward_ps.fx 2",
    };
    EXPECT_EQ(vFound, vExpected);
}

// Kinds 0 to 5 are the 3D vertex and pixel shaders of the forward, depth and shadow passes, 6 to
// 11 the same for billboards. The tree decides on the extra passes; m_bDepth in the configuration
// neither adds one nor counts as a request. Grass and trees with LOD disabled get no billboard
// shaders.
TEST_F(ShaderPhaseTest, WhichTreesAndSwitchesMakeJobs)
{
    struct SCase
    {
        const char* m_strCase;
        bool m_b3d, m_bBillboards, m_bDepth;
        bool m_bGrass, m_bLodEnabled, m_bPasses;
        std::vector<int> m_vKinds;
    };
    const std::vector<SCase> vCases = {
        {"all passes", true, true, false, false, true, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"main pass only", true, true, true, false, true, false, {0, 1, 6, 7}},
        {"grass", true, true, false, true, true, true, {0, 1, 2, 3, 4, 5}},
        {"LOD disabled", true, true, false, false, false, true, {0, 1, 2, 3, 4, 5}},
        {"billboards only", false, true, false, false, true, true, {6, 7, 8, 9, 10, 11}},
        {"depth alone", false, false, true, false, true, true, {}},
    };
    for (const SCase& testCase : vCases)
    {
        // A new exporter drops the trees and switches of the previous case. It also drops the
        // template path from SetUp, which building the job list does without.
        m_exporter = CVrt70Exporter();
        STreeData70& sTree = AddTree(m_strRoot + "/tree.xml");
        ShaderJobTrees::AddRenderState(sTree, ShaderJobTrees::LitBranchState(sTree, "Moss"));
        ShaderJobTrees::SetBillboardStates(sTree);
        sTree.m_bDepthPrepass = testCase.m_bPasses;
        sTree.m_bShadowCasting = testCase.m_bPasses;
        sTree.m_bUsedAsGrass = testCase.m_bGrass;
        sTree.m_bLodEnabled = testCase.m_bLodEnabled;
        Request({PSVita});
        m_exporter.m_sConfig.m_b3dShaders = testCase.m_b3d;
        m_exporter.m_sConfig.m_bBillboardShaders = testCase.m_bBillboards;
        m_exporter.m_sConfig.m_bDepth = testCase.m_bDepth;

        std::vector<int> vKinds;
        for (const SShaderJob& sJob : Jobs())
            vKinds.push_back(sJob.m_eShaderKind);
        EXPECT_EQ(vKinds, testCase.m_vKinds) << testCase.m_strCase;
        // Answered from the configuration alone: it is true for grass with both switches on,
        // although the tree then yields no billboard jobs.
        EXPECT_EQ(RequestsShaderJobs(m_exporter.m_sConfig), testCase.m_b3d || testCase.m_bBillboards)
            << testCase.m_strCase;
    }

    // A shader switch without a platform is not a request.
    SVrt70ExporterConfig sNoPlatform;
    sNoPlatform.m_b3dShaders = true;
    EXPECT_FALSE(RequestsShaderJobs(sNoPlatform));
}

// The result is the raw file's folder, or the shader path if one is set, plus a folder name fixed
// for the platform. The separator of the raw path is kept, as the backslash case shows, and a bare
// file name gives a relative folder. Under a shader path, trees from different folders share one
// output folder.
TEST(ShaderOutputFolderTest, BesideTheRawFileOrUnderTheShaderPath)
{
    SVrt70ExporterConfig sConfig;
    EXPECT_EQ(ShaderOutputFolder(sConfig, "C:/out/a/tree.xml", DirectX_11), "C:/out/a/shaders_directx11");
    EXPECT_EQ(ShaderOutputFolder(sConfig, "C:\\out\\tree.xml", Xbox_360), "C:\\out\\shaders_xbox_360");
    EXPECT_EQ(ShaderOutputFolder(sConfig, "tree.xml", PlayStation_4), "shaders_orbis");
    sConfig.m_strShaderPath = "S";
    EXPECT_EQ(ShaderOutputFolder(sConfig, "C:/out/a/tree.xml", DirectX_11), "S/shaders_directx11");
    EXPECT_EQ(ShaderOutputFolder(sConfig, "tree.xml", OpenGL_GLSL), "S/shaders_opengl_glsl");
}

// A line stays when it contains the word warning in any letter case, even inside a longer word, so
// "warnings: 0" stays and "Warn d" goes. Kept lines retain their line feed, and a last line
// without one does not gain one.
TEST(ShaderWarningFilterTest, KeepsTheWarningLines)
{
    struct SCase
    {
        const char* m_strOutput;
        const char* m_strKept;
    };
    const SCase aCases[] = {
        {"", ""},
        {"error X1: bad\nwarning X2: odd\n", "warning X2: odd\n"},
        {"a Warning\nb\nc WARNING\nWarn d\n", "a Warning\nc WARNING\n"},
        {"compiled\nlast warning without a line feed", "last warning without a line feed"},
        {"warnings: 0", "warnings: 0"},
        {"no trouble\n", ""},
    };
    for (const SCase& testCase : aCases)
        EXPECT_EQ(KeepWarningLines(testCase.m_strOutput), testCase.m_strKept) << testCase.m_strOutput;
}

// No compiler is installed here: without jobs none is needed, and the phase still succeeds and
// prints its summary.
TEST_F(ShaderPhaseTest, WithoutTreesTheSummaryCountsNothing)
{
    Request({DirectX_11});
    m_exporter.m_sConfig.m_b3dShaders = true;
    EXPECT_TRUE(RunPhase());
    EXPECT_EQ(m_strConsole, "[0] total jobs (0 vertex, 0 pixel)\n\n");
    EXPECT_TRUE(m_cCounts.empty());
}

// Runs the same two jobs four times on one exporter, changing the report level and finally the
// source switch. Files and settings carry over from run to run.
TEST_F(ShaderPhaseTest, ProgressLinesByReportLevel)
{
    SFakeCompilerBehaviour sBehaviour;
    // Two of the four lines are warnings, and the last one has no line feed. The phase puts both
    // under a single [Warning] prefix and supplies the missing line feed, as strWarnings shows.
    sBehaviour.m_strStdout = "Compiling\nwarning X3206: implicit truncation\nnote: fine\nWARNING: last";
    const CFakeShaderCompiler compiler = Install(DirectX_11, sBehaviour);
    STreeData70& sTree = AddTree(m_strRoot + "/tree.xml");
    ShaderJobTrees::AddRenderState(sTree, ShaderJobTrees::LitBranchState(sTree, "Moss"));
    Request({DirectX_11});
    m_exporter.m_sConfig.m_b3dShaders = true;
    const std::string strFolder = m_strRoot + "/shaders_directx11";
    const std::string strWarnings = "[Warning]: warning X3206: implicit truncation\nWARNING: last\n";

    EXPECT_TRUE(RunPhase());
    // With one thread the last job of the list is compiled first, so the pixel shader is reported
    // before the vertex shader. One of two jobs done makes 50%.
    EXPECT_EQ(m_strConsole, "[2] total jobs (1 vertex, 1 pixel)\n"
                            "[  50% ] s21_forward_ps.fx11obj, [ 47 ] instrs\n" +
                                strWarnings + "[ 100% ] s14021_w_forward_vs.fx11obj, [ 47 ] instrs\n" + strWarnings +
                                "\n");
    const CInstructionCountTable cExpected = {{"s14021_w_forward_vs", 47}, {"s21_forward_ps", 47}};
    EXPECT_EQ(m_cCounts, cExpected);
    // The generated .fx sources are removed after the compile unless they are asked for, as in the
    // last run below.
    EXPECT_EQ(Files(strFolder), QStringList({"s14021_w_forward_vs.fx11obj", "s21_forward_ps.fx11obj"}));
    EXPECT_EQ(compiler.Runs().size(), 2u);

    m_exporter.m_nReportLevel = 2;
    m_cCounts.clear();
    EXPECT_TRUE(RunPhase());
    // Level 2 appends the compile time, which varies from run to run, so the lines are matched by
    // a pattern instead of compared.
    const QRegularExpression progress(
        QStringLiteral("^\\[ +(50|100)% \\] s\\w+\\.fx11obj, \\[ 47 \\] instrs, \\d+ ms compile time$"));
    int nProgressLines = 0;
    for (const QString& strLine : QString::fromStdString(m_strConsole).split(QLatin1Char('\n')))
        nProgressLines += progress.match(strLine).hasMatch() ? 1 : 0;
    // The summary and the warning lines do not fit the pattern, which leaves one match per job.
    EXPECT_EQ(nProgressLines, 2) << m_strConsole;
    EXPECT_EQ(m_cCounts, cExpected);

    // Level 0: failures only, and no counts for the reports.
    m_exporter.m_nReportLevel = 0;
    // Without this the table would still hold the counts of the level 2 run, and the check for an
    // empty table would fail.
    m_cCounts.clear();
    EXPECT_TRUE(RunPhase());
    EXPECT_EQ(m_strConsole, "[2] total jobs (1 vertex, 1 pixel)\n\n");
    EXPECT_TRUE(m_cCounts.empty());

    // "-leavesource" keeps the sources beside the objects.
    m_exporter.m_sConfig.m_bLeaveSource = true;
    // The report level is still 0, so keeping the sources does not depend on it.
    EXPECT_TRUE(RunPhase());
    EXPECT_EQ(Files(strFolder), QStringList({"s14021_w_forward_vs.fx", "s14021_w_forward_vs.fx11obj",
                                             "s21_forward_ps.fx", "s21_forward_ps.fx11obj"}));
}

// The failing platform sits between two working ones: its errors are printed, the remaining jobs
// still run, and the phase returns false at the end.
TEST_F(ShaderPhaseTest, SeveralPlatformsAndAFailingCompiler)
{
    Install(DirectX_11, SFakeCompilerBehaviour());
    SFakeCompilerBehaviour sFailing;
    // The compiler leaves no object and spreads its text over both streams. The phase prints it as
    // one block, stdout before stderr.
    sFailing.m_bWritesObject = false;
    sFailing.m_strStdout = "error C1: bad\n";
    sFailing.m_strStderr = "warning C2: odd\n";
    Install(PlayStation_3, sFailing);
    Install(PlayStation_4, SFakeCompilerBehaviour());
    STreeData70& sTree = AddTree(m_strRoot + "/tree.xml");
    ShaderJobTrees::AddRenderState(sTree, ShaderJobTrees::LitBranchState(sTree, "Moss"));
    Request({DirectX_11, PlayStation_3, PlayStation_4});
    m_exporter.m_sConfig.m_b3dShaders = true;

    EXPECT_FALSE(RunPhase());
    // Six jobs make steps of 17, 33, 50 and 67 percent, and the two failures take no step. With
    // several platforms the lines carry full paths, because the same file names recur in each
    // platform's folder. The PlayStation_4 lines show no instruction count.
    const std::string strError = "\n[Error]: error C1: bad\nwarning C2: odd\n\n";
    // Last job first; the failed ones do not count, so the end stays below 100%.
    EXPECT_EQ(m_strConsole, "[6] total jobs (3 vertex, 3 pixel)\n"
                            "[  17% ] " + m_strRoot + "/shaders_orbis/s21_forward_ps.sb\n"
                            "[  33% ] " + m_strRoot + "/shaders_orbis/s14021_w_forward_vs.sb\n" +
                                strError + strError +
                                "[  50% ] " + m_strRoot + "/shaders_directx11/s21_forward_ps.fx11obj, [ 47 ] instrs\n"
                                "[  67% ] " + m_strRoot + "/shaders_directx11/s14021_w_forward_vs.fx11obj, [ 47 ] instrs\n"
                                "\n");
    // The keys carry neither folder nor extension, so shaders of the same name on different
    // platforms fall under one key.
    const CInstructionCountTable cExpected = {{"s14021_w_forward_vs", 47}, {"s21_forward_ps", 47}};
    EXPECT_EQ(m_cCounts, cExpected);
}

TEST_F(ShaderPhaseTest, AFolderThatCannotBeMadeStopsTheCompiles)
{
    const CFakeShaderCompiler compiler = Install(DirectX_11, SFakeCompilerBehaviour());
    // An ordinary file stands where the shader path expects a folder, so no folder can be created
    // below it.
    QFile blocker(QString::fromStdString(m_strRoot + "/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    STreeData70& sTree = AddTree(m_strRoot + "/tree.xml");
    ShaderJobTrees::AddRenderState(sTree, ShaderJobTrees::LitBranchState(sTree, "Moss"));
    Request({DirectX_11});
    m_exporter.m_sConfig.m_b3dShaders = true;
    m_exporter.m_sConfig.m_strShaderPath = m_strRoot + "/blocker";

    EXPECT_FALSE(RunPhase());
    const std::string strError = "<error>failed to create output folder [" + m_strRoot + "/blocker/shaders_directx11]\n";
    size_t uiErrors = 0;
    // Each search starts one character past the previous hit, so the loop counts the occurrences
    // and ends at npos. The message is expected twice, although both jobs want the same folder.
    for (size_t uiAt = m_strConsole.find(strError); uiAt != std::string::npos; uiAt = m_strConsole.find(strError, uiAt + 1))
        ++uiErrors;
    EXPECT_EQ(uiErrors, 2u) << m_strConsole;
    // The phase gives up before its summary line, so no compiler is started and no count is
    // recorded.
    EXPECT_EQ(m_strConsole.find("total jobs"), std::string::npos);
    EXPECT_TRUE(compiler.Runs().empty());
    EXPECT_TRUE(m_cCounts.empty());
}

// Erasing goes by folder and by extension: the requested platforms select the folders, and in each
// the sources, the .preprocessed files and that platform's own outputs go. Every folder gets the
// same eight files, so what is left shows both rules.
TEST_F(ShaderPhaseTest, ErasingOldShaderFiles)
{
    const std::vector<std::string> vPlanted = {"a.fx", "a.preprocessed", "a.fx11obj", "a.fx360obj",
                                               "a.updb", "a.fx9obj", "keep.txt", "a.asm"};
    const std::vector<std::string> vFolders = {"/raw/shaders_directx11", "/raw/shaders_xbox_360",
                                               "/raw/shaders_directx9", "/other/shaders_directx11"};
    for (const std::string& strFolder : vFolders)
    {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_strRoot + strFolder)));
        for (const std::string& strName : vPlanted)
        {
            // Opening for writing creates an empty file, and the destructor closes it at the end
            // of the loop body, before anything is erased.
            QFile file(QString::fromStdString(m_strRoot + strFolder + "/" + strName));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // Only file names: loaded or not, their folders are cleaned.
    m_exporter.m_vRawTreeFilenames = {m_strRoot + "/raw/tree.xml", m_strRoot + "/missing/tree.xml"};
    Request({DirectX_11, Xbox_360});
    m_exporter.m_sConfig.m_bEraseOld = true;
    // The second raw file lies in a folder that does not exist, so the call also has to get past a
    // missing folder.
    EraseOldShaderFiles(m_exporter, m_exporter.m_sConfig);

    EXPECT_EQ(Files(m_strRoot + "/raw/shaders_directx11"),
              QStringList({"a.asm", "a.fx360obj", "a.fx9obj", "a.updb", "keep.txt"}));
    // Here a.updb goes while a.fx11obj stays, the reverse of the DirectX_11 folder: outputs of
    // another platform are left alone.
    EXPECT_EQ(Files(m_strRoot + "/raw/shaders_xbox_360"), QStringList({"a.asm", "a.fx11obj", "a.fx9obj", "keep.txt"}));
    EXPECT_EQ(Files(m_strRoot + "/raw/shaders_directx9").size(), int(vPlanted.size())); // not requested
    EXPECT_EQ(Files(m_strRoot + "/other/shaders_directx11").size(), int(vPlanted.size())); // no raw file there

    // Under "-shader_path" the folders there are cleaned instead.
    m_exporter.m_sConfig.m_strShaderPath = m_strRoot + "/other";
    // No raw file lies in /other, yet its DirectX_11 folder is cleaned now, with the same files
    // left as beside the raw file before.
    EraseOldShaderFiles(m_exporter, m_exporter.m_sConfig);
    EXPECT_EQ(Files(m_strRoot + "/other/shaders_directx11"),
              QStringList({"a.asm", "a.fx360obj", "a.fx9obj", "a.updb", "keep.txt"}));
}

// CheckRequestedShaderCompilers has to run before the phase: it takes a platform whose compiler
// cannot be found out of the configuration, so that no jobs are built for it.
TEST_F(ShaderPhaseTest, AWithdrawnPlatformGetsNoShaders)
{
    Install(Xbox_One, SFakeCompilerBehaviour());
    // Nothing is created at this path, so the check finds no Xbox_360 compiler.
    m_store.SetCompilerPath(Xbox_360, QDir(m_store.Path()).filePath(QStringLiteral("no_xenon_fxc")));
    STreeData70& sTree = AddTree(m_strRoot + "/tree.xml");
    ShaderJobTrees::AddRenderState(sTree, ShaderJobTrees::LitBranchState(sTree, "Moss"));
    Request({Xbox_360, Xbox_One});
    m_exporter.m_sConfig.m_b3dShaders = true;

    // This capture must end before RunPhase starts its own.
    testing::internal::CaptureStdout();
    // Still true, with Xbox_One left to compile for.
    EXPECT_TRUE(CheckRequestedShaderCompilers(m_exporter.m_sConfig));
    const std::string strCheck = testing::internal::GetCapturedStdout();
    EXPECT_NE(strCheck.find("Cannot locate the Xbox_360 shader compiler"), std::string::npos);

    EXPECT_TRUE(RunPhase());
    // The total is two jobs, not four, so the withdrawn platform does not hold back the
    // percentages. With one platform left the lines show bare file names.
    EXPECT_EQ(m_strConsole, "[2] total jobs (1 vertex, 1 pixel)\n"
                            "[  50% ] s21_forward_ps.x1obj, [ 47 ] instrs\n"
                            "[ 100% ] s14021_w_forward_vs.x1obj, [ 47 ] instrs\n\n");
    // Not even the output folder is made for the withdrawn platform.
    EXPECT_FALSE(QDir(QString::fromStdString(m_strRoot + "/shaders_xbox_360")).exists());
    EXPECT_EQ(Files(m_strRoot + "/shaders_xbox_one"), QStringList({"s14021_w_forward_vs.x1obj", "s21_forward_ps.x1obj"}));
}

// Compares a run on one thread with a run on four. Threads finish in varying order, so the text
// lines are sorted before they are compared, while the percentages are left as printed and must
// rise in the same order in both runs.
TEST_F(ShaderPhaseTest, SeveralThreadsGiveTheSameOutcome)
{
    SFakeCompilerBehaviour sBehaviour;
    // The warning text is the same for each DirectX_11 job, so after sorting it does not matter
    // which job printed it.
    sBehaviour.m_strStdout = "warning X1: same for all\n";
    Install(DirectX_11, sBehaviour);
    Install(Xbox_One, SFakeCompilerBehaviour());
    for (const char* pFile : {"/a/one.xml", "/b/two.xml"})
        ShaderJobTrees::FillTree(AddTree(m_strRoot + pFile));
    Request({OpenGL_GLSL, DirectX_11, Xbox_One});
    m_exporter.m_sConfig.m_b3dShaders = true;
    m_exporter.m_sConfig.m_bBillboardShaders = true;
    m_exporter.m_sConfig.m_bLeaveSource = true;

    struct SOutcome
    {
        std::vector<std::string> m_vLines;       // without the percentages
        std::vector<std::string> m_vPercentages;
        CInstructionCountTable m_cCounts;
        QStringList m_files;
    };
    const auto run = [&](int nThreads) {
        omp_set_num_threads(nThreads);
        // Cleared so that the second run cannot pass on the counts of the first.
        m_cCounts.clear();
        EXPECT_TRUE(RunPhase());
        SOutcome sOutcome;
        for (const QString& strLine : QString::fromStdString(m_strConsole).split(QLatin1Char('\n')))
        {
            std::string strText = strLine.toStdString();
            // Progress lines start with a bracket and a space: "[  50% ] name" is split into "[
            // 50% ]" and " name". The summary "[108] total jobs" and the [Warning] lines do not
            // start that way and stay whole. Which percentage lands on which shader depends on the
            // finishing order, so the two parts are compared separately.
            if (strText.rfind("[ ", 0) == 0)
            {
                sOutcome.m_vPercentages.push_back(strText.substr(0, strText.find(']') + 1));
                strText = strText.substr(strText.find(']') + 1);
            }
            sOutcome.m_vLines.push_back(strText);
        }
        std::sort(sOutcome.m_vLines.begin(), sOutcome.m_vLines.end());
        sOutcome.m_cCounts = m_cCounts;
        for (const char* pFolder : {"/a/", "/b/"})
            for (const char* pPlatform : {"shaders_opengl_glsl", "shaders_directx11", "shaders_xbox_one"})
                for (const QString& strFile : Files(m_strRoot + pFolder + pPlatform))
                    sOutcome.m_files << QString::fromLatin1(pFolder) + pPlatform + "/" + strFile;
        return sOutcome;
    };
    const SOutcome sOne = run(1);
    const SOutcome sFour = run(4);
    EXPECT_EQ(sOne.m_vLines, sFour.m_vLines);
    EXPECT_EQ(sOne.m_vPercentages, sFour.m_vPercentages); // one line per step, every step once
    EXPECT_EQ(sOne.m_cCounts, sFour.m_cCounts);
    EXPECT_EQ(sOne.m_files, sFour.m_files);
    // 2 folders x 3 platforms x 18 jobs; OpenGL sources are their own objects.
    EXPECT_EQ(sOne.m_vPercentages.size(), 108u);
    // OpenGL gives 2 * 18 = 36 files. DirectX_11 and Xbox_One have 36 jobs each and keep a source
    // and an object for each, so 72 files apiece and 180 in total.
    EXPECT_EQ(sOne.m_files.size(), 36 + 2 * 72);
    // The same 18 names recur in both folders and on the platforms, so they collapse into 18
    // entries: 12 for the 3D shaders and 6 for billboards.
    EXPECT_EQ(sOne.m_cCounts.size(), 18u);
}
