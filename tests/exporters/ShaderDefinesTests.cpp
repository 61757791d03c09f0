// The macro block of generated shaders: platform, stage and coordinate-system
// blocks, the render settings, property lines, effect and wind macros in both
// the constant and the unified (uniform-reading) form, and the committed text
// of a fixed set of states.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shaders/PixelAttribs.h"
#include "shaders/ShaderDefines.h"
#include "shaders/ShaderSymbols.h"
#include "run/StringTextSink.h"
#include "TestDataFiles.h"
#include "convert/TreeData70.h"
#include "convert/WindOption.h"

using namespace Verdaxion;

namespace
{

// Collects what WriteDefines writes in a string. A null pAttribs means that no pixel attributes
// were built, as for billboards.
std::string Defines(const STreeData70& sTree, const SVrt70ExporterConfig& sConfig, const SRenderState& sState,
                    bool bPixelStage, ShaderPlatform ePlatform = DirectX_11, const CPixelAttribs* pAttribs = nullptr)
{
    std::string strText;
    CStringTextSink cSink(strText);
    WriteDefines(cSink, sTree, sConfig, ePlatform, sState, pAttribs, bPixelStage);
    return strText;
}

// Splits at line breaks and drops them. A last line without a break is still returned, and an
// empty text gives no lines.
std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> vLines;
    std::istringstream cStream(strText);
    for (std::string strLine; std::getline(cStream, strLine); )
        vLines.push_back(strLine);
    return vLines;
}

// A text shorter than the prefix compares as different, so no length check is needed.
bool StartsWith(const std::string& strText, const std::string& strPrefix)
{
    return strText.compare(0, strPrefix.size( ), strPrefix) == 0;
}

// The value of "#define NAME value" (padding removed); "<missing>" when absent.
std::string Value(const std::string& strText, const std::string& strName)
{
    // Takes the first line that matches from its first character, so an indented define, such as
    // the one in the OpenGL platform block, is not found.
    for (const std::string& strLine : Lines(strText))
    {
        const std::string strPrefix = "#define " + strName;
        // The name must end where the prefix ends. Otherwise a search for KZ_WIND_LOD_NONE could
        // stop at KZ_WIND_LOD_NONE_X_GLOBAL.
        if (!StartsWith(strLine, strPrefix) || (strLine.size( ) > strPrefix.size( ) && strLine[strPrefix.size( )] != ' '))
            continue;
        // A macro defined without a value gives an empty string, which differs from "<missing>".
        const size_t uiValue = strLine.find_first_not_of(' ', strPrefix.size( ));
        return uiValue == std::string::npos ? std::string( ) : strLine.substr(uiValue);
    }
    return "<missing>";
}

// Matches by prefix alone, so "#define KZ_EFFECT_" counts every macro whose name begins that way.
int CountLines(const std::string& strText, const std::string& strPrefix)
{
    int nCount = 0;
    for (const std::string& strLine : Lines(strText))
        nCount += StartsWith(strLine, strPrefix) ? 1 : 0;
    return nCount;
}

// The merge mode decides how the macros are written: in these tests 5 gives the form that reads
// uniforms, 0 and 6 give constants, and 4 turns wind off although m_bWind is set.
SVrt70ExporterConfig WindConfig(int nMergeMode)
{
    SVrt70ExporterConfig sConfig;
    sConfig.m_bWind = true;
    sConfig.m_nMergeMaterials = nMergeMode;
    return sConfig;
}

} // namespace

TEST(ShaderDefines, ToUpperChangesOnlyLetters)
{
    EXPECT_EQ("DIFFUSETEXCOORDS", ToUpper("DiffuseTexCoords"));
    EXPECT_EQ("SHADOWMAPPROJECTION0", ToUpper("ShadowMapProjection0"));
    EXPECT_EQ("", ToUpper(""));
}

