// The export run's report on a written .vrt file: digit grouping, the size
// and LOD lines, the draw-call lines with their shader labels, and what each
// report level prints.

#include "run/ExportReports.h"

#include "materials/PassRenderStates.h"
#include "shaders/ShaderNaming.h"
#include "run/Vrt70Exporter.h"

#include <gtest/gtest.h>

#include <string>

using namespace Verdaxion;

namespace
{
// A draw call of nVertices positions and nTriangles triangles of the state.
SDrawCall DrawCall(int nState, int nVertices, int nTriangles, bool b32BitIndices = false)
{
    SDrawCall sDrawCall;
    sDrawCall.m_nRenderStateIndex = nState;
    // The report counts come from these array sizes: three floats per position and three indices
    // per triangle, so 1,234 vertices need 3,702 floats. The contents do not matter and stay zero.
    sDrawCall.m_vPositions.assign(size_t(3 * nVertices), 0.0f);
    sDrawCall.m_vIndices.assign(size_t(3 * nTriangles), 0u);
    sDrawCall.m_b32BitIndices = b32BitIndices;
    return sDrawCall;
}

// Two render states (24- and 32-byte vertices); LOD 0 with two draw calls,
// LOD 1 with one of 32-bit indices.
void ReportTree(STreeData70& sTree)
{
    sTree.m_v3dRenderStates.assign(2, STreeData70::NewRenderState());
    sTree.m_v3dRenderStates[0].m_sVertexDecl.m_uiVertexSize = 24;
    sTree.m_v3dRenderStates[1].m_sVertexDecl.m_uiVertexSize = 32;
    sTree.m_v3dRenderStates[1].m_bLeavesPresent = 1;
    sTree.m_vLods.resize(2);
    // Together with the second draw call this gives LOD 0 its totals: 1,234 + 4 = 1,238 vertices
    // and 2,000 + 2 = 2,002 triangles.
    sTree.m_vLods[0].m_vDrawCalls.push_back(DrawCall(0, 1234, 2000));
    sTree.m_vLods[0].m_vDrawCalls[0].m_abGeometryKinds[GEOMETRY_KIND_BRANCHES] = true;
    sTree.m_vLods[0].m_vDrawCalls[0].m_abGeometryKinds[GEOMETRY_KIND_LEAVES] = true;
    sTree.m_vLods[0].m_vDrawCalls.push_back(DrawCall(1, 4, 2));
    sTree.m_vLods[0].m_vDrawCalls[1].m_abGeometryKinds[GEOMETRY_KIND_FACING_LEAVES] = true;
    // 70,000 vertices go beyond what 16-bit indices can address, but the flag has to be passed
    // explicitly: DrawCall does not derive it from the count.
    sTree.m_vLods[1].m_vDrawCalls.push_back(DrawCall(1, 70000, 1000000, true));
    sTree.m_vLods[1].m_vDrawCalls[0].m_abGeometryKinds[GEOMETRY_KIND_RIGID_MESHES] = true;
}

// Forms the label from the same naming functions the shaders get their names from. The report
// tests thus check layout and choice of state, and stay valid when the naming rules change.
std::string Vs(const SRenderState& sState, const STreeData70& sTree, const char* pExtension)
{
    return std::string(GetVertexShaderName(sState, sTree.m_sWind, sTree.m_nNumShadowMaps).c_str()) + "_vs." +
           pExtension;
}

// Unlike the vertex shader name, the pixel shader name does not depend on the tree's wind.
std::string Ps(const SRenderState& sState, const STreeData70& sTree, const char* pExtension)
{
    return std::string(GetPixelShaderName(sState, sTree.m_nNumShadowMaps).c_str()) + "_ps." + pExtension;
}

// Returns everything PrintTreeReport writes to standard output. The path has folders in front so
// that the tests can see the report shorten it to "tree.vrt". A negative nBytes stands for a file
// that was not written.
std::string TreeReport(const CVrt70Exporter& cExporter, const STreeData70& sTree, int nBytes,
                       ShaderPlatform ePlatform = DirectX_9, const CInstructionCountTable& tCounts = {})
{
    testing::internal::CaptureStdout();
    PrintTreeReport(cExporter, sTree, "out/dir/tree.vrt", ePlatform, nBytes, tCounts);
    return testing::internal::GetCapturedStdout();
}
} // namespace

