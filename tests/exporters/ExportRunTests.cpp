// The export run: loading in command-line order with any thread count, the
// output files' platform and byte order, what the loading step does to a raw
// tree, the refusals, and the golden files of a small tree in both byte orders.

#include "ExportRunFixture.h"

#include "../core/CoreTestUtil.h"
#include "Core/Core.h"
#include "Core/CoordSys.h"
#include "ExporterTestTrees.h"
#include "TestDataFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <fstream>
#include <string>
#include <vector>

using ExportRunTest::RunExportOn;
using ExportRunTest::SExportRun;
using ExportRunTest::SmallRawTreeXml;
using ExportRunTest::WithoutTimeLine;

namespace
{
// GoogleTest builds a new fixture object for each test, so the files one test writes into m_folder
// are not seen by the next. Within a test the folder is shared: repeated runs on the same tree
// name overwrite the same .vrt file.
class ExportRunTests : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }
    // The core library's frame is process-wide; runs with "-coordsys" move it.
    void TearDown() override { Verdaxion::SetCoordSys(Verdaxion::COORD_SYS_RIGHT_HANDED_Z_UP); }

    // Returns the full path, ready to be a word of the command line. The check is an EXPECT
    // because the fatal ASSERT macros cannot be used in a function that returns a value.
    std::string WriteTree(const std::string& strName, const std::string& strXml = SmallRawTreeXml())
    {
        const std::string strPath = m_folder.WriteXml(strName, strXml);
        EXPECT_FALSE(strPath.empty());
        return strPath;
    }

    bool Exists(const std::string& strName) const
    {
        return QFileInfo::exists(QString::fromStdString(m_folder.Path(strName)));
    }

    CRawTreeFolder m_folder;
};

// The exporter prints the bare file name without its folder, and a space stands before the line
// break. Both matter, since the tests compare this text exactly.
std::string WrittenLine(const std::string& strName)
{
    return "VRT File: [ " + strName + " ] written successfully \n";
}
} // namespace