// The counter numbers the flags stored in four-component uniforms: the index is the counter
// divided by 4 and the component is the remainder. The constant form uses no uniform, so it must
// leave the counter alone.
TEST(ShaderDefines, WindFlagMacrosCountOnlyInTheUnifiedForm)
{
    int nCounter = 0;
    EXPECT_EQ("KZ_WIND_LOD_NONE true", WindLodFlagMacro("KZ_WIND_LOD_NONE", true, nCounter, false));
    EXPECT_EQ("KZ_X false", WindConfigFlagMacro("KZ_X", false, nCounter, false));
    EXPECT_EQ(0, nCounter);

    // 6 / 4 is 1 with remainder 2, hence [1].z; the next macro gets 7 and so [1].w.
    nCounter = 6;
    const std::string strMacro = WindLodFlagMacro("KZ_WIND_LOD_FULL", false, nCounter, true);
    // The name has 16 characters and is padded to 45, with one more space before the expression.
    // The constant form above has no padding.
    EXPECT_EQ(std::string("KZ_WIND_LOD_FULL") + std::string(45 - 16, ' ') + " (u_avWindLodFlags[1].z > 0.5)", strMacro);
    EXPECT_EQ(7, nCounter);
    // The flag passed in is true here and false in the call before, yet both give the same kind of
    // expression, because the value is read from the uniform when the shader runs.
    EXPECT_EQ(std::string("KZ_Y") + std::string(41, ' ') + " (u_avWindConfigFlags[1].w > 0.5)",
              WindConfigFlagMacro("KZ_Y", true, nCounter, true));
    EXPECT_EQ(8, nCounter);
}

TEST(ShaderDefines, VertexShaderWithoutWind)
{
    const STreeData70 sTree;
    const std::string strText = Defines(sTree, SVrt70ExporterConfig( ), STreeData70::NewRenderState( ), false);
    EXPECT_TRUE(StartsWith(strText, "#define KZ_OPENGL 0\n#define KZ_VERTEX_SHADER\n")) << strText;
    const std::string strEnd = "#define KZ_WIND_IS_ACTIVE 0\n#define KZ_WIND_LOD_BILLBOARD_GLOBAL false\n";
    // Fatal, because the subtraction in the next line would wrap around if the text were shorter
    // than the expected end.
    ASSERT_GE(strText.size( ), strEnd.size( ));
    EXPECT_EQ(strEnd, strText.substr(strText.size( ) - strEnd.size( )));
    // All 19 properties get a line even though the new state's declaration uses none of them;
    // absence is written as false, not by leaving the line out.
    EXPECT_EQ(19, CountLines(strText, "#define VERTEX_PROPERTY_"));
    EXPECT_EQ(0, CountLines(strText, "#define PIXEL_PROPERTY_"));
    EXPECT_EQ("false", Value(strText, "VERTEX_PROPERTY_POSITION_PRESENT"));
    EXPECT_EQ("<missing>", Value(strText, "KZ_WIND_LOD_NONE"));
}

// A property counts as present once its components are assigned to a vertex attribute.
TEST(ShaderDefines, VertexPropertiesFollowTheDeclaration)
{
    STreeData70 sTree;
    SRenderState sState = STreeData70::NewRenderState( );
    // Position in attribute 0, AmbientOcclusion in component w of attribute 1.
    SVertexPropertyDesc& sPosition = sState.m_sVertexDecl.m_asProperties[VERTEX_PROPERTY_POSITION];
    // Attribute 0 is a real attribute and does not mean "none": assigning it turns the position
    // from false, as in VertexShaderWithoutWind, to true.
    for (int k = 0; k < 3; ++k)
        sPosition.m_auiAttribs[k] = 0;
    sState.m_sVertexDecl.m_asProperties[VERTEX_PROPERTY_AMBIENT_OCCLUSION].m_auiAttribs[0] = 1;
    const std::string strText = Defines(sTree, SVrt70ExporterConfig( ), sState, false);
    EXPECT_EQ("true", Value(strText, "VERTEX_PROPERTY_POSITION_PRESENT"));
    EXPECT_EQ("true", Value(strText, "VERTEX_PROPERTY_AMBIENTOCCLUSION_PRESENT"));
    EXPECT_EQ("false", Value(strText, "VERTEX_PROPERTY_DIFFUSETEXCOORDS_PRESENT"));
    EXPECT_EQ("false", Value(strText, "VERTEX_PROPERTY_LIGHTMAPTEXCOORDS_PRESENT"));
}

// Here KZ_OPENGL sits inside an #ifndef, so a value defined earlier is kept. Comparing the start
// of the text also fixes the order: the platform block comes first and the stage macro follows it
// directly.
TEST(ShaderDefines, OpenGlWritesItsPlatformBlock)
{
    const STreeData70 sTree;
    const std::string strText = Defines(sTree, SVrt70ExporterConfig( ), STreeData70::NewRenderState( ), true, OpenGL_GLSL);
    EXPECT_TRUE(StartsWith(strText,
        "#ifndef KZ_OPENGL\n\t#define KZ_OPENGL 1\n#endif\n\n"
        "// 'KZ_OPENGL_NO_INSTANCING' possibly added at run-time by the OpenGL version of the SDK\n"
        "#ifndef KZ_OPENGL_NO_INSTANCING\n#extension GL_EXT_gpu_shader4 : enable // needed for gl_InstanceID\n#endif\n"
        "#define KZ_PIXEL_SHADER\n")) << strText;
}