TEST(ExportReports, GroupDigits)
{
    // The cases cover the edges of grouping: 1005 needs its inner zeros kept ("1,005", not "1,5"),
    // 999 and 100000 must not start with a comma, and INT32_MIN has no positive counterpart in 32
    // bits, so simply negating it would overflow.
    const std::pair<int32_t, const char*> aCases[] = {
        {0, "0"},           {7, "7"},           {999, "999"},          {1000, "1,000"},
        {1005, "1,005"},    {100000, "100,000"}, {1000000, "1,000,000"}, {12345678, "12,345,678"},
        {999999999, "999,999,999"}, {1000000000, "1,000,000,000"}, {2147483647, "2,147,483,647"},
        {-1005, "-1,005"},  {INT32_MIN, "-2,147,483,648"},
    };
    for (const auto& sCase : aCases)
        EXPECT_EQ(GroupDigits(sCase.first), sCase.second) << sCase.first;
}

TEST(ExportReports, AtLevelZeroOnlyTheWrittenLineIsPrinted)
{
    STreeData70 sTree;
    ReportTree(sTree);
    for (const int nLevel : {0, -1})
    {
        CVrt70Exporter cExporter;
        cExporter.m_nReportLevel = nLevel;
        // At this level the size is left out: the 5000 bytes appear nowhere in the line.
        EXPECT_EQ(TreeReport(cExporter, sTree, 5000), "VRT File: [ tree.vrt ] written successfully \n");
        // A file that was not written has no report at any level.
        EXPECT_EQ(TreeReport(cExporter, sTree, -1), "");
    }
    CVrt70Exporter cDetailed;
    cDetailed.m_nReportLevel = 1;
    EXPECT_EQ(TreeReport(cDetailed, sTree, -1), "");
}

TEST(ExportReports, TheDetailedReportListsLodsAndDrawCalls)
{
    STreeData70 sTree;
    ReportTree(sTree);
    const SRenderState& s0 = sTree.m_v3dRenderStates[0];
    const SRenderState& s1 = sTree.m_v3dRenderStates[1];
    const char* pExt = GetShaderPlatformInfo(DirectX_9).m_strObjectExtension;
    // The <t+> and <t-> marks are part of the raw output and have to balance: each LOD opens a
    // level for its draw calls and closes it again, and the last line also closes the level of the
    // LOD list.
    const std::string strExpected =
        "VRT File: [ tree.vrt ] written successfully (1 KB file for DirectX_9)\n"
        "<t+>LOD 0: 2,002 triangles, 1,238 vertices,  16-bit indices, 2 draw calls\n"
        "<t+>Draw call 0: 24-byte vertex, 2,000 triangles, 1,234 vertices, mat: 0, geometries: [ branches,  leaves ]\n"
        " vs: [ " + Vs(s0, sTree, pExt) + " ] \n"
        " ps: [ " + Ps(s0, sTree, pExt) + " ]\n"
        "Draw call 1: 32-byte vertex, 2 triangles, 4 vertices, mat: 1, geometries: [ facing leaves ]\n"
        " vs: [ " + Vs(s1, sTree, pExt) + " ] \n"
        " ps: [ " + Ps(s1, sTree, pExt) + " ]\n"
        "<t->LOD 1: 1,000,000 triangles, 70,000 vertices,  32-bit indices, 1 draw call\n"
        "<t+>Draw call 0: 32-byte vertex, 1,000,000 triangles, 70,000 vertices, mat: 1, geometries: [ rigid meshes ]\n"
        " vs: [ " + Vs(s1, sTree, pExt) + " ] \n"
        " ps: [ " + Ps(s1, sTree, pExt) + " ]\n"
        "<t-><t->\n";
    // Any level above 2 reports like level 1.
    for (const int nLevel : {1, 3})
    {
        CVrt70Exporter cExporter;
        cExporter.m_nReportLevel = nLevel;
        // 1536 bytes are one and a half KB and are reported as 1 KB, so the size is rounded down.
        EXPECT_EQ(TreeReport(cExporter, sTree, 1536), strExpected);
    }
}