// Puts the bad file between two good ones, so the test shows both that the failure does not stop
// the later file and that the good files keep their order. Each kind of break runs serially and in
// parallel with the same expected text.
TEST_F(ExportRunTests, AFileThatDoesNotLoadIsLeftOutAndTheOthersFollowInOrder)
{
    enum EBreak { MISSING, MALFORMED, TRUNCATED_LOD_FILE };
    for (const EBreak eBreak : {MISSING, MALFORMED, TRUNCATED_LOD_FILE})
        for (const bool bParallel : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "break " << eBreak << (bParallel ? ", parallel" : ""));
            // A folder of its own for each combination: with a shared one, an a.vrt or c.vrt left
            // by an earlier pass would satisfy the existence checks below.
            CRawTreeFolder folder;
            const std::string strFirst = folder.WriteXml("a.xml", SmallRawTreeXml());
            const std::string strThird = folder.WriteXml("c.xml", SmallRawTreeXml());
            const std::string strSecond = folder.Path("b.xml");
            std::string strReaderLine;
            // For MISSING nothing is written, so b.xml is just a path to a file that does not
            // exist.
            if (eBreak == MALFORMED)
            {
                // The text is 25 bytes long with both elements still open, so the byte 24 in the
                // expected message, counted from zero, is its last character.
                ASSERT_TRUE(WriteTextFile(strSecond, "<VerdaxionRaw><Materials>"));
            }
            if (eBreak == TRUNCATED_LOD_FILE)
            {
                // Here the XML itself is sound. The damage sits in the binary file for LOD 0
                // beside it, which holds one branch block and then a single 32-bit value with
                // nothing behind it. This is the one break that also makes the geometry reader
                // print a line of its own.
                ASSERT_TRUE(WriteTextFile(strSecond, SmallRawTreeXml()));
                CRawLodFileBuilder builder;
                builder.Block(MakeRawGeometry(RAW_GEOMETRY_BRANCH, 1, 4)).UInt32(7);
                ASSERT_TRUE(folder.WriteLod("b", 0, builder));
                strReaderLine = "<error> LOD geometry file [" + folder.Path("b_LOD0.bin") + "] is damaged";
            }

            std::vector<std::string> vWords = {strFirst, strSecond, strThird};
            if (bParallel)
                vWords.insert(vWords.begin(), "-parallel");
            const SExportRun sRun = RunExportOn(vWords);
            // One file that fails to load is enough to make the whole run return false, even
            // though the other two are written.
            EXPECT_FALSE(sRun.m_bResult);
            const std::string strOutput = WithoutTimeLine(sRun.m_strOutput);
            const char* const pReason = eBreak == MISSING     ? "it cannot be opened (No such file or directory)"
                                        : eBreak == MALFORMED ? "it is not well-formed XML (Start-end tags mismatch at byte 24)"
                                                              : "its content is damaged";
            // The load error stands before both written lines although b.xml is second on the
            // command line, because loading is finished for all files before the first one is
            // written.
            const std::string strExpectedEnd = "<error> Failed to load intermediate file [" + strSecond + "]: " +
                                               pReason + "\n" + WrittenLine("a.vrt") + WrittenLine("c.vrt");
            // Must be fatal: the sizes are unsigned, so on shorter output the subtraction below
            // would wrap and substr would throw.
            ASSERT_GE(strOutput.size(), strExpectedEnd.size()) << strOutput;
            EXPECT_EQ(strOutput.substr(strOutput.size() - strExpectedEnd.size()), strExpectedEnd);
            // Only the reader's own line for the damaged file comes before it.
            const std::string strBefore = strOutput.substr(0, strOutput.size() - strExpectedEnd.size());
            if (strReaderLine.empty())
            {
                EXPECT_EQ(strBefore, "");
            }
            else
            {
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix test. What follows the prefix in the reader's line is left open.
                EXPECT_EQ(strBefore.rfind(strReaderLine, 0), 0u) << strBefore;
            }

            EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder.Path("a.vrt"))));
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(folder.Path("b.vrt"))));
            EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder.Path("c.vrt"))));
            // The failed file keeps its slot in m_vRawTrees, so an index there is still the file's
            // position on the command line.
            EXPECT_TRUE(sRun.m_pExporter->m_vRawTrees[0].m_bLoaded);
            EXPECT_FALSE(sRun.m_pExporter->m_vRawTrees[1].m_bLoaded);
            EXPECT_TRUE(sRun.m_pExporter->m_vRawTrees[2].m_bLoaded);
        }
}

// Exact equality proves two things: the parallel run reports the files in command-line order, and
// a run without errors prints nothing besides these lines and the time.
TEST_F(ExportRunTests, WhenEveryFileLoadsTheRunSucceeds)
{
    std::vector<std::string> vWords = {"-parallel"};
    for (const char* pName : {"a.xml", "b.xml", "c.xml", "d.xml"})
        vWords.push_back(WriteTree(pName));
    const SExportRun sRun = RunExportOn(vWords);
    EXPECT_TRUE(sRun.m_bResult);
    EXPECT_EQ(WithoutTimeLine(sRun.m_strOutput),
              WrittenLine("a.vrt") + WrittenLine("b.vrt") + WrittenLine("c.vrt") + WrittenLine("d.vrt"));
}

TEST_F(ExportRunTests, TheFirstRequestedPlatformDecidesPlatformAndByteOrder)
{
    struct SCase
    {
        std::vector<std::string> m_vSwitches;
        const char*              m_pPlatform;
        bool                     m_bBigEndian;
    };
    // "First" means first in the platform flags' own order, not on the command line: "-360" is
    // typed before "-dx11", yet DirectX_11 wins. With no platform switch the run falls back to
    // DirectX_9, little-endian.
    const SCase aCases[] = {
        {{}, "DirectX_9", false},
        {{"-360", "-dx11"}, "DirectX_11", false},
        {{"-360", "-ps3"}, "Xbox_360", true},
        {{"-ps3"}, "PlayStation_3", true},
        {{"-psvita", "-orbis"}, "PlayStation_4", false},
    };
    const std::string strTree = WriteTree("tree.xml");
    for (const SCase& sCase : aCases)
    {
        SCOPED_TRACE(sCase.m_pPlatform);
        std::vector<std::string> vWords = sCase.m_vSwitches;
        // Report level 1 is what brings out the line with the file size and platform name; at the
        // default level 0 a run prints no such line.
        vWords.insert(vWords.end(), {"-report", "1", strTree});
        const SExportRun sRun = RunExportOn(vWords);
        EXPECT_TRUE(sRun.m_bResult);
        EXPECT_NE(sRun.m_strOutput.find(std::string(" KB file for ") + sCase.m_pPlatform + ")\n"), std::string::npos)
            << sRun.m_strOutput;
        const std::vector<uint8_t> vBytes = ExporterTest::ReadFile(m_folder.Path("tree.vrt"));
        // Guards the index below. The byte at offset 16 of the file records the byte order, 1 for
        // big-endian and 0 for little-endian.
        ASSERT_GT(vBytes.size(), 16u);
        EXPECT_EQ(vBytes[16], sCase.m_bBigEndian ? 1 : 0);
    }
}

