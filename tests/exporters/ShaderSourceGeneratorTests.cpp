// Shader sources from templates: which template a shader takes, the text
// written at every placeholder on the platforms that differ, the temporary
// file, and the failures. The templates here are small ones written by the
// tests, each placeholder between marker lines so its text can be cut out.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shaders/ShaderSourceGenerator.h"
#include "run/ExporterConsole.h"
#include "shaders/ShaderSymbols.h"

using namespace Verdaxion;

namespace
{

// HEADER and DEFINES have to stay the first two entries: the billboard check starts at index 2 to
// cover the placeholders that billboards leave alone.
const char* const c_astrPlaceholders[] =
{
    "HEADER", "DEFINES", "GLSL_VERTEX_SHADER_INPUTS", "HLSL_VERTEX_SHADER_INPUTS", "VERTEX_GET_CORE_PARAMS_FROM_INPUT_ATTRIBS",
    "VERTEX_PUT_CORE_PARAMS_INTO_PIXEL_ATTRIBS", "VERTEX_UNPACK_INPUT_ATTRIBS", "VERTEX_360_VFETCH", "GLSL_PIXEL_SHADER_INPUTS",
    "HLSL_PIXEL_SHADER_INPUTS", "PIXEL_GET_PARAMS_FROM_INPUT_ATTRIBS",
};

// Position in one float attribute, the normal and ambient occlusion in
// bytes, texture coordinates and two components of the LOD position in
// halves, the LOD position's third component in a fourth attribute.
const SVertexAttribSetup c_asDecl[] =
{
    { 0, 0, VERTEX_FORMAT_FULL_FLOAT, 3, { VERTEX_PROPERTY_POSITION, 0, VERTEX_PROPERTY_POSITION, 1, VERTEX_PROPERTY_POSITION, 2 } },
    { 0, 1, VERTEX_FORMAT_BYTE, 4, { VERTEX_PROPERTY_NORMAL, 0, VERTEX_PROPERTY_NORMAL, 1, VERTEX_PROPERTY_NORMAL, 2,
                                     VERTEX_PROPERTY_AMBIENT_OCCLUSION, 0 } },
    { 0, 2, VERTEX_FORMAT_HALF_FLOAT, 4, { VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 0, VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 1,
                                           VERTEX_PROPERTY_LOD_POSITION, 0, VERTEX_PROPERTY_LOD_POSITION, 1 } },
    { 0, 3, VERTEX_FORMAT_FULL_FLOAT, 1, { VERTEX_PROPERTY_LOD_POSITION, 2 } },
    { 0, VERTEX_ATTRIB_COUNT, 0, 0, { } }
};

// Gives each test its own scratch folder with a full set of small templates and a render state to
// vary. A test changes m_sConfig or m_sState, calls Generate for one platform, stage and pass, and
// cuts the text it wants out of the result with Section.
class ShaderSourceGenerator : public ::testing::Test
{
protected:
    void SetUp(void) override
    {
        ASSERT_TRUE(m_cScratch.isValid( ));
        m_strRoot = m_cScratch.path( ).toStdString( ) + "/";
        ASSERT_TRUE(QDir( ).mkpath(QString::fromStdString(m_strRoot + "templates")));
        // Runs through 24 combinations but leaves 16 files: the deferred flag changes the name in
        // the main pass only, so the templates of the other two passes are written twice with the
        // same text.
        for (bool bBillboard : { false, true })
            for (bool bPixel : { false, true })
                for (int nPass = 0; nPass < 3; ++nPass)
                    for (bool bDeferred : { false, true })
                        WriteTemplate(ShaderTemplateFileName(bBillboard, bPixel, nPass, bDeferred));
        // Given without a closing slash, because TemplatePath puts one between folder and file
        // name.
        m_sConfig.m_strTemplatePath = m_strRoot + "templates";

        // These values decide how the interpolants pack. The slot numbers and component counts
        // expected in InterpolantsOfTheMainPassOnly depend on them, so a change here moves those
        // texts too.
        m_sState = STreeData70::NewRenderState( );
        m_sState.m_nLightingModel = 0;
        m_sState.m_bAmbientOcclusion = 1;
        m_sState.m_nDetailLayerMode = 1;
        m_sState.m_sVertexDecl.Set(c_asDecl);
    }

