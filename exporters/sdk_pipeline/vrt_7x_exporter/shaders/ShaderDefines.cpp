/*
 * Writes the #define block of one shader as text, straight into a sink and in a fixed order of
 * sections. Most settings become constants. Effect and wind flags have two forms: true or false
 * worked out beforehand, or, in unified mode, a comparison against a component of a uniform array.
 * In that second form a macro's position in its table or loop is its address in the array, so the
 * order must agree with the code that fills the uniforms. Wind macros carry the position in a
 * counter passed by reference; effect macros use their row number.
 */
#include "shaders/ShaderDefines.h"

#include <initializer_list>
#include <string>

#include "run/ExporterConsole.h"
#include "shaders/ShaderNaming.h"
#include "shaders/ShaderSymbols.h"
#include "convert/WindOption.h"

namespace Verdaxion
{

namespace
{

const char c_achComponents[] = "xyzw";
const int c_nUnifiedMergeMode = 5;

const char* TrueFalse(bool bValue)
{
    return bValue ? "true" : "false";
}

// In unified mode bValue goes unused, since the uniform decides when the shader runs. Counter 6
// gives element 6 / 4 = 1 and component 6 % 4 = 2, so the test reads [1].z and the counter becomes
// 7.
std::string FlagMacro(const char* pArray, const std::string& strName, bool bValue, int& nCounter, bool bUnified)
{
    if (!bUnified)
        return strName + " " + TrueFalse(bValue);
    const std::string strMacro = FormatText("%-45s (%s[%d].%c > 0.5)", strName.c_str( ), pArray, nCounter / 4,
                                            c_achComponents[nCounter % 4]);
    ++nCounter;
    return strMacro;
}

// One effect macro. With m_bFadeVariant set, the row also gets a second macro with _FADE appended,
// which separates values above 1 from a plain 1.
struct SEffectRow
{
    const char* m_pName;
    bool        m_bFadeVariant;
};

const int c_nEffectCount = 18;
// The row number ties three things together: the name here, the case in EffectValue and the
// component of u_avEffectConfigFlags. Inserting or moving a row means renumbering the cases and
// the uniform data with it. The last row, 17, lands in element 4, component y.
const SEffectRow c_asEffects[c_nEffectCount] =
{
    { "FORWARD_LIGHTING_PER_VERTEX", false }, { "FORWARD_LIGHTING_PER_PIXEL", false },
    { "FORWARD_LIGHTING_TRANSITION", false }, { "AMBIENT_OCCLUSION", false }, { "AMBIENT_CONTRAST", true },
    { "DETAIL_LAYER", true }, { "DETAIL_NORMAL_LAYER", false }, { "SPECULAR", true }, { "TRANSMISSION", true },
    { "BRANCH_SEAM_SMOOTHING", true }, { "SMOOTH_LOD", false }, { "FADE_TO_BILLBOARD", false },
    { "HAS_HORZ_BB", false }, { "BACKFACE_CULLING", false }, { "AMBIENT_IMAGE_LIGHTING", true },
    { "HUE_VARIATION", true }, { "SHADOW_SMOOTHING", false }, { "DIFFUSE_MAP_OPAQUE", false },
};

// Gives the level of effect row nRow: above 0 turns the macro on, and above 1 can also turn on the
// fade macro of a row that has one. Lighting model 2 sets rows 0, 1 and 2 together, so per-vertex,
// per-pixel and transition are all true. The default case serves row 17; a new row without its own
// case would silently take that value too.
int EffectValue(int nRow, const STreeData70& sTree, const SRenderState& s)
{
    const int nModel = s.m_nLightingModel;
    switch (nRow)
    {
    case 0:  return (nModel == 0 || nModel == 2) ? 1 : 0;
    case 1:  return (nModel == 1 || nModel == 2) ? 1 : 0;
    case 2:  return nModel == 2 ? 1 : 0;
    case 3:  return s.m_bAmbientOcclusion ? 1 : 0;
    case 4:  return s.m_nAmbientContrastMode;
    case 5:  return s.m_nDetailLayerMode;
    case 6:
    {
        // The detail map (texture 2) decides, not the detail normal map.
        const char* pDetailMap = s.GetTexture(2);
        return (s.m_nDetailLayerMode != 0 && pDetailMap && *pDetailMap) ? 1 : 0;
    }
    case 7:  return s.m_nSpecularMode;
    case 8:  return s.m_nTransmissionMode;
    case 9:  return s.m_nBranchSeamSmoothingMode;
    case 10: return s.m_nLodMethod;
    case 11: return s.m_bFadeToBillboard ? 1 : 0;
    case 12: return sTree.m_sBillboards.m_bHorizontalBillboard ? 1 : 0;
    case 13: return s.m_nFaceCulling;
    case 14: return s.m_nAmbientImageLightingMode;
    case 15: return s.m_nHueVariationMode;
    case 16: return s.m_bShadowSmoothing ? 1 : 0;
    default: return s.m_bDiffuseAlphaMaskIsOpaque ? 1 : 0;
    }
}

// The wind LOD macros and, as a bit per wind LOD value 0 to 9, when each is true.
struct SWindLodRow
{
    const char* m_pName;
    unsigned    m_uiLods;
};

// Packs a list of LOD values into a bit mask: Lods({ 2, 5, 7 }) is 4 + 32 + 128 = 164. Values must
// not be negative or reach the bit width of unsigned, and WindLodIn looks at 0 to 9 only.
constexpr unsigned Lods(std::initializer_list<int> lValues)
{
    unsigned uiBits = 0;
    for (int nValue : lValues)
        uiBits |= 1u << nValue;
    return uiBits;
}

// One wind LOD value can make several of these true: 7 sets GLOBAL, BRANCH, GLOBAL_X_BRANCH and
// BRANCH_WIND_ACTIVE. The order fixes the component in u_avWindLodFlags, so
// KZ_WIND_LOD_ROLLING_FADE at index 10 reads element 2, component z.
const SWindLodRow c_asWindLods[] =
{
    { "KZ_WIND_LOD_GLOBAL", Lods({ 1, 4, 7, 9 }) },
    { "KZ_WIND_LOD_BRANCH", Lods({ 2, 5, 7 }) },
    { "KZ_WIND_LOD_FULL", Lods({ 3, 6, 8, 9 }) },
    { "KZ_WIND_LOD_NONE_X_GLOBAL", Lods({ 4 }) },
    { "KZ_WIND_LOD_NONE_X_BRANCH", Lods({ 5 }) },
    { "KZ_WIND_LOD_NONE_X_FULL", Lods({ 6 }) },
    { "KZ_WIND_LOD_GLOBAL_X_BRANCH", Lods({ 7 }) },
    { "KZ_WIND_LOD_GLOBAL_X_FULL", Lods({ 8 }) },
    { "KZ_WIND_LOD_BRANCH_X_FULL", Lods({ 9 }) },
    { "KZ_WIND_LOD_NONE", Lods({ 0 }) },
    { "KZ_WIND_LOD_ROLLING_FADE", Lods({ 6, 8, 9 }) },
    { "KZ_WIND_BRANCH_WIND_ACTIVE", Lods({ 2, 3, 5, 6, 7, 8, 9 }) },
};

// The range is tested first because shifting by a negative or too large count is undefined in C++.
// A value outside 0 to 9 makes every macro of the table false, KZ_WIND_LOD_NONE included.
bool WindLodIn(unsigned uiLods, int nWindLod)
{
    return nWindLod >= 0 && nWindLod < 10 && (uiLods & (1u << nWindLod)) != 0;
}

// Hands text on to the sink and stores none of it; it holds only a reference, so the sink must
// outlive it. Text adds no line end, Flag does.
class CDefineWriter
{
public:
    explicit CDefineWriter(ITextSink& cSink) : m_cSink(cSink) { }