// The file always holds three LODs and only the LodEnabled attribute changes. Both the raw tree
// and the converted one are counted, since the surplus LODs must be gone from each.
TEST_F(ExportRunTests, WithoutLodsEnabledOnlyTheFirstLodIsKept)
{
    for (const bool bLodEnabled : {false, true})
    {
        const SExportRun sRun = RunExportOn({WriteTree("tree.xml", SmallRawTreeXml(3, bLodEnabled))});
        const size_t nExpected = bLodEnabled ? 3u : 1u;
        EXPECT_EQ(sRun.m_pExporter->m_vRawTrees[0].m_aLods.size(), nExpected);
        EXPECT_EQ(sRun.m_pExporter->m_vTrees70[0].m_vLods.size(), nExpected);
    }
}

TEST_F(ExportRunTests, TheCoordinateSystemIsRecordedAndConverted)
{
    struct SCase
    {
        const char* m_pValue;
        int         m_nRecorded;
    };
    const std::string strTree = WriteTree("tree.xml");
    // Vertex 1 of MakeRawGeometry: field k holds 1 + k / 64, so the anchor is
    // (1, 1 + 1/64, 1 + 2/64).
    const float fX = 1.0f, fY = 1.0f + 1.0f / 64.0f, fZ = 1.0f + 2.0f / 64.0f;
    // Only 0 or 1 is ever recorded here: 4 ends up as 0, 5 as 1, and the unknown 9 falls back to
    // 0.
    for (const SCase& sCase : {SCase{"0", 0}, SCase{"1", 1}, SCase{"4", 0}, SCase{"5", 1}, SCase{"9", 0}})
    {
        SCOPED_TRACE(sCase.m_pValue);
        const SExportRun sRun = RunExportOn({"-coordsys", sCase.m_pValue, strTree});
        EXPECT_EQ(sRun.m_pExporter->m_vTrees70[0].m_nCoordinateSystem, sCase.m_nRecorded);
        // The library's process-wide setting has to agree with the value stored in the tree, which
        // is why TearDown must put it back for later tests.
        EXPECT_EQ(Verdaxion::GetCoordSysType(), sCase.m_nRecorded);
        const float* afAnchor = sRun.m_pExporter->m_vRawTrees[0].m_aLods[0].m_vBranches[0].m_vVertices[1].m_afAnchor;
        // System 1 swaps the last two axes and negates the old y: (1, 1.015625, 1.03125) becomes
        // (1, 1.03125, -1.015625). These fractions are exact in a float, so comparing with == is
        // sound.
        const std::vector<float> vExpected =
            sCase.m_nRecorded == 1 ? std::vector<float>({fX, fZ, -fY}) : std::vector<float>({fX, fY, fZ});
        EXPECT_EQ(std::vector<float>(afAnchor, afAnchor + 3), vExpected);
    }
}