    // Writes a template whose first line is its own name, which lets a test tell from the output
    // which template was taken. The words before and after each placeholder show whether the whole
    // line was replaced or just the placeholder.
    void WriteTemplate(const std::string& strName)
    {
        std::string strText = "// " + strName + "\n";
        for (const char* pName : c_astrPlaceholders)
            strText += std::string("@@") + pName + "\nbefore $" + pName + "$ after\n@@\n";
        QFile cFile(QString::fromStdString(m_strRoot + "templates/" + strName));
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write(strText.data( ), qint64(strText.size( )));
    }

    // The generated text (empty when nothing was written); the console
    // output lands in m_strConsole. The temporary file must be gone.
    std::string Generate(ShaderPlatform ePlatform, bool bPixel, int nPass, bool bBillboard = false, const std::string& strName = "s_vs.fx")
    {
        const std::string strPath = m_strRoot + strName;
        // Many calls within a test share the default file name. Without the removal a failed run
        // would find the file of the call before and look like a success.
        QFile::remove(QString::fromStdString(strPath));
        // The pass is set on a copy, so m_sState stays as the test left it for the next call.
        SRenderState sState = m_sState;
        sState.m_nRenderPass = nPass;
        // The billboard generator takes no state argument; it gets the tree, which is why the
        // state is stored there before every call, also for 3D shaders that do not need it.
        m_sTree.m_sBillboardRenderState = m_sState;
        CShaderSourceGenerator cGenerator;
        testing::internal::CaptureStdout( );
        const bool bResult = bBillboard ? cGenerator.GenerateBillboardShaderSourceFile(strPath, m_sTree, m_sConfig, ePlatform, bPixel, nPass)
                                        : cGenerator.Generate3dShaderSourceFile(strPath, m_sTree, m_sConfig, ePlatform, sState, bPixel, nPass);
        m_strConsole = testing::internal::GetCapturedStdout( );
        // Holds after success and after failure alike: the intermediate file with the expanded
        // includes must not be left behind.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(CShaderSourceGenerator::PreprocessedPath(strPath, ePlatform))));
        QFile cFile(QString::fromStdString(strPath));
        // The return value and the presence of the output file have to agree, so a failure may not
        // leave a partial file.
        EXPECT_EQ(bResult, cFile.exists( ));
        if (!cFile.open(QIODevice::ReadOnly))
            return std::string( );
        return cFile.readAll( ).toStdString( );
    }

    // The text written at a placeholder: between its marker lines.
    static std::string Section(const std::string& strText, const std::string& strName)
    {
        // The line feed belongs to the search text, so a name matches only as a whole heading and
        // not as the start of a longer one.
        const std::string strStart = "@@" + strName + "\n";
        const size_t uiStart = strText.find(strStart);
        // A text no expectation uses, so a lost heading fails the comparison instead of passing
        // for an empty section.
        if (uiStart == std::string::npos)
            return "<no section>";
        const size_t uiBegin = uiStart + strStart.size( );
        // The search starts behind the heading, so the first hit is the closing marker. Without
        // one, uiEnd is npos and substr runs to the end of the text. The line feed before the
        // marker stays in the result, hence the "\n" at the end of the expected texts.
        const size_t uiEnd = strText.find("@@\n", uiBegin);
        return strText.substr(uiBegin, uiEnd - uiBegin);
    }

    // What Section returns for a placeholder the generator did not touch; a placeholder replaced
    // by nothing gives an empty string instead.
    static std::string Unchanged(const std::string& strName)
    {
        return "before $" + strName + "$ after\n";
    }

    // Removes the folder and its files when the fixture is destroyed, so no test sees files of
    // another.
    QTemporaryDir           m_cScratch;
    std::string             m_strRoot;
    // Overwritten by every Generate call: a check of it covers the last call alone.
    std::string             m_strConsole;
    SVrt70ExporterConfig    m_sConfig;
    STreeData70             m_sTree;
    SRenderState            m_sState;
};

} // namespace

TEST(ShaderSymbols, ShaderTypeName)
{
    EXPECT_EQ("float", ShaderTypeName(1));
    EXPECT_EQ("float2", ShaderTypeName(2));
    EXPECT_EQ("float4", ShaderTypeName(4));
    // Runs the call in a death test: the process has to end, and its error output has to contain
    // the argument's name. Four components are the widest type.
    EXPECT_DEATH(ShaderTypeName(5), "nComponents");
}