TEST(ShaderDefines, CoordinateSystemBlocks)
{
    // Each block starts in the middle of a line, as the test puts "#define KZ_COORDSYS_" in front.
    // Systems 0 and 4 share the same result, Z up and right-handed.
    const struct { int m_nSystem; const char* m_pBlock; } c_asCases[] =
    {
        { 0, "Z_UP true\n#define KZ_COORDSYS_Y_UP false\n#define KZ_COORDSYS_LEFT_HANDED false\n#define KZ_COORDSYS_RIGHT_HANDED true\n\n" },
        { 1, "Z_UP false\n#define KZ_COORDSYS_Y_UP true\n#define KZ_COORDSYS_LEFT_HANDED false\n#define KZ_COORDSYS_RIGHT_HANDED true\n\n" },
        { 2, "Z_UP true\n#define KZ_COORDSYS_Y_UP false\n#define KZ_COORDSYS_LEFT_HANDED true\n#define KZ_COORDSYS_RIGHT_HANDED false\n\n" },
        { 3, "Z_UP false\n#define KZ_COORDSYS_Y_UP true\n#define KZ_COORDSYS_LEFT_HANDED true\n#define KZ_COORDSYS_RIGHT_HANDED false\n\n" },
        { 4, "Z_UP true\n#define KZ_COORDSYS_Y_UP false\n#define KZ_COORDSYS_LEFT_HANDED false\n#define KZ_COORDSYS_RIGHT_HANDED true\n\n" },
    };
    for (const auto& sCase : c_asCases)
    {
        STreeData70 sTree;
        sTree.m_nCoordinateSystem = sCase.m_nSystem;
        const std::string strText = Defines(sTree, SVrt70ExporterConfig( ), STreeData70::NewRenderState( ), false);
        // Joining the stage macro, the block and the settings heading into one string shows that
        // nothing else is written between them.
        const std::string strExpected = std::string("#define KZ_VERTEX_SHADER\n#define KZ_COORDSYS_") + sCase.m_pBlock +
                                        "// user preference defines (render settings)\n";
        EXPECT_NE(std::string::npos, strText.find(strExpected)) << "coordinate system " << sCase.m_nSystem;
    }
}

TEST(ShaderDefines, PixelPropertyLinesFollowThePixelAttributes)
{
    const STreeData70 sTree;
    SRenderState sState = STreeData70::NewRenderState( );
    sState.m_nLightingModel = 1;
    sState.m_nSpecularMode = 1;
    CPixelAttribs cAttribs;
    // Built from the same state as the defines below, since the expected property lines follow
    // from its lighting model and specular mode.
    cAttribs.Build(sState, SVrt70ExporterConfig( ), RENDER_PASS_MAIN);

    const std::string strText = Defines(sTree, SVrt70ExporterConfig( ), sState, true, DirectX_11, &cAttribs);
    // The number of lines is fixed at 25; only the true or false at the end depends on the
    // attributes.
    EXPECT_EQ(25, CountLines(strText, "#define PIXEL_PROPERTY_"));
    EXPECT_EQ(0, CountLines(strText, "#define VERTEX_PROPERTY_"));
    for (const char* pName : { "PROJECTION", "DIFFUSETEXCOORDS", "LIGHTDIRINTANGENTSPACE", "SPECULARHALFVECTOR", "BILLBOARDTO3DFADE" })
        EXPECT_EQ("true", Value(strText, std::string("PIXEL_PROPERTY_") + pName + "_PRESENT")) << pName;
    EXPECT_EQ("false", Value(strText, "PIXEL_PROPERTY_HUEVARIATION_PRESENT"));

    // Billboards build no pixel attributes: every line says false.
    SRenderState sBillboard = sState;
    sBillboard.m_bBillboardRenderState = 1;
    // Leaves pAttribs at its null default, which WriteDefines must accept for the pixel stage.
    const std::string strBillboard = Defines(sTree, SVrt70ExporterConfig( ), sBillboard, true);
    EXPECT_EQ(25, CountLines(strBillboard, "#define PIXEL_PROPERTY_"));
    for (const std::string& strLine : Lines(strBillboard))
    {
        if (StartsWith(strLine, "#define PIXEL_PROPERTY_"))
        {
            // The six characters include the space, so the value has to be exactly the word false.
            EXPECT_EQ(" false", strLine.substr(strLine.size( ) - 6)) << strLine;
        }
    }
}

