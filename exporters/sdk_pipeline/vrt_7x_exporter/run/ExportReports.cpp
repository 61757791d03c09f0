/*
 * Builds the console report for one written .vrt file and the text pieces it is made of.
 * PrintTreeReport prints the result line, then one line per LOD, and hands each LOD to
 * PrintDrawCallReport, which resolves each draw call's render state and prints its shader labels
 * for the passes in use. The labels come from ShaderReportLabel, which joins a shader's name with
 * the instruction count stored under that name. The functions keep no state of their own: the
 * report level and pass settings are read from the run object, and the tree and the count table
 * are only read.
 */
#include "run/ExportReports.h"

#include "run/ExporterConsole.h"
#include "ExporterFiles.h"
#include "ExporterUtilities.h"
#include "materials/RenderStateReports.h"
#include "shaders/ShaderNaming.h"
#include "run/Vrt70Exporter.h"

#include <QString>

namespace Verdaxion
{

namespace
{

// The label of the pass's state at nIndex; empty when the pass has none there.
std::string PassLabel(const std::vector<SRenderState>& vStates, int nIndex, const STreeData70& sTree,
                      const CInstructionCountTable& tInstructionCounts, ShaderPlatform ePlatform, bool bVertex)
{
    // The caller has checked the index against the main pass's list only. The shadow and depth
    // lists have lengths of their own, so the index is checked again for the list at hand, and a
    // pass without a state prints an empty label.
    if (nIndex < 0 || size_t(nIndex) >= vStates.size( ))
        return std::string( );
    return ShaderReportLabel(vStates[size_t(nIndex)], sTree, tInstructionCounts, ePlatform, bVertex);
}

// The labels of the main pass and, as the run asks for them, the shadow-cast
// and depth-prepass passes, after the line's lead-in (" vs: [ " or " ps: [ ").
void PrintShaderLine(const CVrt70Exporter& cExporter, const STreeData70& sTree, int nIndex, ShaderPlatform ePlatform,
                     const CInstructionCountTable& tInstructionCounts, bool bVertex)
{
    const char* pLeadIn = bVertex ? " vs: [ %s ] " : " ps: [ %s ]";
    PrintConsoleLine(pLeadIn,
                     PassLabel(sTree.m_v3dRenderStates, nIndex, sTree, tInstructionCounts, ePlatform, bVertex).c_str( ));
    // The same index is used in all three lists: a draw call's shadow and depth states sit at the
    // position of its main state.
    if (cExporter.m_sConfig.m_eShadowMaps != 0)
        PrintConsoleLine(", shadow_cast: [ %s ] ",
                         PassLabel(sTree.m_vShadowRenderStates, nIndex, sTree, tInstructionCounts, ePlatform, bVertex)
                             .c_str( ));
    if (cExporter.m_sConfig.m_bDepth)
        PrintConsoleLine(", depth_prepass: [ %s ] ",
                         PassLabel(sTree.m_vDepthRenderStates, nIndex, sTree, tInstructionCounts, ePlatform, bVertex)
                             .c_str( ));
    PrintConsoleLine("\n");
}

// Each text ends in ", " because it stands between the vertex count and the draw call count of the
// LOD line. A kind other than 0, 1 and 2 counts as a mix of both sizes.
const char* IndexSizeText(int nKind)
{
    switch (nKind)
    {
    case 0:
        return " unknown index size, ";
    case 1:
        return " 16-bit indices, ";
    case 2:
        return " 32-bit indices, ";
    default:
        return " 16 & 32-bit indices, ";
    }
}

} // namespace

std::string GroupDigits(int32_t nCount)
{
    // Grouped from the right in thousands; the magnitude as unsigned so that
    // the most negative count has one too.
    uint32_t uiRest = nCount < 0 ? 0u - static_cast<uint32_t>(nCount) : static_cast<uint32_t>(nCount);
    std::string strText;
    while (uiRest >= 1000)
    {
        // Each pass cuts off the lowest three digits and puts them before the text so far.
        // 12345678 gives ",678", then ",345", and leaves 12 for the front. The padding to three
        // digits keeps inner zeros, so 1005 becomes "1,005" and not "1,5".
        strText = FormatText(",%03u", uiRest % 1000) + strText;
        uiRest /= 1000;
    }
    // The front group has no padding and no comma. Counts below 1000 skip the loop and consist of
    // this group alone, so 0 gives "0" and -999 gives "-999".
    return (nCount < 0 ? "-" : "") + FormatText("%u", uiRest) + strText;
}

std::string ShaderReportLabel(const SRenderState& sState, const STreeData70& sTree,
                              const CInstructionCountTable& tInstructionCounts, ShaderPlatform ePlatform, bool bVertex)
{
    // The suffix is part of the name before the table is searched, so a vertex and a pixel shader
    // with the same base name keep separate counts.
    const std::string strName =
        bVertex ? std::string(GetVertexShaderName(sState, sTree.m_sWind, sTree.m_nNumShadowMaps).c_str( )) + "_vs"
                : std::string(GetPixelShaderName(sState, sTree.m_nNumShadowMaps).c_str( )) + "_ps";
    std::string strLabel =
        FormatString("%s.%s", strName.c_str( ), GetShaderPlatformInfo(ePlatform).m_strObjectExtension);
    // The key is the name without the platform's extension. A shader missing from the table just
    // gets no count; that holds for all of them when the run asked for no shader jobs, since the
    // table is then empty.
    const CInstructionCountTable::const_iterator itCount = tInstructionCounts.find(strName);
    if (itCount != tInstructionCounts.end( ))
        strLabel += FormatText(", %d instrs", itCount->second);
    return strLabel;
}

void PrintTreeReport(const CVrt70Exporter& cExporter, const STreeData70& sTree, const std::string& strOutputPath,
                     ShaderPlatform ePlatform, int nWrittenBytes, const CInstructionCountTable& tInstructionCounts)
{
    // A negative size means that no file was written, so the success line must not appear.
    if (nWrittenBytes < 0)
        return;
    PrintConsoleLine("VRT File: [ %s ] written successfully ",
                     FileNameOf(QString::fromStdString(strOutputPath)).toStdString( ).c_str( ));
    if (cExporter.m_nReportLevel <= 0)
    {
        PrintConsoleLine("\n");
        return;
    }
    // Continues the line begun above, which is why that one has no line break. The division drops
    // the remainder: 2047 bytes are shown as 1 KB.
    PrintConsoleLine("(%s KB file for %s)\n", GroupDigits(nWrittenBytes / 1024).c_str( ),
                     GetShaderPlatformInfo(ePlatform).m_strName);
    // Paired with the "<t->" after the loop. Both early returns lie before this point, so the pair
    // stays balanced.
    PrintConsoleLine("<t+>");
    for (size_t nLod = 0; nLod < sTree.m_vLods.size( ); ++nLod)
    {
        const SLod& sLod = sTree.m_vLods[nLod];
        const int nDrawCalls = static_cast<int>(sLod.m_vDrawCalls.size( ));
        PrintConsoleLine("LOD %d: %s triangles, %s vertices, %s%d draw call%s\n", static_cast<int>(nLod),
                         GroupDigits(sLod.NumTriangles( )).c_str( ), GroupDigits(sLod.NumVertices( )).c_str( ),
                         IndexSizeText(sLod.IndexSizeKind( )), nDrawCalls, nDrawCalls > 1 ? "s" : "");
        PrintDrawCallReport(cExporter, sTree, ePlatform, sLod, tInstructionCounts);
    }
    PrintConsoleLine("<t->\n");
}

void PrintDrawCallReport(const CVrt70Exporter& cExporter, const STreeData70& sTree, ShaderPlatform ePlatform,
                         const SLod& sLod, const CInstructionCountTable& tInstructionCounts)
{
    // Indexed by geometry kind, so the order must match the order of m_abGeometryKinds. The blank
    // in front of each name separates it from the opening bracket of the draw call line.
    static const char* const c_apKindNames[GEOMETRY_KIND_COUNT] =
    {
        " branches", " fronds", " leaves", " facing leaves", " rigid meshes"
    };

    PrintConsoleLine("<t+>");
    for (size_t nDrawCall = 0; nDrawCall < sLod.m_vDrawCalls.size( ); ++nDrawCall)
    {
        const SDrawCall& sDrawCall = sLod.m_vDrawCalls[nDrawCall];
        const int nIndex = sDrawCall.m_nRenderStateIndex;
        // A written tree's draw calls name existing states; the report never
        // reads past the list all the same.
        if (nIndex < 0 || size_t(nIndex) >= sTree.m_v3dRenderStates.size( ))
            continue;
        const SRenderState& sState = sTree.m_v3dRenderStates[size_t(nIndex)];

        std::string strKinds;
        for (int nKind = 0; nKind < GEOMETRY_KIND_COUNT; ++nKind)
        {
            if (!sDrawCall.m_abGeometryKinds[nKind])
                continue;
            if (!strKinds.empty( ))
                strKinds += ", ";
            strKinds += c_apKindNames[nKind];
        }
        // Three indices make one triangle, so 300 indices are reported as 100 triangles. The
        // number after "mat:" is the render state index, the same one that selects the shader
        // labels below.
        PrintConsoleLine("Draw call %d: %d-byte vertex, %s triangles, %s vertices, mat: %d, geometries: [%s ]\n",
                         static_cast<int>(nDrawCall), sState.GetVertexSize( ),
                         GroupDigits(static_cast<int32_t>(sDrawCall.m_vIndices.size( ) / 3)).c_str( ),
                         GroupDigits(sDrawCall.NumVertices( )).c_str( ), nIndex, strKinds.c_str( ));
        PrintShaderLine(cExporter, sTree, nIndex, ePlatform, tInstructionCounts, true);
        PrintShaderLine(cExporter, sTree, nIndex, ePlatform, tInstructionCounts, false);
        if (cExporter.m_nReportLevel == 2)
        {
            PrintRenderStateReport(sState);
            PrintVertexDeclarationReport(sState.m_sVertexDecl);
        }
    }
    PrintConsoleLine("<t->");
}

} // namespace Verdaxion