TEST(ShaderTemplates, NamesAndFolder)
{
    // The deferred flag counts in pass 0 only. The third row sets it with pass 1 and still expects
    // the plain DepthPrepass name, and the last row does the same with pass 2.
    const struct { bool m_bBillboard; bool m_bPixel; int m_nPass; bool m_bDeferred; const char* m_pName; } c_asCases[] =
    {
        { false, false, 0, false, "Template_3dGeometry_Vertex.fx" },
        { false, true, 0, true, "Template_3dGeometry_Pixel_Deferred.fx" },
        { false, true, 1, true, "Template_3dGeometry_Pixel_DepthPrepass.fx" },
        { false, false, 2, false, "Template_3dGeometry_Vertex_ShadowCast.fx" },
        { true, true, 0, false, "Template_Billboard_Pixel.fx" },
        { true, false, 0, true, "Template_Billboard_Vertex_Deferred.fx" },
        { true, false, 1, false, "Template_Billboard_Vertex_DepthPrepass.fx" },
        { true, true, 2, true, "Template_Billboard_Pixel_ShadowCast.fx" },
    };
    for (const auto& sCase : c_asCases)
        EXPECT_EQ(sCase.m_pName, ShaderTemplateFileName(sCase.m_bBillboard, sCase.m_bPixel, sCase.m_nPass, sCase.m_bDeferred));

    SVrt70ExporterConfig sConfig;
    // A default configuration already names a folder, relative to the working directory.
    EXPECT_EQ("ShaderTemplates/a.fx", TemplatePath(sConfig, "a.fx"));
    sConfig.m_strTemplatePath = "/my/templates";
    EXPECT_EQ("/my/templates/a.fx", TemplatePath(sConfig, "a.fx"));
    // The platform name is part of the temporary file's name, so the same output path gives a
    // different temporary file for each platform.
    EXPECT_EQ("out/shaders_directx11/s21_forward_ps.fx_DirectX_11_.preprocessed",
              CShaderSourceGenerator::PreprocessedPath("out/shaders_directx11/s21_forward_ps.fx", DirectX_11));
}

TEST_F(ShaderSourceGenerator, PlaceholderLinesAreReplacedWhole)
{
    const std::string strDx = Generate(DirectX_11, false, RENDER_PASS_MAIN);
    EXPECT_EQ("// Template_3dGeometry_Vertex.fx\n", strDx.substr(0, strDx.find('\n') + 1));
    // The header shows the bare file name, although the generator was given the full path in the
    // scratch folder.
    EXPECT_EQ("//  s_vs.fx\n", Section(strDx, "HEADER"));
    // The first line has 20 characters and the second 25, line feeds included, so 45 compares
    // exactly these two and leaves the defines behind them open.
    EXPECT_EQ("#define KZ_OPENGL 0\n#define KZ_VERTEX_SHADER\n", Section(strDx, "DEFINES").substr(0, 45));
    EXPECT_EQ(Unchanged("GLSL_VERTEX_SHADER_INPUTS"), Section(strDx, "GLSL_VERTEX_SHADER_INPUTS"));
    EXPECT_EQ(Unchanged("GLSL_PIXEL_SHADER_INPUTS"), Section(strDx, "GLSL_PIXEL_SHADER_INPUTS"));
    // Covers the vertex and the pixel placeholder at once: on an HLSL platform both are replaced,
    // even though this is a vertex shader.
    EXPECT_EQ(std::string::npos, strDx.find("before $HLSL"));

    const std::string strGl = Generate(OpenGL_GLSL, true, RENDER_PASS_MAIN);
    EXPECT_EQ(Unchanged("HLSL_VERTEX_SHADER_INPUTS"), Section(strGl, "HLSL_VERTEX_SHADER_INPUTS"));
    EXPECT_EQ(Unchanged("HLSL_PIXEL_SHADER_INPUTS"), Section(strGl, "HLSL_PIXEL_SHADER_INPUTS"));
    // GLSL guards the define with #ifndef, where DirectX 11 above sets it to 0 outright.
    EXPECT_EQ(0u, Section(strGl, "DEFINES").find("#ifndef KZ_OPENGL\n"));

    // Billboards fill the header and the defines only.
    const std::string strBillboard = Generate(PlayStation_4, true, RENDER_PASS_SHADOW_CAST, true, "b_ps.fx");
    EXPECT_EQ("// Template_Billboard_Pixel_ShadowCast.fx\n", strBillboard.substr(0, strBillboard.find('\n') + 1));
    EXPECT_EQ("//  b_ps.fx\n", Section(strBillboard, "HEADER"));
    EXPECT_NE(std::string::npos, Section(strBillboard, "DEFINES").find("#define PIXEL_PROPERTY_PROJECTION_PRESENT false\n"));
    // Starts behind HEADER and DEFINES. The array length comes from sizeof, so a placeholder added
    // to the list is checked here without further change.
    for (size_t i = 2; i < sizeof(c_astrPlaceholders) / sizeof(c_astrPlaceholders[0]); ++i)
        EXPECT_EQ(Unchanged(c_astrPlaceholders[i]), Section(strBillboard, c_astrPlaceholders[i])) << c_astrPlaceholders[i];
    EXPECT_EQ("", m_strConsole);

    // The deferred variant only in the main pass.
    m_sConfig.m_bDeferred = true;
    EXPECT_EQ(0u, Generate(DirectX_9, true, RENDER_PASS_MAIN).find("// Template_3dGeometry_Pixel_Deferred.fx\n"));
    // The flag is still set here, yet the depth prepass keeps its own template.
    EXPECT_EQ(0u, Generate(DirectX_9, true, RENDER_PASS_DEPTH_PREPASS).find("// Template_3dGeometry_Pixel_DepthPrepass.fx\n"));
}