// Mode 5 leaves the choice of effects and wind to values read by the shader, so the text holds
// uniform expressions where the other modes hold true or false. Effects, wind LOD and wind options
// each have their own uniform array, and slots are counted from 0 in each.
TEST(ShaderDefines, UnifiedModeReadsEffectAndWindFlagsFromUniforms)
{
    STreeData70 sTree;
    // Has no influence on the expressions in mode 5, but gives the constant true in mode 6 below.
    sTree.m_sWind.m_abOptions[GLOBAL_WIND] = 1;
    const std::string strText = Defines(sTree, WindConfig(5), STreeData70::NewRenderState( ), false);
    const std::vector<std::string> vLines = Lines(strText);

    // Returns the whole line, unlike Value, so that the padding can be checked too. The space
    // after the name keeps KZ_EFFECT_DETAIL_LAYER from matching its _FADE line.
    auto LineOf = [&vLines](const std::string& strName) -> std::string
    {
        for (const std::string& strLine : vLines)
            if (StartsWith(strLine, "#define " + strName + " "))
                return strLine;
        return "<missing>";
    };
    // Works only for names of at most 45 characters; the subtraction would wrap around for longer
    // ones.
    auto Padded = [](const std::string& strName) { return strName + std::string(45 - strName.size( ), ' '); };

    // Slot 5 is [1].y, as 5 = 1 * 4 + 1. The fade macro reads the same slot with a higher
    // threshold: 1 turns on the effect alone, and 2 passes both 0.5 and 1.5 and turns on the fade
    // as well.
    EXPECT_EQ("#define " + Padded("KZ_EFFECT_DETAIL_LAYER") + " (u_avEffectConfigFlags[1].y > 0.5)", LineOf("KZ_EFFECT_DETAIL_LAYER"));
    EXPECT_EQ("#define " + Padded("KZ_EFFECT_DETAIL_LAYER_FADE") + " (u_avEffectConfigFlags[1].y > 1.5)",
              LineOf("KZ_EFFECT_DETAIL_LAYER_FADE"));
    EXPECT_EQ("#define " + Padded("KZ_EFFECT_DIFFUSE_MAP_OPAQUE") + " (u_avEffectConfigFlags[4].y > 0.5)",
              LineOf("KZ_EFFECT_DIFFUSE_MAP_OPAQUE"));
    EXPECT_EQ(18 + 7, CountLines(strText, "#define KZ_EFFECT_"));

    EXPECT_EQ("(u_avWindLodFlags[0].x > 0.5)", Value(strText, "KZ_WIND_LOD_GLOBAL"));
    // [2].w is slot 11, the last of the twelve wind LOD macros listed in
    // WindLodNineIsBranchToFull.
    EXPECT_EQ("(u_avWindLodFlags[2].w > 0.5)", Value(strText, "KZ_WIND_BRANCH_WIND_ACTIVE"));
    EXPECT_EQ("(u_avWindConfigFlags[0].x > 0.5)", Value(strText, "KZ_WIND_EFFECT_GLOBAL_WIND"));
    // [6].w is slot 27, which fits the 28 wind effect macros counted below.
    EXPECT_EQ("(u_avWindConfigFlags[6].w > 0.5)", Value(strText, "KZ_WIND_EFFECT_ROLLING_ON_THIS_LOD"));
    EXPECT_EQ("1", Value(strText, "KZ_WIND_IS_ACTIVE"));
    EXPECT_EQ(28, CountLines(strText, "#define KZ_WIND_EFFECT_"));

    // Modes 4 and 6 write constants; mode 4 switches wind off.
    const std::string strMode6 = Defines(sTree, WindConfig(6), STreeData70::NewRenderState( ), false);
    EXPECT_EQ("false", Value(strMode6, "KZ_EFFECT_DETAIL_LAYER"));
    EXPECT_EQ("true", Value(strMode6, "KZ_WIND_EFFECT_GLOBAL_WIND"));
    const std::string strMode4 = Defines(sTree, WindConfig(4), STreeData70::NewRenderState( ), false);
    EXPECT_EQ("0", Value(strMode4, "KZ_WIND_IS_ACTIVE"));
    EXPECT_EQ(0, CountLines(strMode4, "#define KZ_WIND_EFFECT_"));
}