    void Text(const char* pText)                        { m_cSink.Write(pText, std::char_traits<char>::length(pText)); }
    void Text(const std::string& strText)               { m_cSink.Write(strText); }
    void Flag(const std::string& strName, bool bValue)  { Text("#define " + strName + " " + TrueFalse(bValue) + "\n"); }

private:
    ITextSink& m_cSink;
};

void WritePlatformAndStage(CDefineWriter& cOut, ShaderPlatform ePlatform, bool bPixelStage)
{
    if (ePlatform == OpenGL_GLSL)
    {
        cOut.Text("#ifndef KZ_OPENGL\n\t#define KZ_OPENGL 1\n#endif\n\n");
        cOut.Text("// 'KZ_OPENGL_NO_INSTANCING' possibly added at run-time by the OpenGL version of the SDK\n");
        // GLSL accepts an #extension directive only ahead of the first token that does not belong
        // to the preprocessor, so this part has to stay in front of any declarations.
        cOut.Text("#ifndef KZ_OPENGL_NO_INSTANCING\n#extension GL_EXT_gpu_shader4 : enable // needed for gl_InstanceID\n#endif\n");
    }
    else
        cOut.Text("#define KZ_OPENGL 0\n");
    cOut.Text(bPixelStage ? "#define KZ_PIXEL_SHADER\n" : "#define KZ_VERTEX_SHADER\n");
}

void WriteCoordinateSystem(CDefineWriter& cOut, int nCoordinateSystem)
{
    // 0 is Z up and right-handed, 1 is Y up and right-handed, 2 is Z up and left-handed, 3 is Y up
    // and left-handed. Any other value comes out like 0.
    const bool bYUp = nCoordinateSystem == 1 || nCoordinateSystem == 3;
    const bool bLeftHanded = nCoordinateSystem == 2 || nCoordinateSystem == 3;
    cOut.Flag("KZ_COORDSYS_Z_UP", !bYUp);
    cOut.Flag("KZ_COORDSYS_Y_UP", bYUp);
    cOut.Flag("KZ_COORDSYS_LEFT_HANDED", bLeftHanded);
    cOut.Flag("KZ_COORDSYS_RIGHT_HANDED", !bLeftHanded);
    cOut.Text("\n");
}

void WriteRenderSettings(CDefineWriter& cOut, const SVrt70ExporterConfig& sConfig, const SRenderState& s)
{
    cOut.Text("// user preference defines (render settings)\n");
    cOut.Flag("KZ_ALPHA_TEST_NOISE", sConfig.m_bAlphaNoise);
    // This describes the run: one requested platform out of these three is enough, whichever
    // platform the block is being written for.
    const bool bA2CPlatform = sConfig.m_abPlatforms[DirectX_11] || sConfig.m_abPlatforms[Xbox_One] ||
                              sConfig.m_abPlatforms[OpenGL_GLSL];
    cOut.Text(FormatText("#define %s %d\n", "KZ_DEFERRED_A2C_ENABLED",
                         (sConfig.m_bDeferred && sConfig.m_bDeferredA2C && bA2CPlatform) ? 1 : 0));
    cOut.Flag("KZ_DEPTH_PREPASS_USED", sConfig.m_bDepth);

    // Values outside the lists fall back to the first name.
    static const char* const c_apFogCurves[] =
    {
        "KZ_FOG_CURVE_DISABLED", "KZ_FOG_CURVE_LINEAR", "KZ_FOG_CURVE_EXP", "KZ_FOG_CURVE_EXP2", "KZ_FOG_CURVE_USER"
    };
    static const char* const c_apFogColors[] = { "KZ_FOG_COLOR_CONSTANT", "KZ_FOG_COLOR_DYNAMIC" };
    const int nFogCurve = (s.m_nFogCurve >= 0 && s.m_nFogCurve <= 4) ? s.m_nFogCurve : 0;
    const int nFogColor = (s.m_nFogColorType >= 0 && s.m_nFogColorType <= 1) ? s.m_nFogColorType : 0;
    cOut.Text(FormatText("#define KZ_FOG_CURVE %s\n", c_apFogCurves[nFogCurve]));
    cOut.Text(FormatText("#define KZ_FOG_COLOR %s\n", c_apFogColors[nFogColor]));

    // Shadows need both the run's shadow maps and a state that receives them. KZ_SHADOWS_NUM_MAPS
    // below carries the run's number even when the state receives none, so the number alone does
    // not show that shadows are on.
    cOut.Flag("KZ_SHADOWS_ENABLED", sConfig.m_eShadowMaps > 0 && s.m_bReceivesShadows);
    cOut.Flag("KZ_SHADOWS_SMOOTH", s.m_bShadowSmoothing);
    cOut.Text(FormatText("#define KZ_SHADOWS_NUM_MAPS %d\n", int(sConfig.m_eShadowMaps)));

    static const char* const c_apKinds[] = { "BRANCHES", "FRONDS", "LEAVES", "FACING_LEAVES", "RIGID_MESHES" };
    // Must stay in the order of c_apKinds, since one index reads both arrays.
    const bool abPresent[] = { s.m_bBranchesPresent != 0, s.m_bFrondsPresent != 0, s.m_bLeavesPresent != 0,
                               s.m_bFacingLeavesPresent != 0, s.m_bRigidMeshesPresent != 0 };
    int nPresent = 0;
    for (bool bPresent : abPresent)
        nPresent += bPresent ? 1 : 0;
    for (int i = 0; i < 5; ++i)
        cOut.Flag(std::string("KZ_") + c_apKinds[i] + "_PRESENT", abPresent[i]);
    // An ONLY macro is true when its kind is the single one present. With branches and fronds
    // nPresent is 2, so both PRESENT macros are true and all five ONLY macros are false.
    for (int i = 0; i < 5; ++i)
        cOut.Flag(std::string("KZ_ONLY_") + c_apKinds[i] + "_PRESENT", abPresent[i] && nPresent == 1);
}

// A stage gets just its own property macros, so a vertex shader sees no PIXEL_PROPERTY_ macro and
// a pixel shader no VERTEX_PROPERTY_ one. In the vertex loop the index picks both the name and the
// entry of m_asProperties, so the two must share one order.
void WriteProperties(CDefineWriter& cOut, const SRenderState& s, const CPixelAttribs* pPixelAttribs, bool bPixelStage)
{
    if (!bPixelStage)
    {
        for (int i = 0; i < VERTEX_PROPERTY_COUNT; ++i)
            cOut.Text(FormatText("#define VERTEX_PROPERTY_%s_PRESENT %s\n", ToUpper(GetVertexPropertyInfo(i).m_pName).c_str( ),
                                 TrueFalse(s.m_sVertexDecl.m_asProperties[i].NumComponents( ) > 0)));
        return;
    }
    for (int i = 0; i < PIXEL_PROPERTY_COUNT; ++i)
    {
        const bool bPresent = pPixelAttribs && pPixelAttribs->GetProperty(PixelProperty(i)).IsPresent( );
        cOut.Text(FormatText("#define PIXEL_PROPERTY_%s_PRESENT %s\n", ToUpper(GetPixelPropertyName(i)).c_str( ),
                             TrueFalse(bPresent)));
    }
}

void WriteEffects(CDefineWriter& cOut, const STreeData70& sTree, const SRenderState& s, bool bUnified)
{
    cOut.Text("\n// effect LOD macros\n");
    for (int k = 0; k < c_nEffectCount; ++k)
    {
        const std::string strMacro = std::string("KZ_EFFECT_") + c_asEffects[k].m_pName;
        const std::string strFade = strMacro + "_FADE";
        // Row 5, DETAIL_LAYER, reads element 1, component y. A uniform of 1 passes the 0.5 test
        // and turns on the plain macro; 2 passes the 1.5 test as well and turns on the fade macro.
        if (bUnified)
        {
            cOut.Text(FormatText("#define %-45s (u_avEffectConfigFlags[%d].%c > 0.5)\n", strMacro.c_str( ), k / 4,
                                 c_achComponents[k % 4]));
            if (c_asEffects[k].m_bFadeVariant)
                cOut.Text(FormatText("#define %-45s (u_avEffectConfigFlags[%d].%c > 1.5)\n", strFade.c_str( ), k / 4,
                                     c_achComponents[k % 4]));
            continue;
        }
        const int nValue = EffectValue(k, sTree, s);
        cOut.Text(FormatText("#define %-45s %s\n", strMacro.c_str( ), TrueFalse(nValue > 0)));
        // As a constant, the fade also needs LOD method 1: level 2 under another method leaves the
        // effect on and its fade macro false.
        if (c_asEffects[k].m_bFadeVariant)
            cOut.Text(FormatText("#define %-45s %s\n", strFade.c_str( ), TrueFalse(nValue > 1 && s.m_nLodMethod == 1)));
    }
}

void WriteWind(CDefineWriter& cOut, const STreeData70& sTree, const SVrt70ExporterConfig& sConfig, const SRenderState& s,
               bool bUnified)
{
    // Without wind these two macros are the whole section. The other wind macros stay undefined,
    // so a template must not expect them here.
    if (!sConfig.m_bWind || sConfig.m_nMergeMaterials == 4)
    {
        cOut.Text("#define KZ_WIND_IS_ACTIVE 0\n");
        cOut.Text("#define KZ_WIND_LOD_BILLBOARD_GLOBAL false\n");
        return;
    }

    cOut.Text("\n// wind LOD macros\n");
    int nCounter = 0;
    for (const SWindLodRow& sRow : c_asWindLods)
        cOut.Text("#define " + WindLodFlagMacro(sRow.m_pName, WindLodIn(sRow.m_uiLods, s.m_nWindLodMode), nCounter, bUnified) + "\n");
    cOut.Flag("KZ_WIND_LOD_BILLBOARD_GLOBAL", sTree.m_bBillboardGlobalWind);

    cOut.Text("\n// wind config macros\n");
    cOut.Text("#define KZ_WIND_IS_ACTIVE 1\n");
    const bool bTreeRolls = sTree.m_sWind.m_abOptions[ROLLING] != 0;
    // The config flags live in an array of their own, so counting starts again at element 0,
    // component x. Without the reset they would continue behind the twelve LOD flags.
    nCounter = 0;
    for (int i = 0; i < NUM_WIND_OPTIONS; ++i)
    {
        // Rolling is the one option that takes more than the tree's setting: the run must allow it
        // and the state must use full wind. KZ_MODEL_USES_ROLLING_WIND below leaves the state out,
        // so it has the same value for every state of a tree.
        const bool bValue = (i == ROLLING) ? (bTreeRolls && sConfig.m_bRollingWind && UsesFullWind(s))
                                           : sTree.m_sWind.m_abOptions[i] != 0;
        cOut.Text("#define " + WindConfigFlagMacro(std::string("KZ_WIND_EFFECT_") + GetWindOptionName(i), bValue, nCounter,
                                                   bUnified) + "\n");
    }
    cOut.Flag("KZ_MODEL_USES_ROLLING_WIND", sConfig.m_bRollingWind && bTreeRolls);
    cOut.Flag("KZ_BRANCH_LEVEL_1_ACTIVE", s.m_bBranchWindLevel1 != 0);
    cOut.Flag("KZ_BRANCH_LEVEL_2_ACTIVE", s.m_bBranchWindLevel2 != 0);
}

} // namespace

std::string WindLodFlagMacro(const std::string& strName, bool bValue, int& nCounter, bool bUnified)
{
    return FlagMacro("u_avWindLodFlags", strName, bValue, nCounter, bUnified);
}

std::string WindConfigFlagMacro(const std::string& strName, bool bValue, int& nCounter, bool bUnified)
{
    return FlagMacro("u_avWindConfigFlags", strName, bValue, nCounter, bUnified);
}

void WriteDefines(ITextSink& cSink, const STreeData70& sTree, const SVrt70ExporterConfig& sConfig, ShaderPlatform ePlatform,
                  const SRenderState& sState, const CPixelAttribs* pPixelAttribs, bool bPixelStage)
{
    // The mode reaches only the effect and wind sections. The other sections write constants from
    // the one state passed in, in unified mode too.
    const bool bUnified = sConfig.m_nMergeMaterials == c_nUnifiedMergeMode;
    CDefineWriter cOut(cSink);
    WritePlatformAndStage(cOut, ePlatform, bPixelStage);
    WriteCoordinateSystem(cOut, sTree.m_nCoordinateSystem);
    WriteRenderSettings(cOut, sConfig, sState);
    WriteProperties(cOut, sState, pPixelAttribs, bPixelStage);
    cOut.Flag("KZ_USED_AS_GRASS", sState.m_bUsedAsGrass != 0);
    cOut.Flag("KZ_MULTIPASS_ACTIVE", sConfig.m_bDepth && sConfig.m_abPlatforms[Xbox_360]);
    WriteEffects(cOut, sTree, sState, bUnified);
    WriteWind(cOut, sTree, sConfig, sState, bUnified);
}

} // namespace Verdaxion