TEST(ExportReports, IndexSizesAndEmptyLods)
{
    STreeData70 sTree;
    ReportTree(sTree);
    // Draw call 0 keeps 16-bit indices, so LOD 0 now mixes both sizes and must name both.
    sTree.m_vLods[0].m_vDrawCalls[1].m_b32BitIndices = true;
    // Becomes LOD 2 without draw calls. There is no index size to report then, and the list of
    // draw calls opens and closes with nothing in between.
    sTree.m_vLods.emplace_back();
    CVrt70Exporter cExporter;
    cExporter.m_nReportLevel = 1;
    // The size is a whole number of KB and large enough to need a digit group: 2047 * 1024 bytes
    // give "2,047 KB".
    const std::string strReport = TreeReport(cExporter, sTree, 2047 * 1024, Xbox_360);
    EXPECT_EQ(strReport.find("VRT File: [ tree.vrt ] written successfully (2,047 KB file for Xbox_360)\n"), 0u);
    EXPECT_NE(strReport.find("LOD 0: 2,002 triangles, 1,238 vertices,  16 & 32-bit indices, 2 draw calls\n"),
              std::string::npos);
    EXPECT_NE(strReport.find("LOD 2: 0 triangles, 0 vertices,  unknown index size, 0 draw call\n<t+><t->"),
              std::string::npos);
}

TEST(ExportReports, TheGeometryListNamesEveryKindOfTheDrawCall)
{
    struct SCase
    {
        std::vector<int> m_vKinds;
        const char*      m_pList;
    };
    // An empty list keeps a single space between the brackets, and names are separated by a comma
    // and two spaces. The last case uses the plain numbers 0 to 4 and so fixes the order in which
    // the kinds are listed.
    const SCase aCases[] = {
        {{}, "geometries: [ ]\n"},
        {{GEOMETRY_KIND_FRONDS_AND_CAPS}, "geometries: [ fronds ]\n"},
        {{GEOMETRY_KIND_BRANCHES, GEOMETRY_KIND_LEAVES}, "geometries: [ branches,  leaves ]\n"},
        {{GEOMETRY_KIND_LEAVES, GEOMETRY_KIND_RIGID_MESHES}, "geometries: [ leaves,  rigid meshes ]\n"},
        {{0, 1, 2, 3, 4}, "geometries: [ branches,  fronds,  leaves,  facing leaves,  rigid meshes ]\n"},
    };
    CVrt70Exporter cExporter;
    for (const SCase& sCase : aCases)
    {
        STreeData70 sTree;
        ReportTree(sTree);
        SDrawCall& sDrawCall = sTree.m_vLods[0].m_vDrawCalls[0];
        // ReportTree has already marked this draw call as branches and leaves, and these marks
        // would otherwise appear in every case.
        std::fill(std::begin(sDrawCall.m_abGeometryKinds), std::end(sDrawCall.m_abGeometryKinds), false);
        for (const int nKind : sCase.m_vKinds)
            sDrawCall.m_abGeometryKinds[nKind] = true;
        testing::internal::CaptureStdout();
        PrintDrawCallReport(cExporter, sTree, DirectX_9, sTree.m_vLods[0], {});
        const std::string strReport = testing::internal::GetCapturedStdout();
        // The "mat: 0, " in front ties the match to draw call 0, since the other draw call of this
        // LOD uses state 1.
        EXPECT_NE(strReport.find(std::string("mat: 0, ") + sCase.m_pList), std::string::npos) << strReport;
    }
}