// An effect mode of 0 is off, 1 is on and 2 is on with a transition. The fade macro is true only
// for mode 2 together with LOD method 1; with method 0 the effect stays on without fading.
TEST(ShaderDefines, EffectFadeNeedsTheTransitionModeAndSmoothLod)
{
    const STreeData70 sTree;
    const struct { int m_nMode; int m_nLodMethod; const char* m_pEffect; const char* m_pFade; } c_asCases[] =
    {
        { 0, 1, "false", "false" }, { 1, 1, "true", "false" }, { 2, 1, "true", "true" }, { 2, 0, "true", "false" },
    };
    for (const auto& sCase : c_asCases)
    {
        SRenderState sState = STreeData70::NewRenderState( );
        sState.m_nSpecularMode = sCase.m_nMode;
        sState.m_nLodMethod = sCase.m_nLodMethod;
        const std::string strText = Defines(sTree, SVrt70ExporterConfig( ), sState, true);
        // The message joins the two numbers, so "21" means mode 2 with LOD method 1.
        EXPECT_EQ(sCase.m_pEffect, Value(strText, "KZ_EFFECT_SPECULAR")) << sCase.m_nMode << sCase.m_nLodMethod;
        EXPECT_EQ(sCase.m_pFade, Value(strText, "KZ_EFFECT_SPECULAR_FADE")) << sCase.m_nMode << sCase.m_nLodMethod;
    }
}

// Covers macros that depend on more than one input. The detail normal layer needs both a detail
// layer mode other than 0 and a texture in slot 2, so the test supplies them one after the other
// and then takes the mode away.
TEST(ShaderDefines, EffectValuesOfTheStateAndTree)
{
    STreeData70 sTree;
    SRenderState sState = STreeData70::NewRenderState( );
    // Lighting model 2 is the transition, so the per-vertex and the per-pixel macro are true at
    // the same time.
    sState.m_nLightingModel = 2;
    sState.m_nFaceCulling = 2;                  // front faces count as culling as well
    sState.m_nDetailLayerMode = 1;
    sState.SetTexture(3, "detail_normal.png");  // the detail normal map does not decide
    std::string strText = Defines(sTree, SVrt70ExporterConfig( ), sState, false);
    EXPECT_EQ("true", Value(strText, "KZ_EFFECT_FORWARD_LIGHTING_PER_VERTEX"));
    EXPECT_EQ("true", Value(strText, "KZ_EFFECT_FORWARD_LIGHTING_PER_PIXEL"));
    EXPECT_EQ("true", Value(strText, "KZ_EFFECT_FORWARD_LIGHTING_TRANSITION"));
    EXPECT_EQ("true", Value(strText, "KZ_EFFECT_BACKFACE_CULLING"));
    EXPECT_EQ("false", Value(strText, "KZ_EFFECT_DETAIL_NORMAL_LAYER"));
    EXPECT_EQ("false", Value(strText, "KZ_EFFECT_HAS_HORZ_BB"));

    sState.SetTexture(2, "detail.png");
    // The horizontal billboard is a property of the tree, not of the render state.
    sTree.m_sBillboards.m_bHorizontalBillboard = true;
    strText = Defines(sTree, SVrt70ExporterConfig( ), sState, false);
    EXPECT_EQ("true", Value(strText, "KZ_EFFECT_DETAIL_NORMAL_LAYER"));
    EXPECT_EQ("true", Value(strText, "KZ_EFFECT_HAS_HORZ_BB"));
    // The texture in slot 2 is still set, so only the mode can turn the layer off.
    sState.m_nDetailLayerMode = 0;
    EXPECT_EQ("false", Value(Defines(sTree, SVrt70ExporterConfig( ), sState, false), "KZ_EFFECT_DETAIL_NORMAL_LAYER"));
}