TEST_F(ShaderSourceGenerator, VertexInputsFollowTheInstancingInputs)
{
    const std::string strDx = Generate(DirectX_11, false, RENDER_PASS_MAIN);
    // The three instancing inputs take attributes 0 to 2, so the mesh attributes move up by three:
    // declared attribute 0 is in_vAttrib3 and attribute 3 is in_vAttrib6. The cut at 526
    // characters ends right after the output heading, before the first interpolant.
    EXPECT_EQ("                float4 in_vInstancePosAndScalar : KZ_VS_IN_ATTR0\n"
              "              , float4 in_vInstanceUpVectorAndLod1 : KZ_VS_IN_ATTR1\n"
              "              , float4 in_vInstanceRightVectorAndLod2 : KZ_VS_IN_ATTR2\n"
              "              , float3 in_vAttrib3 : KZ_VS_IN_ATTR3 // full-float\n"
              "              , float4 in_vAttrib4 : KZ_VS_IN_ATTR4 // byte\n"
              "              , float4 in_vAttrib5 : KZ_VS_IN_ATTR5 // half-float\n"
              "              ,  float in_vAttrib6 : KZ_VS_IN_ATTR6 // full-float\n"
              "\n              // output parameters (will pass to pixel shader)\n",
              Section(strDx, "HLSL_VERTEX_SHADER_INPUTS").substr(0, 526));
    // Only the byte attribute goes through a decode function; half and full floats are copied. The
    // names carry the same shift by three as the inputs, and the type is padded to six characters,
    // which gives " float" its extra blank.
    EXPECT_EQ("    float3 vDecodedAttrib3 = in_vAttrib3;\n"
              "    float4 vDecodedAttrib4 = DecodeFloat4FromUBytes(in_vAttrib4);\n"
              "    float4 vDecodedAttrib5 = in_vAttrib5;\n"
              "     float vDecodedAttrib6 = in_vAttrib6;\n",
              Section(strDx, "VERTEX_UNPACK_INPUT_ATTRIBS"));
    // The LOD position spreads over two attributes.
    EXPECT_EQ("    in_vPosition = vDecodedAttrib3.xyz;\n"
              "    in_vDiffuseTexCoords = vDecodedAttrib5.xy;\n"
              "    in_vNormal = vDecodedAttrib4.xyz;\n"
              "    in_vLodPosition = float3(vDecodedAttrib5.z, vDecodedAttrib5.w, vDecodedAttrib6.x);\n"
              "    in_fAmbientOcclusion = vDecodedAttrib4.w;\n",
              Section(strDx, "VERTEX_GET_CORE_PARAMS_FROM_INPUT_ATTRIBS"));

    // No instancing inputs in the declaration on the Xbox 360: its fetch block reads them.
    const std::string str360 = Generate(Xbox_360, false, RENDER_PASS_MAIN);
    // The index is the only input, so the output heading follows it directly.
    EXPECT_EQ(0u, Section(str360, "HLSL_VERTEX_SHADER_INPUTS").find("            int in_nIndex : INDEX\n"
                                                                    "\n              // output parameters (will pass to pixel shader)\n"));
    // Without instancing inputs in front, the mesh attributes count from 0 here, unlike on DirectX
    // 11.
    EXPECT_EQ(0u, Section(str360, "VERTEX_UNPACK_INPUT_ATTRIBS").find("    float3 vDecodedAttrib0 = in_vAttrib0;\n"
                                                                      "    float4 vDecodedAttrib1 = DecodeFloat4FromUBytes(in_vAttrib1);\n"));
    // The variable names count from 0 but the fetch semantics keep the shift by three: in_vAttrib0
    // is read from texcoord2, which is KZ_VS_IN_ATTR3. Attribute 0 is position0 and attribute n is
    // texcoord n - 1. Mesh data is fetched by nMeshIndex, instance data by nInstanceIndex.
    EXPECT_EQ("        float4 in_vAttrib0;\n        float4 in_vAttrib1;\n        float4 in_vAttrib2;\n        float4 in_vAttrib3;\n"
              "        asm\n        {\n"
              "            vfetch in_vAttrib0, nMeshIndex, texcoord2; // KZ_VS_IN_ATTR3\n"
              "            vfetch in_vAttrib1, nMeshIndex, texcoord3; // KZ_VS_IN_ATTR4\n"
              "            vfetch in_vAttrib2, nMeshIndex, texcoord4; // KZ_VS_IN_ATTR5\n"
              "            vfetch in_vAttrib3, nMeshIndex, texcoord5; // KZ_VS_IN_ATTR6\n"
              "            vfetch in_vInstancePosAndScalar, nInstanceIndex, position0; // KZ_VS_IN_ATTR0\n"
              "            vfetch in_vInstanceUpVectorAndLod1, nInstanceIndex, texcoord0; // KZ_VS_IN_ATTR1\n"
              "            vfetch in_vInstanceRightVectorAndLod2, nInstanceIndex, texcoord1; // KZ_VS_IN_ATTR2\n"
              "        };\n",
              Section(str360, "VERTEX_360_VFETCH"));

    const std::string strGl = Generate(OpenGL_GLSL, false, RENDER_PASS_MAIN);
    // GLSL puts the instancing inputs at locations 13 to 15, so the mesh attributes keep their
    // declared numbers from 0 and need no shift.
    EXPECT_EQ(0u, Section(strGl, "GLSL_VERTEX_SHADER_INPUTS").find(
                      "\t// attribute data coming from the app to the vertex shader\n"
                      "\tlayout(location = 0) attribute float3 in_vAttrib0;\n"
                      "\tlayout(location = 1) attribute float4 in_vAttrib1;\n"
                      "\tlayout(location = 2) attribute float4 in_vAttrib2;\n"
                      "\tlayout(location = 3) attribute  float in_vAttrib3;\n"
                      "\n\t// instancing input attributes\n"
                      "\tlayout(location = 13) attribute float4 in_vInstancePosAndScalar;\n"
                      "\tlayout(location = 14) attribute float4 in_vInstanceUpVectorAndLod1;\n"
                      "\tlayout(location = 15) attribute float4 in_vInstanceRightVectorAndLod2;\n"
                      "\tvarying "));
    EXPECT_EQ(0u, Section(strGl, "VERTEX_GET_CORE_PARAMS_FROM_INPUT_ATTRIBS").find("    in_vPosition = vDecodedAttrib0.xyz;\n"));
}