TEST_F(ExportRunTests, TheTreeIsNamedAfterItsFileWhateverThePathsLength)
{
    std::string strFolder = m_folder.Path("");
    for (int nLevel = 0; nLevel < 3; ++nLevel)
    {
        // Each level adds 120 letters, ".d" and a slash, 123 characters in all, so three levels
        // add 369 and pass the 360 asserted below while each single folder name stays short. The
        // dots in the folder names must not be mistaken for the file's extension.
        strFolder += std::string(120, char('a' + nLevel)) + ".d/";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(strFolder)));
    }
    const std::string strPath = strFolder + "my tree.v2.xml";
    ASSERT_GT(strPath.size(), 360u);
    ASSERT_TRUE(WriteTextFile(strPath, SmallRawTreeXml()));
    const SExportRun sRun = RunExportOn({strPath});
    EXPECT_TRUE(sRun.m_bResult);
    // Only the last extension is removed; the earlier dot and the space stay in the name.
    EXPECT_EQ(sRun.m_pExporter->m_vTrees70[0].m_strTreeName, "my tree.v2");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(strFolder + "my tree.v2.vrt")));
}

TEST_F(ExportRunTests, UnifiedShadersOnAPlatformWithoutThemRefuseTheRun)
{
    const std::string strTree = WriteTree("tree.xml");
    const SExportRun sRun = RunExportOn({"-merge_materials", "5", "-dx9", strTree});
    EXPECT_FALSE(sRun.m_bResult);
    // Compared whole, without WithoutTimeLine, because a refused run stops before it prints a
    // time. The empty m_vRawTrees below shows that it also stops before loading anything.
    EXPECT_EQ(sRun.m_strOutput, "\n<error> 'Unified shaders' compilation mode not supported for platform [DirectX_9]\n\n");
    EXPECT_FALSE(Exists("tree.vrt"));
    EXPECT_TRUE(sRun.m_pExporter->m_vRawTrees.empty());
}

TEST_F(ExportRunTests, ATreeWithoutGeometryIsWrittenWithAWarning)
{
    // Zero LODs give an empty "Lods" element, while the materials are still present. The run
    // counts as a success all the same, and the warning must come directly after the written line.
    const std::string strPath = WriteTree("bare.xml", ExportRunTest::SmallRawTreeXml(0));
    const SExportRun sRun = RunExportOn({strPath});
    EXPECT_TRUE(sRun.m_bResult);
    const std::string strVrt = m_folder.Path("bare.vrt");
    EXPECT_TRUE(Exists("bare.vrt"));
    const std::string strWarning =
        "[Warning]: [" + strVrt + "] has no geometry; the run-time library will not load it\n";
    EXPECT_NE(sRun.m_strOutput.find(WrittenLine("bare.vrt") + strWarning), std::string::npos) << sRun.m_strOutput;

    // What the warning promises.
    Verdaxion::CCore cCore;
    EXPECT_FALSE(cCore.LoadTree(strVrt.c_str()));
    // Takes out whatever the refused load left in the core library, so it cannot be counted by a
    // later test in the same process.
    CoreTest::DrainCoreMessages();
}