// The wind LOD macros follow the mode in the render state; no wind option of the tree is set here.
TEST(ShaderDefines, WindLodNineIsBranchToFull)
{
    STreeData70 sTree;
    SRenderState sState = STreeData70::NewRenderState( );
    sState.m_nWindLodMode = 9;
    const std::string strText = Defines(sTree, WindConfig(0), sState, false);
    // During this transition KZ_WIND_LOD_FULL holds but KZ_WIND_LOD_BRANCH does not, although
    // branch wind is active. Code that needs branch wind in the transition has to look at
    // KZ_WIND_BRANCH_WIND_ACTIVE.
    const struct { const char* m_pName; const char* m_pValue; } c_asExpected[] =
    {
        { "KZ_WIND_LOD_GLOBAL", "true" }, { "KZ_WIND_LOD_BRANCH", "false" }, { "KZ_WIND_LOD_FULL", "true" },
        { "KZ_WIND_LOD_NONE_X_GLOBAL", "false" }, { "KZ_WIND_LOD_NONE_X_BRANCH", "false" },
        { "KZ_WIND_LOD_NONE_X_FULL", "false" }, { "KZ_WIND_LOD_GLOBAL_X_BRANCH", "false" },
        { "KZ_WIND_LOD_GLOBAL_X_FULL", "false" }, { "KZ_WIND_LOD_BRANCH_X_FULL", "true" },
        { "KZ_WIND_LOD_NONE", "false" }, { "KZ_WIND_LOD_ROLLING_FADE", "true" }, { "KZ_WIND_BRANCH_WIND_ACTIVE", "true" },
    };
    for (const auto& sRow : c_asExpected)
        EXPECT_EQ(sRow.m_pValue, Value(strText, sRow.m_pName)) << sRow.m_pName;

    // Outside 0 to 9 no wind LOD macro holds.
    sState.m_nWindLodMode = 10;
    const std::string strOdd = Defines(sTree, WindConfig(0), sState, false);
    for (const auto& sRow : c_asExpected)
        EXPECT_EQ("false", Value(strOdd, sRow.m_pName)) << sRow.m_pName;
}

// Rolling wind needs the tree's ROLLING option, the config's switch and a wind LOD mode that
// includes full wind. KZ_MODEL_USES_ROLLING_WIND leaves out the last condition, so it stays true
// for all four modes.
TEST(ShaderDefines, RollingWindNeedsFullWindOnThisLod)
{
    STreeData70 sTree;
    sTree.m_sWind.m_abOptions[ROLLING] = 1;
    SVrt70ExporterConfig sConfig = WindConfig(0);
    sConfig.m_bRollingWind = true;
    SRenderState sState = STreeData70::NewRenderState( );
    // Only the second branch level is cleared; the first keeps the value from NewRenderState,
    // which the test expects to be active.
    sState.m_bBranchWindLevel2 = 0;

    const struct { int m_nWindLod; const char* m_pRolling; } c_asCases[] = { { 2, "false" }, { 7, "false" }, { 3, "true" }, { 8, "true" } };
    for (const auto& sCase : c_asCases)
    {
        sState.m_nWindLodMode = sCase.m_nWindLod;
        const std::string strText = Defines(sTree, sConfig, sState, false);
        EXPECT_EQ(sCase.m_pRolling, Value(strText, "KZ_WIND_EFFECT_ROLLING_ON_THIS_LOD")) << sCase.m_nWindLod;
        EXPECT_EQ("true", Value(strText, "KZ_MODEL_USES_ROLLING_WIND"));
        EXPECT_EQ("true", Value(strText, "KZ_BRANCH_LEVEL_1_ACTIVE"));
        EXPECT_EQ("false", Value(strText, "KZ_BRANCH_LEVEL_2_ACTIVE"));
    }
    // sState still holds mode 8 from the last turn of the loop, a mode that allows rolling, so the
    // config switch alone causes the two false values.
    sConfig.m_bRollingWind = false;
    const std::string strOff = Defines(sTree, sConfig, sState, false);
    EXPECT_EQ("false", Value(strOff, "KZ_WIND_EFFECT_ROLLING_ON_THIS_LOD"));
    EXPECT_EQ("false", Value(strOff, "KZ_MODEL_USES_ROLLING_WIND"));
}