TEST_F(ShaderSourceGenerator, InterpolantsOfTheMainPassOnly)
{
    CPixelAttribs cAttribs;
    // Packs the same state the generator will see, so the expected outputs below can be built from
    // the slots instead of being spelled out.
    cAttribs.Build(m_sState, m_sConfig, RENDER_PASS_MAIN);
    // Fatal, because the loops below run over exactly four slots and the user interpolants are
    // expected from TEXCOORD3 on.
    ASSERT_EQ(4, cAttribs.NumSlots( )) << "the fixture state should pack into four slots";

    const std::string strVertex = Generate(DirectX_11, false, RENDER_PASS_MAIN);
    const std::string strInputs = Section(strVertex, "HLSL_VERTEX_SHADER_INPUTS");
    std::string strOutputs = "\n              // output parameters (will pass to pixel shader)\n";
    // The max gives a slot without components a valid type of one component. The width of six
    // lines up "float" with "float4".
    for (int i = 0; i < 4; ++i)
        strOutputs += FormatText("              , out %6s v2p_vInterpolant%d : %s\n",
                                 ShaderTypeName(std::max(1, cAttribs.GetSlot(i).m_nComponentsInUse)).c_str( ), i,
                                 cAttribs.GetSlot(i).m_strSemantic.c_str( ));
    strOutputs += "\n              // user interpolants\n";
    // Slot 0 carries the position and slots 1 to 3 use TEXCOORD0 to 2, so the four user
    // interpolants follow at TEXCOORD3 to 6.
    for (int i = 0; i < 4; ++i)
        strOutputs += FormatText("              #if (KZ_USER_INTERPOLANT%d)\n"
                                 "                , out float4 v2p_vUserInterpolant%d : TEXCOORD%d\n"
                                 "              #endif\n", i, i, 3 + i);
    // Compares everything from the output heading to the end of the section, so an extra line
    // after the last user interpolant fails as well.
    EXPECT_EQ(strOutputs, strInputs.substr(strInputs.find("\n              // output")));
    EXPECT_NE(std::string::npos, Section(strVertex, "VERTEX_PUT_CORE_PARAMS_INTO_PIXEL_ATTRIBS").find(
                                     "\tv2p_vInterpolant1.xy = out_vDiffuseTexCoords;\n"));

    const std::string strPixel = Section(Generate(DirectX_11, true, RENDER_PASS_MAIN), "HLSL_PIXEL_SHADER_INPUTS");
    // The pixel stage has to repeat the order, types and semantics of the vertex outputs. Slot 1
    // is a float3 because the billboard fade shares it as z with the diffuse texture coordinates
    // in xy; the detail coordinates fill slot 2 and the lighting color slot 3.
    EXPECT_EQ(0u, strPixel.find("                  float4 v2p_vInterpolant0 : KZ_VS_OUT_POS\n"
                                "                , float3 v2p_vInterpolant1 : TEXCOORD0\n"
                                "                , float2 v2p_vInterpolant2 : TEXCOORD1\n"
                                "                , float3 v2p_vInterpolant3 : TEXCOORD2\n"));
    EXPECT_NE(std::string::npos, strPixel.find("\n                // user interpolants\n"
                                               "                #if (KZ_USER_INTERPOLANT0)\n"
                                               "                  , float4 v2p_vUserInterpolant0 : TEXCOORD3\n"
                                               "                #endif\n"));
    EXPECT_NE(std::string::npos, strPixel.find("v2p_vUserInterpolant3 : TEXCOORD6\n"));

    // The deferred lighting model indents every pixel input by 13 more blanks.
    m_sState.m_nLightingModel = 3;
    // Lighting model 3 is what switches the indentation; m_bDeferred stays false here.
    const std::string strDeferred = Section(Generate(DirectX_11, true, RENDER_PASS_MAIN), "HLSL_PIXEL_SHADER_INPUTS");
    // The usual 16 blanks plus 13 give 29. The first input has two more blanks where the later
    // ones have a comma and a blank.
    const std::string strIndent(13 + 16, ' ');
    EXPECT_EQ(0u, strDeferred.find(strIndent + "  float4 v2p_vInterpolant0 : KZ_VS_OUT_POS\n" + strIndent + ", "));
    EXPECT_NE(std::string::npos, strDeferred.find("\n" + strIndent + "// user interpolants\n" + strIndent +
                                                  "#if (KZ_USER_INTERPOLANT0)\n" + strIndent + "  , float4 v2p_vUserInterpolant0"));
    // Back to the fixture's value, since the checks below expect the forward layout.
    m_sState.m_nLightingModel = 0;

    // Neither depth pass hands interpolants to the pixel stage, and both must agree on that in
    // both languages.
    for (int nPass : { RENDER_PASS_DEPTH_PREPASS, RENDER_PASS_SHADOW_CAST })
    {
        const std::string strDepthVertex = Generate(DirectX_11, false, nPass);
        const std::string strDepthInputs = Section(strDepthVertex, "HLSL_VERTEX_SHADER_INPUTS");
        // The heading is still written but nothing follows it, not even the user interpolants.
        EXPECT_EQ("\n              // output parameters (will pass to pixel shader)\n",
                  strDepthInputs.substr(strDepthInputs.find("\n              // output"))) << nPass;
        // Empty rather than unchanged: the placeholder line is still replaced, by no text.
        EXPECT_EQ("", Section(Generate(DirectX_11, true, nPass), "HLSL_PIXEL_SHADER_INPUTS")) << nPass;
        const std::string strGlVertex = Generate(OpenGL_GLSL, false, nPass);
        // Searches the whole source, so a varying in any other section would fail too.
        EXPECT_EQ(std::string::npos, strGlVertex.find("varying")) << nPass;
        EXPECT_EQ("", Section(Generate(OpenGL_GLSL, true, nPass), "GLSL_PIXEL_SHADER_INPUTS")) << nPass;
    }

    // GLSL varyings of slots 1 to n - 1, in both stages.
    const std::string strVaryings = Section(Generate(OpenGL_GLSL, true, RENDER_PASS_MAIN), "GLSL_PIXEL_SHADER_INPUTS");
    EXPECT_EQ("\tvarying float3 v2p_vInterpolant1;\n\tvarying float2 v2p_vInterpolant2;\n\tvarying float3 v2p_vInterpolant3;\n",
              strVaryings);
    // Projection has no load; a single component is read with its letter.
    EXPECT_EQ("    v2p_vDiffuseTexCoords = v2p_vInterpolant1.xy;\n"
              "    v2p_vDetailTexCoords = v2p_vInterpolant2.xy;\n"
              "    v2p_vPerVertexLightingColor = v2p_vInterpolant3.xyz;\n"
              "    v2p_fBillboardTo3dFade = v2p_vInterpolant1.z;\n",
              Section(Generate(OpenGL_GLSL, true, RENDER_PASS_MAIN), "PIXEL_GET_PARAMS_FROM_INPUT_ATTRIBS"));
}