// The same small raw tree, written by the test, exported little-endian (no
// platform) and big-endian ("-ps3"): the bytes match the committed files, and
// both load through the core reader.
TEST_F(ExportRunTests, ASmallTreeMatchesItsGoldenFilesInBothByteOrders)
{
    struct SCase
    {
        std::vector<std::string> m_vSwitches;
        const char*              m_pGolden;
        bool                     m_bBigEndian;
    };
    const SCase aCases[] = {
        {{}, "export_run/small_tree_little.vrt", false},
        {{"-ps3"}, "export_run/small_tree_big.vrt", true},
    };
    const std::string strTree = WriteTree("small_tree.xml", SmallRawTreeXml(2));
    for (const SCase& sCase : aCases)
    {
        SCOPED_TRACE(sCase.m_pGolden);
        std::vector<std::string> vWords = sCase.m_vSwitches;
        vWords.push_back(strTree);
        const SExportRun sRun = RunExportOn(vWords);
        ASSERT_TRUE(sRun.m_bResult) << sRun.m_strOutput;
        const std::string strVrt = m_folder.Path("small_tree.vrt");
        const std::vector<uint8_t> vWritten = ExporterTest::ReadFile(strVrt);

        std::string strError;
        const std::vector<uint8_t> vGolden = ReadTestDataFile(sCase.m_pGolden, strError);
        // An empty result means the golden file could not be used. Stopping here reports the
        // reader's own reason instead of a misleading byte difference.
        ASSERT_FALSE(vGolden.empty()) << strError;
        if (vWritten != vGolden)
        {
            // Both cases write the same small_tree.vrt, so the next run would overwrite these
            // bytes. The copy in the test temp folder keeps them for comparison. The failure is
            // not fatal, so the load checks below still run.
            const std::string strKept = testing::TempDir() + QFileInfo(sCase.m_pGolden).fileName().toStdString();
            std::ofstream(strKept, std::ios::binary)
                .write(reinterpret_cast<const char*>(vWritten.data()), static_cast<std::streamsize>(vWritten.size()));
            ADD_FAILURE() << "the written bytes differ from the golden file; they are kept in " << strKept;
        }

        // Emptied before the load, so the count below covers this load alone. Reading the
        // big-endian file leaves one message, the little-endian file none.
        CoreTest::DrainCoreMessages();
        Verdaxion::CCore cCore;
        ASSERT_TRUE(cCore.LoadTree(strVrt.c_str()));
        const std::vector<std::string> vMessages = CoreTest::DrainCoreMessages();
        EXPECT_EQ(vMessages.size(), sCase.m_bBigEndian ? 1u : 0u);
        const Verdaxion::STreeGeometry& sGeometry = cCore.GetGeometry();
        ASSERT_EQ(sGeometry.m_nNumLods, 2);
        // Each LOD: a draw call per item, the branch's 4 vertices (two
        // triangles) and the leaf's 3 (one).
        for (int nLod = 0; nLod < 2; ++nLod)
        {
            // Fatal, since both draw calls are indexed below. They follow the order of the raw
            // items: branch first, then leaf.
            ASSERT_EQ(sGeometry.m_pLods[nLod].m_nNumDrawCalls, 2);
            EXPECT_EQ(sGeometry.m_pLods[nLod].GetDrawCalls()[0].m_nNumVertices, 4);
            EXPECT_EQ(sGeometry.m_pLods[nLod].GetDrawCalls()[0].m_nNumIndices, 6);
            EXPECT_EQ(sGeometry.m_pLods[nLod].GetDrawCalls()[1].m_nNumVertices, 3);
            EXPECT_EQ(sGeometry.m_pLods[nLod].GetDrawCalls()[1].m_nNumIndices, 3);
        }
    }
}

TEST_F(ExportRunTests, TheShaderPhaseRunsBeforeTheFilesAndItsFailureFailsTheRun)
{
    const std::string strTree = WriteTree("tree.xml");
    // OpenGL needs no compiler: the generated sources are the shaders.
    const SExportRun run = RunExportOn({"-opengl", "-billboard_shaders", "-template_path", VRT_SHADER_TEMPLATES, strTree});
    EXPECT_TRUE(run.m_bResult) << run.m_strOutput;
    const std::string strOutput = WithoutTimeLine(run.m_strOutput);
    // Only the billboard shaders are asked for, which makes one vertex and one pixel job.
    const size_t nJobs = strOutput.find("[2] total jobs (1 vertex, 1 pixel)\n");
    EXPECT_NE(nJobs, std::string::npos) << strOutput;
    const size_t nWritten = strOutput.find(WrittenLine("tree.vrt"));
    // Needs its own check: npos is the largest size_t, so a missing written line would pass the
    // order comparison below.
    EXPECT_NE(nWritten, std::string::npos) << strOutput;
    EXPECT_LT(nJobs, nWritten) << strOutput;
    const QDir shaders(QString::fromStdString(m_folder.Path("shaders_opengl_glsl")));
    EXPECT_FALSE(shaders.entryList({QStringLiteral("*.glsl")}, QDir::Files).isEmpty()) << strOutput;

    // Without its templates every job fails, and so does the run; the file is still written.
    const SExportRun failed = RunExportOn({"-opengl", "-billboard_shaders", "-template_path",
                                           m_folder.Path("no_templates"), strTree});
    EXPECT_FALSE(failed.m_bResult);
    EXPECT_TRUE(Exists("tree.vrt"));
}