// Switches many settings on together, checks their values, and then makes sure that the remaining
// macros hold plain boolean words.
TEST(ShaderDefines, RenderSettings)
{
    STreeData70 sTree;
    sTree.m_bBillboardGlobalWind = true;
    SVrt70ExporterConfig sConfig = WindConfig(0);
    sConfig.m_bDeferred = sConfig.m_bDeferredA2C = sConfig.m_bDepth = true;
    sConfig.m_eShadowMaps = 3;
    SRenderState sState = STreeData70::NewRenderState( );
    sState.m_bReceivesShadows = 1;
    sState.m_bLeavesPresent = 1;

    // A2C needs one of the three platforms that support it.
    EXPECT_EQ("0", Value(Defines(sTree, sConfig, sState, false), "KZ_DEFERRED_A2C_ENABLED"));
    for (ShaderPlatform ePlatform : { DirectX_11, Xbox_One, OpenGL_GLSL })
    {
        // A new copy on each turn keeps the platforms from adding up, so each one is shown to be
        // enough by itself.
        SVrt70ExporterConfig sWith = sConfig;
        sWith.m_abPlatforms[ePlatform] = true;
        EXPECT_EQ("1", Value(Defines(sTree, sWith, sState, false), "KZ_DEFERRED_A2C_ENABLED")) << ePlatform;
        sWith.m_bDeferredA2C = false;
        EXPECT_EQ("0", Value(Defines(sTree, sWith, sState, false), "KZ_DEFERRED_A2C_ENABLED")) << ePlatform;
    }

    sConfig.m_abPlatforms[Xbox_360] = true;
    const std::string strText = Defines(sTree, sConfig, sState, false);
    EXPECT_EQ("true", Value(strText, "KZ_DEPTH_PREPASS_USED"));
    EXPECT_EQ("true", Value(strText, "KZ_SHADOWS_ENABLED"));
    EXPECT_EQ("3", Value(strText, "KZ_SHADOWS_NUM_MAPS"));
    EXPECT_EQ("true", Value(strText, "KZ_LEAVES_PRESENT"));
    EXPECT_EQ("true", Value(strText, "KZ_ONLY_LEAVES_PRESENT"));
    EXPECT_EQ("false", Value(strText, "KZ_ONLY_BRANCHES_PRESENT"));
    EXPECT_EQ("true", Value(strText, "KZ_MULTIPASS_ACTIVE"));
    EXPECT_EQ("true", Value(strText, "KZ_WIND_LOD_BILLBOARD_GLOBAL"));
    EXPECT_EQ("KZ_FOG_CURVE_DISABLED", Value(strText, "KZ_FOG_CURVE"));
    EXPECT_EQ("KZ_FOG_COLOR_CONSTANT", Value(strText, "KZ_FOG_COLOR"));

    // Every macro but the platform, A2C, the fog names, the map count and the
    // wind switch is a boolean word.
    for (const std::string& strLine : Lines(strText))
    {
        // "#define " has 8 characters. A line with no further space is a macro without a value,
        // such as KZ_VERTEX_SHADER, and is passed over.
        if (!StartsWith(strLine, "#define ") || strLine.find(' ', 8) == std::string::npos)
            continue;
        // Cuts out the name between the 8th character and the next space: in "#define KZ_OPENGL 0"
        // that space is at 17, so 9 characters are taken.
        const std::string strName = strLine.substr(8, strLine.find(' ', 8) - 8);
        const std::string strValue = Value(strText, strName);
        if (strName == "KZ_OPENGL" || strName == "KZ_DEFERRED_A2C_ENABLED" || strName == "KZ_SHADOWS_NUM_MAPS" || strName == "KZ_WIND_IS_ACTIVE" ||
            StartsWith(strName, "KZ_FOG_"))
            continue;
        EXPECT_TRUE(strValue == "true" || strValue == "false") << strLine;
    }

    // Leaves are still present, so with branches added neither kind is the only one.
    sState.m_bBranchesPresent = 1;
    const std::string strTwoKinds = Defines(sTree, sConfig, sState, false);
    EXPECT_EQ("false", Value(strTwoKinds, "KZ_ONLY_LEAVES_PRESENT"));
    EXPECT_EQ("true", Value(strTwoKinds, "KZ_BRANCHES_PRESENT"));
}

TEST(ShaderDefines, FogNamesStayInsideTheirLists)
{
    const STreeData70 sTree;
    // Valid curves run from 0 to 4 and colors from 0 to 1. The last two rows lie just outside, at
    // 5 and 2 and at -1, and must fall back to the first name of each list instead of reading past
    // its ends.
    const struct { int m_nCurve; int m_nColor; const char* m_pCurve; const char* m_pColor; } c_asCases[] =
    {
        { 1, 1, "KZ_FOG_CURVE_LINEAR", "KZ_FOG_COLOR_DYNAMIC" }, { 2, 0, "KZ_FOG_CURVE_EXP", "KZ_FOG_COLOR_CONSTANT" },
        { 3, 1, "KZ_FOG_CURVE_EXP2", "KZ_FOG_COLOR_DYNAMIC" }, { 4, 1, "KZ_FOG_CURVE_USER", "KZ_FOG_COLOR_DYNAMIC" },
        { 5, 2, "KZ_FOG_CURVE_DISABLED", "KZ_FOG_COLOR_CONSTANT" }, { -1, -1, "KZ_FOG_CURVE_DISABLED", "KZ_FOG_COLOR_CONSTANT" },
    };
    for (const auto& sCase : c_asCases)
    {
        SRenderState sState = STreeData70::NewRenderState( );
        sState.m_nFogCurve = sCase.m_nCurve;
        sState.m_nFogColorType = sCase.m_nColor;
        const std::string strText = Defines(sTree, SVrt70ExporterConfig( ), sState, false);
        EXPECT_EQ(sCase.m_pCurve, Value(strText, "KZ_FOG_CURVE")) << sCase.m_nCurve;
        EXPECT_EQ(sCase.m_pColor, Value(strText, "KZ_FOG_COLOR")) << sCase.m_nColor;
    }
}