TEST_F(ShaderSourceGenerator, MissingTemplatesWriteNothing)
{
    m_sConfig.m_strTemplatePath = m_strRoot + "nowhere";
    EXPECT_EQ("", Generate(DirectX_11, false, RENDER_PASS_MAIN, false, "s.fx"));
    const std::string strSource = m_strRoot + "s.fx";
    // A 3D shader reports twice, first the template that did not open and then the preprocessing
    // step that failed because of it. The billboard below reports the first message alone.
    EXPECT_EQ("\n[Error]: Failed to open [" + m_strRoot + "nowhere/Template_3dGeometry_Vertex.fx]\n" +
              "\n[Error]: Preprocess failed for [" + strSource + "_DirectX_11_.preprocessed]\n\n", m_strConsole);
    EXPECT_EQ("", Generate(DirectX_11, false, RENDER_PASS_MAIN, true, "b.fx"));
    EXPECT_EQ("\n[Error]: Failed to open [" + m_strRoot + "nowhere/Template_Billboard_Vertex.fx]\n", m_strConsole);

    // An output file that cannot be created: false, and the temporary file is gone.
    m_sConfig.m_strTemplatePath = m_strRoot + "templates";
    EXPECT_EQ("", Generate(DirectX_11, false, RENDER_PASS_MAIN, false, "missing_folder/s.fx"));
}

