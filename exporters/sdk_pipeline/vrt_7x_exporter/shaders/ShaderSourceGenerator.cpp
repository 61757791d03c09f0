/*
 * Turns a shader template into the source text for one platform, stage and render pass. Both
 * public Generate calls store their arguments in members and end in GenerateFile, which expands
 * the includes into a temporary file and hands its lines to FillLine. FillLine copies a line or
 * runs the writer that belongs to its placeholder, and the writers append to m_pOut, which is set
 * only while that loop runs. The vertex and pixel writers read the same packed slots, so their
 * interpolants agree when both stages are generated from the same state, configuration and pass.
 */
#include "shaders/ShaderSourceGenerator.h"

#include <QFile>
#include <QString>

#include "Core/CoreAssert.h"
#include "run/ExporterConsole.h"
#include "ExporterFiles.h"
#include "shaders/ShaderDefines.h"
#include "shaders/ShaderPreprocessor.h"
#include "shaders/ShaderSymbols.h"
#include "run/StringTextSink.h"

namespace Verdaxion
{

const char* const c_strShaderTemplateFolder = "ShaderTemplates";

namespace
{

const char c_achComponents[] = "xyzw";

// Maps 0..3 to x, y, z, w. The check also keeps out index 4, which would still lie inside the
// array but yield its terminating zero and cut the generated text short.
char ComponentLetter(int nComponent)
{
    CORE_ASSERT_FATAL(nComponent >= 0 && nComponent < 4, "nComponent < 4");
    return c_achComponents[nComponent];
}

// One component gives "f", any other count "v". The vertex and pixel writers build their in_, out_
// and v2p_ variable names with this prefix, so changing it renames variables in the generated code
// of both stages.
const char* PropertyPrefix(int nComponents)
{
    return nComponents == 1 ? "f" : "v";
}

// Xbox 360 fetch slots; attribute j of a declaration uses entry j + 3, the
// first three serve the instance inputs.
const int c_nNum360FetchSlots = 16;
// Entries 0 to 2 belong to the instance inputs, so attribute 0 reads entry 3, "texcoord2", and
// attribute 12 reads the last entry, "texcoord14". WriteVertex360Fetch asserts that no attribute
// in use goes beyond that.
const char* const c_astr360FetchNames[c_nNum360FetchSlots] =
{
    "position0", "texcoord0", "texcoord1", "texcoord2", "texcoord3", "texcoord4", "texcoord5", "texcoord6",
    "texcoord7", "texcoord8", "texcoord9", "texcoord10", "texcoord11", "texcoord12", "texcoord13", "texcoord14",
};
const int c_nInstanceInputs = 3;

// User interpolants follow the generated slots.
const int c_nUserInterpolants = 4;
const char* const c_strDeferredPixelIndent = "             ";     // 13 blanks

// The values index c_astrPlaceholders, so both lists must keep the same order. PLACEHOLDER_COUNT
// doubles as "no placeholder found" in FillLine.
enum Placeholder
{
    PLACEHOLDER_HEADER,
    PLACEHOLDER_DEFINES,
    PLACEHOLDER_GLSL_VERTEX_SHADER_INPUTS,
    PLACEHOLDER_HLSL_VERTEX_SHADER_INPUTS,
    PLACEHOLDER_VERTEX_GET_CORE_PARAMS,
    PLACEHOLDER_VERTEX_PUT_PIXEL_ATTRIBS,
    PLACEHOLDER_VERTEX_UNPACK_INPUT_ATTRIBS,
    PLACEHOLDER_VERTEX_360_VFETCH,
    PLACEHOLDER_GLSL_PIXEL_SHADER_INPUTS,
    PLACEHOLDER_HLSL_PIXEL_SHADER_INPUTS,
    PLACEHOLDER_PIXEL_GET_PARAMS,
    PLACEHOLDER_COUNT
};

// In the order in which a line is tested.
const char* const c_astrPlaceholders[PLACEHOLDER_COUNT] =
{
    "$HEADER$",
    "$DEFINES$",
    "$GLSL_VERTEX_SHADER_INPUTS$",
    "$HLSL_VERTEX_SHADER_INPUTS$",
    "$VERTEX_GET_CORE_PARAMS_FROM_INPUT_ATTRIBS$",
    "$VERTEX_PUT_CORE_PARAMS_INTO_PIXEL_ATTRIBS$",
    "$VERTEX_UNPACK_INPUT_ATTRIBS$",
    "$VERTEX_360_VFETCH$",
    "$GLSL_PIXEL_SHADER_INPUTS$",
    "$HLSL_PIXEL_SHADER_INPUTS$",
    "$PIXEL_GET_PARAMS_FROM_INPUT_ATTRIBS$",
};

// Decides whether a placeholder found in a line may be replaced. When it may not, FillLine goes on
// testing the later placeholders and, if none fits, copies the line with the placeholder text
// still in it.
bool PlaceholderApplies(int nPlaceholder, bool bBillboard, ShaderPlatform ePlatform)
{
    if (nPlaceholder == PLACEHOLDER_HEADER || nPlaceholder == PLACEHOLDER_DEFINES)
        return true;
    // Billboards stop here because their generation never builds m_cPixelAttribs, on which several
    // of the remaining writers depend.
    if (bBillboard)
        return false;
    // The GLSL input lists go to OpenGL alone and the HLSL ones to every other platform, so a
    // template may hold both placeholders on separate lines and get one of them filled.
    if (nPlaceholder == PLACEHOLDER_GLSL_VERTEX_SHADER_INPUTS || nPlaceholder == PLACEHOLDER_GLSL_PIXEL_SHADER_INPUTS)
        return ePlatform == OpenGL_GLSL;
    if (nPlaceholder == PLACEHOLDER_HLSL_VERTEX_SHADER_INPUTS || nPlaceholder == PLACEHOLDER_HLSL_PIXEL_SHADER_INPUTS)
        return ePlatform != OpenGL_GLSL;
    return true;
}

// The part behind the last '/' or '\'.
std::string FileNamePart(const std::string& strPath)
{
    // A path without a separator is returned whole, and one that ends in a separator gives an
    // empty name.
    const size_t uiSeparator = strPath.find_last_of("/\\");
    return uiSeparator == std::string::npos ? strPath : strPath.substr(uiSeparator + 1);
}

} // namespace

std::string TemplatePath(const SVrt70ExporterConfig& sConfig, const std::string& strFileName)
{
    // An empty configured path selects the default folder. The separator is added in either case,
    // so a configured path needs none at its end.
    const std::string strFolder = sConfig.m_strTemplatePath.empty( ) ? std::string(c_strShaderTemplateFolder) : sConfig.m_strTemplatePath;
    return strFolder + "/" + strFileName;
}

std::string ShaderTemplateFileName(bool bBillboard, bool bPixelStage, int nPass, bool bDeferred)
{
    // Without this check an unknown pass would fall through the tests below and silently get the
    // main-pass name.
    CORE_ASSERT_FATAL(nPass >= RENDER_PASS_MAIN && nPass <= RENDER_PASS_SHADOW_CAST, "nPass is a render pass");
    std::string strName = bBillboard ? "Template_Billboard_" : "Template_3dGeometry_";
    strName += bPixelStage ? "Pixel" : "Vertex";
    // The pass is tested before the deferred flag, so a deferred configuration still uses the
    // plain prepass and shadow templates. For example, 3D geometry, pixel stage, main pass and
    // deferred give "Template_3dGeometry_Pixel_Deferred.fx", while the same call for the shadow
    // pass gives "Template_3dGeometry_Pixel_ShadowCast.fx".
    if (nPass == RENDER_PASS_DEPTH_PREPASS)
        strName += "_DepthPrepass";
    else if (nPass == RENDER_PASS_SHADOW_CAST)
        strName += "_ShadowCast";
    else if (bDeferred)
        strName += "_Deferred";
    return strName + ".fx";
}

// The platform starts as SHADER_PLATFORM_COUNT, which stands for no platform, and the pointers
// start null. The members become usable only when one of the two public Generate calls fills them
// in.
CShaderSourceGenerator::CShaderSourceGenerator(void) :
    m_pConfig(nullptr),
    m_ePlatform(ShaderPlatform(SHADER_PLATFORM_COUNT)),
    m_sRenderState( ),
    m_pOut(nullptr),
    m_cPixelAttribs( ),
    m_pTree(nullptr),
    m_bBillboard(false),
    m_bPixelStage(false),
    m_nPass(RENDER_PASS_MAIN)
{
}

std::string CShaderSourceGenerator::PreprocessedPath(const std::string& strSourcePath, ShaderPlatform ePlatform)
{
    // The platform name keeps the temporary files of different platforms apart when they share a
    // source path. Two runs with the same source path and platform would use the same file.
    return strSourcePath + "_" + GetShaderPlatformInfo(ePlatform).m_strName + "_" + ".preprocessed";
}

bool CShaderSourceGenerator::Generate3dShaderSourceFile(const std::string& strSourcePath, const STreeData70& sTree,
                                                        const SVrt70ExporterConfig& sConfig, ShaderPlatform ePlatform,
                                                        const SRenderState& sState, bool bPixelStage, int nPass)
{
    // The configuration and the tree are kept as pointers, so both must outlive the call; the
    // render state is copied.
    m_pConfig = &sConfig;
    m_pTree = &sTree;
    m_ePlatform = ePlatform;
    m_sRenderState = sState;
    m_bBillboard = false;
    m_bPixelStage = bPixelStage;
    m_nPass = nPass;
    // Must run before GenerateFile: the interpolant writers and WriteDefines read the slots that
    // are packed here for this state and pass.
    m_cPixelAttribs.Build(sState, sConfig, nPass);
    return GenerateFile(strSourcePath, ShaderTemplateFileName(false, bPixelStage, nPass, sConfig.m_bDeferred));
}

bool CShaderSourceGenerator::GenerateBillboardShaderSourceFile(const std::string& strSourcePath, const STreeData70& sTree,
                                                               const SVrt70ExporterConfig& sConfig, ShaderPlatform ePlatform,
                                                               bool bPixelStage, int nPass)
{
    m_pConfig = &sConfig;
    m_pTree = &sTree;
    m_ePlatform = ePlatform;
    // The pixel attributes are not built for billboards. That holds up because FillLine passes
    // WriteDefines a null pointer instead, and PlaceholderApplies rejects the placeholders whose
    // writers would read them.
    m_sRenderState = sTree.m_sBillboardRenderState;
    m_bBillboard = true;
    m_bPixelStage = bPixelStage;
    m_nPass = nPass;
    return GenerateFile(strSourcePath, ShaderTemplateFileName(true, bPixelStage, nPass, sConfig.m_bDeferred));
}

bool CShaderSourceGenerator::GenerateFile(const std::string& strSourcePath, const std::string& strTemplateName)
{
    // Kept for the "$HEADER$" line, which prints the file name part of this path.
    m_strSourcePath = strSourcePath;
    const std::string strTemporary = PreprocessedPath(strSourcePath, m_ePlatform);
    const QString qstrTemporary = QString::fromStdString(strTemporary);
    // The empty include folder means that include names are tried as written, relative to the
    // working folder, and then relative to the template's own folder. An empty expansion counts as
    // a failure too, so an empty template ends here.
    if (!PreprocessFile(TemplatePath(*m_pConfig, strTemplateName), strTemporary, std::string( )))
    {
        if (!m_bBillboard)
            PrintErrorLine("Preprocess failed for [%s]\n", strTemporary.c_str( ));
        return false;
    }

    bool bWritten = false;
    QFile cTemplate(qstrTemporary);
    if (!cTemplate.open(QIODevice::ReadOnly | QIODevice::Text))
    {
        if (m_bBillboard)
            PrintConsoleLine("<error> Failed to open [%s], internal/installation error\n", strTemporary.c_str( ));
        else
            PrintErrorLine("Failed to open [%s], internal/installation error\n", strTemporary.c_str( ));
    }
    else
    {
        QFile cSource(QString::fromStdString(strSourcePath));
        if (cSource.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        {
            // The whole text is gathered in memory and written in one go after the loop. The sink
            // is a local object, so m_pOut is set just before the loop and cleared right after it;
            // a writer called at any other time would have no target.
            std::string strText;
            CStringTextSink cSink(strText);
            m_pOut = &cSink;
            std::string strLine;
            while (ReadTextLine(cTemplate, strLine))
                FillLine(strLine);
            m_pOut = nullptr;

            const bool bStored = cSource.write(strText.data( ), qint64(strText.size( ))) == qint64(strText.size( )) && cSource.flush( );
            cSource.close( );
            if (!bStored || cSource.error( ) != QFileDevice::NoError)
            {
                if (m_bBillboard)
                    PrintConsoleLine("GenerateBillboardShaderSourceFile, fclose() failed, 1\n");
                else
                    PrintErrorLine("Generate3dShaderSourceFile, fclose() failed, 1\n");
            }
            bWritten = true;
        }
        // The template is closed before the temporary file is removed below, since Windows refuses
        // to delete a file that is still open in the usual way.
        cTemplate.close( );
        if (cTemplate.error( ) != QFileDevice::NoError)
        {
            if (m_bBillboard)
                PrintConsoleLine("GenerateBillboardShaderSourceFile, fclose() failed, 2\n");
            else
                PrintErrorLine("Generate3dShaderSourceFile, fclose() failed, 2\n");
        }
    }

    if (!RemoveFile(qstrTemporary))
        PrintErrorLine("Failed to delete tmp file [%s]\n", strTemporary.c_str( ));
    return bWritten;
}

void CShaderSourceGenerator::FillLine(const std::string& strLine)
{
    // The first applicable placeholder in table order wins, not the leftmost one in the line. A
    // line with two of them gets the text of one, and the rest of the line is dropped, including
    // its indentation; that is why the writers put out their own blanks and line feeds.
    int nFound = PLACEHOLDER_COUNT;
    for (int i = 0; i < PLACEHOLDER_COUNT && nFound == PLACEHOLDER_COUNT; ++i)
        if (strLine.find(c_astrPlaceholders[i]) != std::string::npos && PlaceholderApplies(i, m_bBillboard, m_ePlatform))
            nFound = i;

    switch (nFound)
    {
    case PLACEHOLDER_HEADER:
        m_pOut->Write(FormatText("//  %s\n", FileNamePart(m_strSourcePath).c_str( )));
        break;
    case PLACEHOLDER_DEFINES:
        // The null pointer tells WriteDefines that there are no packed pixel attributes, which is
        // the case for billboards.
        WriteDefines(*m_pOut, *m_pTree, *m_pConfig, m_ePlatform, m_sRenderState, m_bBillboard ? nullptr : &m_cPixelAttribs,
                     m_bPixelStage);
        break;
    case PLACEHOLDER_GLSL_VERTEX_SHADER_INPUTS:     WriteGlslVertexInputs( );        break;
    case PLACEHOLDER_HLSL_VERTEX_SHADER_INPUTS:     WriteHlslVertexInputs( );        break;
    case PLACEHOLDER_VERTEX_GET_CORE_PARAMS:        WriteVertexGetCoreParams( );     break;
    case PLACEHOLDER_VERTEX_PUT_PIXEL_ATTRIBS:      WriteVertexPutPixelAttribs( );   break;
    case PLACEHOLDER_VERTEX_UNPACK_INPUT_ATTRIBS:   WriteVertexUnpackAttribs( );     break;
    case PLACEHOLDER_VERTEX_360_VFETCH:             WriteVertex360Fetch( );          break;
    case PLACEHOLDER_GLSL_PIXEL_SHADER_INPUTS:      WriteGlslVaryings( );            break;
    case PLACEHOLDER_HLSL_PIXEL_SHADER_INPUTS:      WriteHlslPixelInputs( );         break;
    case PLACEHOLDER_PIXEL_GET_PARAMS:              WritePixelGetParams( );          break;
    default:
        // No line feed is added here, so a copied line has to bring its own.
        m_pOut->Write(strLine);
        break;
    }
}

// Gives the shift that makes room for the three instance inputs in the attribute numbers. With an
// offset of 3 the first vertex attribute becomes in_vAttrib3 and vDecodedAttrib3. A platform for
// which WriteHlslVertexInputs puts out the instance inputs needs a case below, because with offset
// 0 its first attributes would take KZ_VS_IN_ATTR0 to 2 a second time.
int CShaderSourceGenerator::InstancingOffset(void) const
{
    if (!GetShaderPlatformInfo(m_ePlatform).m_bPerInstanceVertexInputs)
        return 0;
    switch (m_ePlatform)
    {
    case DirectX_9:
    case DirectX_11:
    case Xbox_One:
    case PlayStation_3:
    case PlayStation_4:
        return c_nInstanceInputs;
    default:
        return 0;
    }
}

// Gives the declared type of a slot from the components packed into it: 2 to 4 use the matching
// vector type, anything else becomes a plain float. Both stages declare their interpolants through
// this method, which keeps the types equal.
std::string CShaderSourceGenerator::SlotType(int nSlot) const
{
    const int nInUse = m_cPixelAttribs.GetSlot(nSlot).m_nComponentsInUse;
    return nInUse >= 2 && nInUse <= 4 ? ShaderTypeName(nInUse) : std::string("float");
}

void CShaderSourceGenerator::WriteGlslVertexInputs(void)
{
    const SVertexDecl& sDecl = m_sRenderState.m_sVertexDecl;
    m_pOut->Write("\t// attribute data coming from the app to the vertex shader\n");
    // k counts the attributes in use and numbers the names, while the location is the attribute's
    // index in the declaration.
    int k = 0;
    for (int nAttrib = 0; nAttrib < VERTEX_ATTRIB_COUNT; ++nAttrib)
        if (sDecl.m_asAttribs[nAttrib].IsUsed( ))
            m_pOut->Write(FormatText("\tlayout(location = %d) attribute %6s in_vAttrib%d;\n", nAttrib,
                                     ShaderTypeName(sDecl.m_asAttribs[nAttrib].NumComponents( )).c_str( ), k++));
    // The instance inputs hold the fixed locations 13 to 15, so a vertex attribute in use must
    // have an index below 13 to avoid sharing one.
    m_pOut->Write("\n\t// instancing input attributes\n");
    m_pOut->Write("\tlayout(location = 13) attribute float4 in_vInstancePosAndScalar;\n");
    m_pOut->Write("\tlayout(location = 14) attribute float4 in_vInstanceUpVectorAndLod1;\n");
    m_pOut->Write("\tlayout(location = 15) attribute float4 in_vInstanceRightVectorAndLod2;\n");
    if (MainPass( ))
        WriteGlslVaryings( );
}

// Serves both stages: the vertex inputs end with this list and the pixel placeholder writes it
// alone. GLSL matches varyings by name and type, so the two lists have to stay identical.
void CShaderSourceGenerator::WriteGlslVaryings(void)
{
    if (!MainPass( ))
        return;
    // Slot 0 is the position, which needs no varying.
    for (int i = 1; i < m_cPixelAttribs.NumSlots( ); ++i)
        m_pOut->Write(FormatText("\tvarying %6s v2p_%s;\n", SlotType(i).c_str( ), m_cPixelAttribs.GetSlot(i).m_strName.c_str( )));
}

void CShaderSourceGenerator::WriteHlslVertexInputs(void)
{
    const SVertexDecl& sDecl = m_sRenderState.m_sVertexDecl;
    // On Xbox 360 the shader receives just an index; the attributes are fetched in the shader body
    // by the text from WriteVertex360Fetch.
    if (m_ePlatform == Xbox_360)
        m_pOut->Write("            int in_nIndex : INDEX\n");
    else
    {
        // Tracks whether a parameter has been written, so that only the very first goes without a
        // comma. Commas stand at the start of a line because the attribute lines end in a "//"
        // comment, and because a conditional parameter can then vanish together with its comma.
        bool bAnyInput = false;
        if (GetShaderPlatformInfo(m_ePlatform).m_bPerInstanceVertexInputs)
        {
            m_pOut->Write("                float4 in_vInstancePosAndScalar : KZ_VS_IN_ATTR0\n");
            m_pOut->Write("              , float4 in_vInstanceUpVectorAndLod1 : KZ_VS_IN_ATTR1\n");
            m_pOut->Write("              , float4 in_vInstanceRightVectorAndLod2 : KZ_VS_IN_ATTR2\n");
            bAnyInput = true;
        }
        const int nOffset = InstancingOffset( );
        int k = 0;
        for (int nAttrib = 0; nAttrib < VERTEX_ATTRIB_COUNT; ++nAttrib)
        {
            const SVertexAttribDesc& sAttrib = sDecl.m_asAttribs[nAttrib];
            if (!sAttrib.IsUsed( ))
                continue;
            m_pOut->Write(FormatText("              %c %6s in_vAttrib%d : KZ_VS_IN_ATTR%d // %s\n", bAnyInput ? ',' : ' ',
                                     ShaderTypeName(sAttrib.NumComponents( )).c_str( ), k + nOffset, k + nOffset,
                                     GetVertexFormatName(sAttrib.m_uiFormat)));
            bAnyInput = true;
            ++k;
        }
    }
    m_pOut->Write("\n              // output parameters (will pass to pixel shader)\n");
    // In the depth prepass and shadow pass just the heading comment is written, without any
    // interpolants.
    if (!MainPass( ))
        return;
    for (int i = 0; i < m_cPixelAttribs.NumSlots( ); ++i)
    {
        const SInterpolantSlot& sSlot = m_cPixelAttribs.GetSlot(i);
        m_pOut->Write(FormatText("              , out %6s v2p_%s : %s\n", SlotType(i).c_str( ), sSlot.m_strName.c_str( ),
                                 sSlot.m_strSemantic.c_str( )));
    }
    WriteUserInterpolants(false, "");
}

// Fills each in_ variable from the vDecodedAttrib variables, so this text must come after that of
// WriteVertexUnpackAttribs in the shader. The components of a property may be spread over several
// attributes. With offset 3, three components x, y, z of attribute 2 give "vDecodedAttrib5.xyz";
// with offset 0, w of attribute 0 and x of attribute 1 give "float2(vDecodedAttrib0.w,
// vDecodedAttrib1.x)".
void CShaderSourceGenerator::WriteVertexGetCoreParams(void)
{
    const SVertexDecl& sDecl = m_sRenderState.m_sVertexDecl;
    const int nOffset = InstancingOffset( );
    for (int nProperty = 0; nProperty < VERTEX_PROPERTY_COUNT; ++nProperty)
    {
        const SVertexPropertyDesc& sProperty = sDecl.m_asProperties[nProperty];
        const int nComponents = sProperty.NumComponents( );
        if (nComponents < 1)
            continue;
        std::string strLine = FormatText("    in_%s%s = ", PropertyPrefix(nComponents), GetVertexPropertyInfo(nProperty).m_pName);
        // Stays true for a single component, since the loop then has nothing to compare. The
        // constructor branch is therefore reached with two or more components only, and never
        // writes "float1(".
        bool bOneAttrib = true;
        for (int c = 1; c < nComponents; ++c)
            bOneAttrib = bOneAttrib && sProperty.m_auiAttribs[c] == sProperty.m_auiAttribs[0];
        if (bOneAttrib)
        {
            strLine += FormatText("vDecodedAttrib%d.", sProperty.m_auiAttribs[0] + nOffset);
            for (int c = 0; c < nComponents; ++c)
                strLine += ComponentLetter(sProperty.m_auiAttribComponents[c]);
            strLine += ";\n";
        }
        else
        {
            strLine += FormatText("float%d(", nComponents);
            for (int c = 0; c < nComponents; ++c)
                strLine += FormatText("vDecodedAttrib%d.%c%s", sProperty.m_auiAttribs[c] + nOffset,
                                      ComponentLetter(sProperty.m_auiAttribComponents[c]), c + 1 < nComponents ? ", " : "");
            strLine += ");\n";
        }
        m_pOut->Write(strLine);
    }
}

void CShaderSourceGenerator::WriteVertexPutPixelAttribs(void)
{
    for (const SPixelProperty* pEntry = m_cPixelAttribs.FirstProperty( ); pEntry; pEntry = m_cPixelAttribs.NextProperty(pEntry))
    {
        const SInterpolantSlot& sSlot = m_cPixelAttribs.GetSlot(pEntry->m_anSlots[0]);
        const char* pPrefix = PropertyPrefix(GetPixelPropertyComponents(pEntry->m_nProperty));
        const char* pName = GetPixelPropertyName(pEntry->m_nProperty);
        // A slot with one component in use is declared as a plain float by SlotType, so it is
        // assigned without a swizzle. Larger slots may hold several properties, and the swizzle
        // picks the part that belongs to this one.
        if (sSlot.m_nComponentsInUse > 1)
            m_pOut->Write(FormatText("\tv2p_%s.%s = out_%s%s;\n", sSlot.m_strName.c_str( ), pEntry->Swizzle( ).c_str( ), pPrefix, pName));
        else
            m_pOut->Write(FormatText("\tv2p_%s = out_%s%s;\n", sSlot.m_strName.c_str( ), pPrefix, pName));
    }
}

// Declares one vDecodedAttrib variable per attribute in use, numbered like the matching in_vAttrib
// input. Byte attributes pass through a DecodeFloat function chosen by component count, such as
// DecodeFloat4FromUBytes for four; other formats are copied as they are.
void CShaderSourceGenerator::WriteVertexUnpackAttribs(void)
{
    const SVertexDecl& sDecl = m_sRenderState.m_sVertexDecl;
    const int nOffset = InstancingOffset( );
    int k = 0;
    for (int nAttrib = 0; nAttrib < VERTEX_ATTRIB_COUNT; ++nAttrib)
    {
        const SVertexAttribDesc& sAttrib = sDecl.m_asAttribs[nAttrib];
        if (!sAttrib.IsUsed( ))
            continue;
        const int nComponents = sAttrib.NumComponents( );
        std::string strLine = FormatText("%s%6s vDecodedAttrib%d = ", "    ", ShaderTypeName(nComponents).c_str( ), k + nOffset);
        if (sAttrib.m_uiFormat == VERTEX_FORMAT_BYTE)
            strLine += FormatText("DecodeFloat%dFromUBytes(in_vAttrib%d);\n", nComponents, k + nOffset);
        else
            strLine += FormatText("in_vAttrib%d;\n", k + nOffset);
        m_pOut->Write(strLine);
        ++k;
    }
}

void CShaderSourceGenerator::WriteVertex360Fetch(void)
{
    const SVertexDecl& sDecl = m_sRenderState.m_sVertexDecl;
    int k = 0;
    for (int nAttrib = 0; nAttrib < VERTEX_ATTRIB_COUNT; ++nAttrib)
        if (sDecl.m_asAttribs[nAttrib].IsUsed( ))
            m_pOut->Write(FormatText("        float4 in_vAttrib%d;\n", k++));
    // Without an attribute in use there would be no vertex data to fetch, so an empty declaration
    // is treated as a caller's error.
    CORE_ASSERT_FATAL(k > 0, "a vertex declaration with at least one attribute in use");

    m_pOut->Write("        asm\n        {\n");
    for (int nAttrib = 0; nAttrib < VERTEX_ATTRIB_COUNT; ++nAttrib)
    {
        if (!sDecl.m_asAttribs[nAttrib].IsUsed( ))
            continue;
        CORE_ASSERT_FATAL(nAttrib + c_nInstanceInputs < c_nNum360FetchSlots, "nAttrib + 3 < c_nNum360FetchSlots");
        m_pOut->Write(FormatText("            vfetch in_vAttrib%d, nMeshIndex, %s; // KZ_VS_IN_ATTR%d\n", nAttrib,
                                 c_astr360FetchNames[nAttrib + c_nInstanceInputs], nAttrib + c_nInstanceInputs));
    }
    // The instance inputs are fetched with nInstanceIndex rather than nMeshIndex, so their values
    // change per instance and not per vertex.
    m_pOut->Write(FormatText("            vfetch in_vInstancePosAndScalar, nInstanceIndex, %s; // KZ_VS_IN_ATTR0\n", c_astr360FetchNames[0]));
    m_pOut->Write(FormatText("            vfetch in_vInstanceUpVectorAndLod1, nInstanceIndex, %s; // KZ_VS_IN_ATTR1\n", c_astr360FetchNames[1]));
    m_pOut->Write(FormatText("            vfetch in_vInstanceRightVectorAndLod2, nInstanceIndex, %s; // KZ_VS_IN_ATTR2\n", c_astr360FetchNames[2]));
    m_pOut->Write("        };\n");
}

void CShaderSourceGenerator::WriteHlslPixelInputs(void)
{
    if (!MainPass( ))
        return;
    // The indent changes the layout of the generated text and nothing else.
    const char* pIndent = m_sRenderState.m_nLightingModel == 3 ? c_strDeferredPixelIndent : "";
    for (int i = 0; i < m_cPixelAttribs.NumSlots( ); ++i)
    {
        const SInterpolantSlot& sSlot = m_cPixelAttribs.GetSlot(i);
        // The slots open the parameter list in this stage, so the first one gets blanks where the
        // others get a comma. Type, name and semantic come from the same slot data as the vertex
        // outputs; HLSL links the stages by semantic.
        m_pOut->Write(FormatText("%s                %s%-6s v2p_%s : %s\n", pIndent, i == 0 ? "  " : ", ", SlotType(i).c_str( ),
                                 sSlot.m_strName.c_str( ), sSlot.m_strSemantic.c_str( )));
    }
    WriteUserInterpolants(true, pIndent);
}

// The counterpart of WriteVertexPutPixelAttribs: it walks the same properties and reads each back
// from the slot and swizzle it was written to. Projection is the one property skipped here
// although the vertex stage writes it.
void CShaderSourceGenerator::WritePixelGetParams(void)
{
    for (const SPixelProperty* pEntry = m_cPixelAttribs.FirstProperty( ); pEntry; pEntry = m_cPixelAttribs.NextProperty(pEntry))
    {
        if (pEntry->m_nProperty == int(PixelProperty::Projection))
            continue;
        const SInterpolantSlot& sSlot = m_cPixelAttribs.GetSlot(pEntry->m_anSlots[0]);
        std::string strLine = FormatText("    v2p_%s%s = v2p_%s", PropertyPrefix(GetPixelPropertyComponents(pEntry->m_nProperty)),
                                         GetPixelPropertyName(pEntry->m_nProperty), sSlot.m_strName.c_str( ));
        if (sSlot.m_nComponentsInUse > 1)
            strLine += "." + pEntry->Swizzle( );
        m_pOut->Write(strLine + ";\n");
    }
}

void CShaderSourceGenerator::WriteUserInterpolants(bool bPixelStage, const char* pPrefix)
{
    // Slot 0 is the position and takes no texture coordinate, so the other slots account for
    // NumSlots - 1 of them and the user interpolants start right behind. With 5 slots they get
    // TEXCOORD4 to TEXCOORD7. Both stages use this same number, which keeps their semantics
    // matched.
    const int nFirstTexCoord = m_cPixelAttribs.NumSlots( ) - 1;
    if (!bPixelStage)
    {
        m_pOut->Write("\n              // user interpolants\n");
        for (int i = 0; i < c_nUserInterpolants; ++i)
        {
            // The comma sits inside the conditional, so an interpolant that is switched off leaves
            // a valid parameter list. The numbers are fixed per interpolant, and switching one off
            // does not move the others.
            m_pOut->Write(FormatText("              #if (KZ_USER_INTERPOLANT%d)\n", i));
            m_pOut->Write(FormatText("                , out float4 v2p_vUserInterpolant%d : TEXCOORD%d\n", i, nFirstTexCoord + i));
            m_pOut->Write("              #endif\n");
        }
        return;
    }
    m_pOut->Write(FormatText("\n%s                // user interpolants\n", pPrefix));
    for (int i = 0; i < c_nUserInterpolants; ++i)
    {
        m_pOut->Write(FormatText("%s                #if (KZ_USER_INTERPOLANT%d)\n", pPrefix, i));
        m_pOut->Write(FormatText("%s                  , float4 v2p_vUserInterpolant%d : TEXCOORD%d\n", pPrefix, i, nFirstTexCoord + i));
        m_pOut->Write(FormatText("%s                #endif\n", pPrefix));
    }
}

} // namespace Verdaxion