// Compares the complete text for many combinations with a committed file, so a change of order,
// spacing or wording is caught even where the other tests look only at single values. Any change
// to the state below also changes the expected file.
TEST(ShaderDefines, FixedStatesGiveTheCommittedText)
{
    STreeData70 sTree;
    sTree.m_nCoordinateSystem = 1;
    sTree.m_bBillboardGlobalWind = true;
    for (int nOption : { GLOBAL_WIND, BRANCH_SIMPLE_1, BRANCH_TURBULENCE_2, LEAF_TUMBLE_1, FROND_RIPPLE_TWO_SIDED, ROLLING })
        sTree.m_sWind.m_abOptions[nOption] = 1;

    SRenderState sState = STreeData70::NewRenderState( );
    sState.m_nLightingModel = 2;
    sState.m_bAmbientOcclusion = 1;
    sState.m_nAmbientContrastMode = 2;
    sState.m_nDetailLayerMode = 1;
    // Slot 2 holds the texture that the detail normal layer depends on, so together with the mode
    // above that macro becomes true.
    sState.SetTexture(2, "bark_detail.png");
    sState.m_nSpecularMode = 1;
    sState.m_nTransmissionMode = 2;
    sState.m_nBranchSeamSmoothingMode = 1;
    sState.m_nLodMethod = 1;
    sState.m_nFaceCulling = 1;
    sState.m_nHueVariationMode = 2;
    sState.m_nFogCurve = 2;
    sState.m_nFogColorType = 1;
    sState.m_bReceivesShadows = sState.m_bShadowSmoothing = 1;
    sState.m_bBranchesPresent = sState.m_bFrondsPresent = 1;
    sState.m_nWindLodMode = 8;
    for (int k = 0; k < 3; ++k)
        sState.m_sVertexDecl.m_asProperties[VERTEX_PROPERTY_POSITION].m_auiAttribs[k] = 0;

    std::string strActual;
    // 3 modes, 2 wind settings, 3 passes and 2 stages give 36 sections. Their order is part of the
    // committed text, so the loops must not be reordered.
    for (int nMode : { 0, 4, 5 })
        for (bool bWind : { false, true })
            for (int nPass : { RENDER_PASS_MAIN, RENDER_PASS_DEPTH_PREPASS, RENDER_PASS_SHADOW_CAST })
                for (bool bPixel : { false, true })
                {
                    SVrt70ExporterConfig sConfig;
                    sConfig.m_nMergeMaterials = nMode;
                    sConfig.m_bWind = bWind;
                    sConfig.m_bRollingWind = true;
                    sConfig.m_eShadowMaps = 2;
                    SRenderState sPassState = sState;
                    // The pass and the mode each go to two places, the state and the config or
                    // Build, and have to agree in both. Working on a copy leaves sState unchanged
                    // for the next section.
                    sPassState.m_nRenderPass = nPass;
                    sPassState.m_nShaderSharingMode = nMode;
                    CPixelAttribs cAttribs;
                    // Built for the vertex stage too, so both stages of a combination are written
                    // from the same attributes.
                    cAttribs.Build(sPassState, sConfig, nPass);
                    // The heading tells which combination a difference belongs to.
                    strActual += "==== mode " + std::to_string(nMode) + (bWind ? ", wind" : ", no wind") + ", pass " +
                                 std::to_string(nPass) + (bPixel ? ", pixel" : ", vertex") + " ====\n";
                    strActual += Defines(sTree, sConfig, sPassState, bPixel, DirectX_11, &cAttribs);
                }

    std::string strError;
    // If no text comes back, the comparison below fails because strActual is never empty, and
    // strError becomes part of the message.
    const std::vector<uint8_t> vExpected = ReadTestDataFile("shader_defines/fixed_states.txt", strError);
    const std::string strExpected(vExpected.begin( ), vExpected.end( ));
    if (strExpected != strActual)
    {
        const std::string strPath = ::testing::TempDir( ) + "fixed_states.txt";
        // Binary mode keeps the line ends as they were compared. The unnamed stream closes at the
        // end of this statement, so the file is complete before the failure is reported.
        std::ofstream(strPath, std::ios::binary) << strActual;
        FAIL( ) << "the defines differ from tests/data/shader_defines/fixed_states.txt " << strError
                << "; the written text is in " << strPath;
    }
}