TEST_F(ShaderSourceGenerator, LongLinesAreReadWhole)
{
    // Longer than a line buffer of 4096 or 8192 bytes could hold; a reader with such a buffer
    // would cut the line into pieces.
    const std::string strLong(9000, 'x');
    QFile cTemplate(QString::fromStdString(m_strRoot + "templates/Template_Billboard_Vertex.fx"));
    ASSERT_TRUE(cTemplate.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The placeholder stands behind 9000 other characters, so it is found only if the line is read
    // in one piece. The include is the last line, and its file ends without a line feed.
    const std::string strText = strLong + "\n" + strLong + " $HEADER$\n#include \"long.h\"\n";
    cTemplate.write(strText.data( ), qint64(strText.size( )));
    // Closing flushes the text to disk before the generator opens the file by its path.
    cTemplate.close( );
    QFile cInclude(QString::fromStdString(m_strRoot + "templates/long.h"));
    ASSERT_TRUE(cInclude.open(QIODevice::WriteOnly));
    // The closing y marks the true end of the line: if the tail were dropped, the comparison would
    // miss it.
    cInclude.write(QByteArray::fromStdString(strLong + "y"));
    cInclude.close( );

    // The first long line is kept, the second vanishes whole because it held the placeholder, and
    // the include's text ends the result without an added line feed.
    EXPECT_EQ(strLong + "\n//  b_vs.fx\n" + strLong + "y", Generate(DirectX_11, false, RENDER_PASS_MAIN, true, "b_vs.fx"));
    EXPECT_EQ("", m_strConsole);
}