TEST(ExportReports, ShadowAndDepthPassesAddLabelsInOrder)
{
    STreeData70 sTree;
    ReportTree(sTree);
    sTree.m_vLods.resize(1);
    sTree.m_vLods[0].m_vDrawCalls.resize(1);
    sTree.m_nNumShadowMaps = 2;
    // The pass states are copied from the main states, so they can be made only after ReportTree
    // has filled those. The references below are taken afterwards, because making the states again
    // would invalidate them.
    MakeDepthRenderStates(sTree);
    MakeShadowRenderStates(sTree);
    const char* pExt = GetShaderPlatformInfo(DirectX_11).m_strObjectExtension;
    const SRenderState& sMain = sTree.m_v3dRenderStates[0];
    const SRenderState& sShadow = sTree.m_vShadowRenderStates[0];
    const SRenderState& sDepth = sTree.m_vDepthRenderStates[0];

    CVrt70Exporter cExporter;
    // The report needs the passes switched on in the exporter's configuration as well as the pass
    // states in the tree.
    cExporter.m_sConfig.m_eShadowMaps = 2;
    cExporter.m_sConfig.m_bDepth = true;
    testing::internal::CaptureStdout();
    PrintDrawCallReport(cExporter, sTree, DirectX_11, sTree.m_vLods[0], {});
    const std::string strReport = testing::internal::GetCapturedStdout();
    // The order is main, shadow cast, depth prepass on both lines. The spacing around the commas
    // is uneven: the vertex line has a space before its first comma and the pixel line does not.
    const std::string strLines = " vs: [ " + Vs(sMain, sTree, pExt) + " ] , shadow_cast: [ " +
                                 Vs(sShadow, sTree, pExt) + " ] , depth_prepass: [ " + Vs(sDepth, sTree, pExt) +
                                 " ] \n ps: [ " + Ps(sMain, sTree, pExt) + " ], shadow_cast: [ " +
                                 Ps(sShadow, sTree, pExt) + " ] , depth_prepass: [ " + Ps(sDepth, sTree, pExt) +
                                 " ] \n<t->";
    // Without this check a short report would make the unsigned subtraction below wrap around, and
    // substr would throw.
    ASSERT_GE(strReport.size(), strLines.size());
    EXPECT_EQ(strReport.substr(strReport.size() - strLines.size()), strLines);
    // The three passes have three different shader names.
    EXPECT_NE(Vs(sMain, sTree, pExt), Vs(sShadow, sTree, pExt));
    EXPECT_NE(Vs(sMain, sTree, pExt), Vs(sDepth, sTree, pExt));
    EXPECT_NE(Ps(sShadow, sTree, pExt), Ps(sDepth, sTree, pExt));
}

TEST(ExportReports, LabelsShowTheInstructionCountsOfTheTable)
{
    STreeData70 sTree;
    ReportTree(sTree);
    const SRenderState& sState = sTree.m_v3dRenderStates[0];
    const std::string strVertexName = GetVertexShaderName(sState, sTree.m_sWind, sTree.m_nNumShadowMaps).c_str();
    const std::string strPixelName = GetPixelShaderName(sState, sTree.m_nNumShadowMaps).c_str();
    // The count 5 is filed under the pixel shader's name but with the vertex suffix, so a lookup
    // that ignored the suffix would wrongly print it.
    const CInstructionCountTable tCounts = {{strVertexName + "_vs", 123}, {strPixelName + "_vs", 5}};
    const char* pExt = GetShaderPlatformInfo(DirectX_11).m_strObjectExtension;

    EXPECT_EQ(ShaderReportLabel(sState, sTree, tCounts, DirectX_11, true),
              strVertexName + "_vs." + pExt + ", 123 instrs");
    // Only a count stored under the pixel shader's own name counts.
    EXPECT_EQ(ShaderReportLabel(sState, sTree, tCounts, DirectX_11, false), strPixelName + "_ps." + pExt);
    // With an empty table the label ends after the extension, with no count and no trailing comma.
    EXPECT_EQ(ShaderReportLabel(sState, sTree, {}, DirectX_11, true), strVertexName + "_vs." + pExt);
}

TEST(ExportReports, TheVeryDetailedReportAddsStatesAndDeclarations)
{
    STreeData70 sTree;
    ReportTree(sTree);
    sTree.m_vLods.resize(1);
    sTree.m_vLods[0].m_vDrawCalls.resize(1);
    CVrt70Exporter cExporter;
    cExporter.m_nReportLevel = 2;
    testing::internal::CaptureStdout();
    PrintDrawCallReport(cExporter, sTree, DirectX_9, sTree.m_vLods[0], {});
    const std::string strReport = testing::internal::GetCapturedStdout();
    const size_t nPixelLine = strReport.find(" ps: [ ");
    // The state report starts directly after the closing bracket of the pixel shader label, one
    // level deeper.
    const size_t nStateReport = strReport.find("]\n<t+>Ambient contrast mode: ");
    // The wind line ends the state report. Its level closes and the next one opens for the
    // declaration, with nothing but a line break inside, before the remaining levels close.
    const size_t nDeclaration = strReport.find("Wind LOD mode: disabled\n<t-><t+>\n<t-><t->");
    EXPECT_NE(nPixelLine, std::string::npos);
    EXPECT_LT(nPixelLine, nStateReport);
    EXPECT_NE(nDeclaration, std::string::npos) << strReport;
}
