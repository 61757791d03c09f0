// Render states made from raw materials: every field of a material's state,
// the run's options that override material values, grass, and the texts the
// tree keeps for its states.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "materials/RenderStates.h"
#include "shaders/ShaderNaming.h"

using namespace Verdaxion;

namespace
{

// A material whose every value differs from the raw and core defaults.
SRawMaterial DistinctMaterial(void)
{
    SRawMaterial sMaterial;
    sMaterial.m_strName = "bark";
    sMaterial.m_strUserData = "user";
    // With red in the lowest byte this gives red 0x11, green 0x22 and blue 0x33. The three
    // channels differ, so swapped channels would be noticed.
    sMaterial.m_uiDiffuse = 0xAB332211u;
    sMaterial.m_uiAmbient = 0x00FF8000u;
    sMaterial.m_uiSpecular = 0x12000033u;
    sMaterial.m_uiTransmission = 0xFF0000FFu;
    sMaterial.m_fShininess = 0.1f;
    sMaterial.m_fLightScalar = 2.5f;
    sMaterial.m_fAlphaScalar = 0.75f;
    sMaterial.m_fContrast = 0.25f;
    sMaterial.m_fViewDependence = 0.125f;
    sMaterial.m_fShadowLightness = 0.375f;
    sMaterial.m_nCulling = 2;
    sMaterial.m_fBranchBlendWeight = 3.5f;
    // In the raw order of layers: diffuse, normal, specular, detail, detail normal. The render
    // state orders its slots differently.
    const char* const c_apTextures[RAW_TEXTURE_LAYER_COUNT] = { "d.png", "n.png", "s.png", "dt.png", "dn.png" };
    for (int i = 0; i < RAW_TEXTURE_LAYER_COUNT; ++i)
        sMaterial.m_astrTextures[i] = c_apTextures[i];
    // The 7 occurs only once and comes out as the wind LOD mode. The many 2s are the values that
    // grass turns into 1.
    const int32_t c_anRender[RAW_RENDER_STATE_VALUE_COUNT] = { 2, 2, 2, 2, 2, 1, 7, 1, 1, 1, 2, 2, 1 };
    for (int i = 0; i < RAW_RENDER_STATE_VALUE_COUNT; ++i)
        sMaterial.m_anRenderStates[i] = c_anRender[i];
    // Bit 0x100 marks use on branches and 0x400 use on leaves.
    sMaterial.m_uiFlags = RAW_MATERIAL_OPAQUE | 0x100u | 0x400u;
    return sMaterial;
}

// Converts one material without a full raw tree; of the tree only the grass flag is set. The texts
// of the returned state are kept by sTree, so the caller passes it in and must let it live as long
// as it reads names or textures.
SRenderState StateOf(const SRawMaterial& sMaterial, const SVrt70ExporterConfig& sConfig, STreeData70& sTree,
                     bool bGrass = false)
{
    SRawTree sRawTree;
    sRawTree.m_bUsedAsGrass = bGrass;
    SRenderState sState;
    RenderStateFromMaterial(sState, sMaterial, sRawTree, sConfig, sTree);
    return sState;
}

// Makes null visible as a text of its own, since building a std::string from null is undefined. An
// unset slot thus stays distinct from a slot with an empty name.
std::string Text(const char* pText)
{
    return pText ? std::string(pText) : std::string("<null>");
}

} // namespace

TEST(RenderStates, MaterialFillsEveryField)
{
    SVrt70ExporterConfig sConfig;
    // Without wind the wind LOD mode would come out as 0 and hide the material's 7.
    sConfig.m_bWind = true;
    sConfig.m_nMergeMaterials = 3;
    sConfig.m_nFogCurve = 3;
    sConfig.m_nFogColor = 0;
    STreeData70 sTree;
    // The material is a temporary that is gone after this statement, so the texts checked below
    // cannot point into it.
    const SRenderState s = StateOf(DistinctMaterial( ), sConfig, sTree);

    EXPECT_EQ(2, s.m_nLightingModel);
    // Red is the lowest byte; the top byte is not used.
    EXPECT_FLOAT_EQ(0x11 / 255.0f, s.m_afDiffuseColor[0]);
    EXPECT_FLOAT_EQ(0x22 / 255.0f, s.m_afDiffuseColor[1]);
    EXPECT_FLOAT_EQ(0x33 / 255.0f, s.m_afDiffuseColor[2]);
    EXPECT_FLOAT_EQ(0.0f, s.m_afAmbientColor[0]);
    EXPECT_FLOAT_EQ(128 / 255.0f, s.m_afAmbientColor[1]);
    EXPECT_FLOAT_EQ(1.0f, s.m_afAmbientColor[2]);
    EXPECT_FLOAT_EQ(0x33 / 255.0f, s.m_afSpecularColor[0]);
    EXPECT_FLOAT_EQ(0.0f, s.m_afSpecularColor[2]);
    EXPECT_FLOAT_EQ(1.0f, s.m_afTransmissionColor[0]);
    EXPECT_FLOAT_EQ(0.0f, s.m_afTransmissionColor[1]);
    EXPECT_FLOAT_EQ(0.0f, s.m_afTransmissionColor[2]);
    EXPECT_EQ(2, s.m_nAmbientContrastMode);
    EXPECT_EQ(0.25f, s.m_fAmbientContrastFactor);
    EXPECT_EQ(1, s.m_bAmbientOcclusion);
    EXPECT_EQ(2.5f, s.m_fDiffuseScalar);
    EXPECT_EQ(1, s.m_bDiffuseAlphaMaskIsOpaque);

    // The raw specular layer, third in the material, fills both mask slots 4 and 5, and the two
    // detail layers move up to slots 2 and 3. The last two slots have no raw layer and stay null.
    const char* const c_apExpected[RENDER_STATE_TEXTURE_COUNT] =
        { "d.png", "n.png", "dt.png", "dn.png", "s.png", "s.png", nullptr, nullptr };
    for (int i = 0; i < RENDER_STATE_TEXTURE_COUNT; ++i)
        EXPECT_EQ(Text(c_apExpected[i]), Text(s.GetTexture(i))) << "texture " << i;

    EXPECT_EQ(2, s.m_nDetailLayerMode);
    EXPECT_EQ(2, s.m_nSpecularMode);
    // The material's 0.1 is converted to another scale, unlike the scalars around it, which are
    // copied unchanged.
    EXPECT_FLOAT_EQ(13.6f, s.m_fShininess);
    EXPECT_EQ(2, s.m_nTransmissionMode);
    EXPECT_EQ(0.375f, s.m_fTransmissionShadowBrightness);
    EXPECT_EQ(0.125f, s.m_fTransmissionViewDependency);
    EXPECT_EQ(1, s.m_nLodMethod);
    EXPECT_EQ(0, s.m_bFadeToBillboard);
    EXPECT_EQ(2, s.m_nBranchSeamSmoothingMode);
    EXPECT_EQ(3.5f, s.m_fBranchSeamSmoothingWeight);
    EXPECT_EQ(0, s.m_bUsedAsGrass);
    EXPECT_EQ(2, s.m_nFaceCulling);
    // Fog and shader sharing come from the run's configuration, not from the material.
    EXPECT_EQ(3, s.m_nFogCurve);
    EXPECT_EQ(0, s.m_nFogColorType);
    EXPECT_EQ(1, s.m_bCastsShadows);
    EXPECT_EQ(1, s.m_bReceivesShadows);
    EXPECT_EQ(1, s.m_bShadowSmoothing);
    EXPECT_EQ(0.75f, s.m_fAlphaScalar);
    EXPECT_EQ(7, s.m_nWindLodMode);
    EXPECT_EQ("bark", Text(s.GetName( )));
    EXPECT_EQ("user", Text(s.GetUserData( )));
    EXPECT_EQ(2, s.m_nHueVariationMode);
    EXPECT_EQ(1, s.m_nAmbientImageLightingMode);
    EXPECT_EQ(3, s.m_nShaderSharingMode);
    EXPECT_EQ(1, s.m_bBranchesPresent);
    EXPECT_EQ(0, s.m_bFrondsPresent);
    EXPECT_EQ(1, s.m_bLeavesPresent);

    // Fields the material does not set keep their starting values, both
    // branch wind levels in use among them.
    EXPECT_EQ(1, s.m_bBranchWindLevel1);
    EXPECT_EQ(1, s.m_bBranchWindLevel2);
    EXPECT_EQ(0, s.m_bBlending);
    EXPECT_EQ(0, s.m_bBillboardRenderState);
    EXPECT_EQ(int(RENDER_PASS_MAIN), s.m_nRenderPass);
    EXPECT_EQ(0, s.m_sVertexDecl.m_uiVertexSize);
}

TEST(RenderStates, RunOptionsOverrideMaterialValues)
{
    struct SCase
    {
        const char* m_pName;
        bool        m_bDeferred;
        int         m_nFogGeometry;
        bool        m_bWind;
        int         m_nLighting, m_nFogCurve, m_nFogColor;
        bool        m_bReceives, m_bSmoothing;
        int         m_nWindLod;
    };
    // The material asks for lighting 2, received shadows, smoothing and wind LOD 7. Deferred
    // lighting gives model 3 and clears fog and received shadows. The fog curve survives only with
    // geometry fog 1, but the color type stays without it. A run without wind sets the wind LOD to
    // 0.
    const SCase c_asCases[] =
    {
        { "forward",                 false, 1, true,  2, 3, 1, true,  true,  7 },
        { "deferred",                true,  1, true,  3, 0, 0, false, false, 7 },
        { "no geometry fog",         false, 0, true,  2, 0, 1, true,  true,  7 },
        { "fog geometry other than 1", false, 2, false, 2, 0, 1, true,  true,  0 },
    };
    for (const SCase& sCase : c_asCases)
    {
        SVrt70ExporterConfig sConfig;
        sConfig.m_bDeferred = sCase.m_bDeferred;
        sConfig.m_nFogGeometry = sCase.m_nFogGeometry;
        sConfig.m_bWind = sCase.m_bWind;
        // Curve and color are both nonzero, so a reset to 0 can be told from a value passed
        // through.
        sConfig.m_nFogCurve = 3;
        sConfig.m_nFogColor = 1;
        STreeData70 sTree;
        const SRenderState s = StateOf(DistinctMaterial( ), sConfig, sTree);
        EXPECT_EQ(sCase.m_nLighting, s.m_nLightingModel) << sCase.m_pName;
        EXPECT_EQ(sCase.m_nFogCurve, s.m_nFogCurve) << sCase.m_pName;
        EXPECT_EQ(sCase.m_nFogColor, s.m_nFogColorType) << sCase.m_pName;
        EXPECT_EQ(sCase.m_bReceives, s.m_bReceivesShadows != 0) << sCase.m_pName;
        EXPECT_EQ(sCase.m_bSmoothing, s.m_bShadowSmoothing != 0) << sCase.m_pName;
        EXPECT_EQ(sCase.m_nWindLod, s.m_nWindLodMode) << sCase.m_pName;
        // Shadows are still cast in deferred lighting.
        EXPECT_EQ(1, s.m_bCastsShadows) << sCase.m_pName;
    }
}

TEST(RenderStates, GrassTurnsTransitionsOn)
{
    const SVrt70ExporterConfig sConfig;
    SRawMaterial sMaterial = DistinctMaterial( );
    STreeData70 sTree;
    const SRenderState sGrass = StateOf(sMaterial, sConfig, sTree, true);
    EXPECT_EQ(1, sGrass.m_bUsedAsGrass);
    // A 2 in these five modes is a transition, and grass turns it into 1, plain on.
    for (int nMode : { sGrass.m_nLightingModel, sGrass.m_nAmbientContrastMode, sGrass.m_nDetailLayerMode,
                       sGrass.m_nSpecularMode, sGrass.m_nTransmissionMode })
        EXPECT_EQ(1, nMode);
    // Only transitions change; other values of those fields stay.
    EXPECT_EQ(2, sGrass.m_nBranchSeamSmoothingMode);
    EXPECT_EQ(2, sGrass.m_nHueVariationMode);

    // A mode that is off must stay off for grass: only a 2 is changed, not a 0.
    sMaterial.m_anRenderStates[RAW_RENDER_SPECULAR] = 0;
    SVrt70ExporterConfig sDeferred;
    sDeferred.m_bDeferred = true;
    const SRenderState sDeferredGrass = StateOf(sMaterial, sDeferred, sTree, true);
    // Deferred lighting wins over the grass rule, so the model is 3 and not 1.
    EXPECT_EQ(3, sDeferredGrass.m_nLightingModel);
    EXPECT_EQ(0, sDeferredGrass.m_nSpecularMode);
}

TEST(RenderStates, UsageBitsGiveGeometryPresence)
{
    struct SCase
    {
        uint32_t    m_uiBits;
        bool        m_abPresent[5];     // branches, fronds, leaves, facing leaves, rigid meshes
    };
    // Two bits, 0x0200 and 0x1000, both mean fronds, so the six bits of 0x3F00 set five flags. Bit
    // 0x0080 lies just below the usage bits and must set none.
    const SCase c_asCases[] =
    {
        { 0x0000, { false, false, false, false, false } },
        { 0x0100, { true,  false, false, false, false } },
        { 0x0200, { false, true,  false, false, false } },
        { 0x1000, { false, true,  false, false, false } },
        { 0x0400, { false, false, true,  false, false } },
        { 0x0800, { false, false, false, true,  false } },
        { 0x2000, { false, false, false, false, true  } },
        { 0x0080, { false, false, false, false, false } },
        { 0x3F00, { true,  true,  true,  true,  true  } },
    };
    const SVrt70ExporterConfig sConfig;
    for (const SCase& sCase : c_asCases)
    {
        SRawMaterial sMaterial;
        sMaterial.m_uiFlags = sCase.m_uiBits;
        STreeData70 sTree;
        const SRenderState s = StateOf(sMaterial, sConfig, sTree);
        // Same order as m_abPresent, since the two arrays are compared index by index.
        const unsigned char abPresent[5] = { s.m_bBranchesPresent, s.m_bFrondsPresent, s.m_bLeavesPresent,
                                             s.m_bFacingLeavesPresent, s.m_bRigidMeshesPresent };
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(sCase.m_abPresent[i], abPresent[i] != 0) << std::hex << sCase.m_uiBits << " flag " << i;
    }
}

TEST(RenderStates, RawDefaultsGiveTheDocumentedState)
{
    STreeData70 sTree;
    const SRenderState s = StateOf(SRawMaterial( ), SVrt70ExporterConfig( ), sTree);
    EXPECT_FLOAT_EQ(13.6f, s.m_fShininess);
    // The expected colors are written as byte / 255, the way the conversion scales a channel.
    EXPECT_FLOAT_EQ(0x80 / 255.0f, s.m_afAmbientColor[0]);
    EXPECT_FLOAT_EQ(0x19 / 255.0f, s.m_afSpecularColor[1]);
    EXPECT_EQ(1, s.m_nLightingModel);
    // WindEffect 3 of the raw defaults needs -wind.
    EXPECT_EQ(0, s.m_nWindLodMode);
    EXPECT_EQ(0, s.m_bFadeToBillboard);
    EXPECT_EQ(1, s.m_nFogCurve);
    // An empty raw texture name becomes an empty text, not null.
    EXPECT_EQ("", Text(s.GetTexture(0)));
}

TEST(RenderStates, BuildMakesOneStatePerMaterial)
{
    SRawTree sRawTree;
    sRawTree.m_bUsedAsGrass = true;
    SVrt70ExporterConfig sConfig;
    sConfig.m_bFlipTexCoords = true;
    sConfig.m_eShadowMaps = 3;

    STreeData70 sTree;
    // Leftover states from earlier use, which the failing build has to clear as well.
    sTree.m_v3dRenderStates.resize(4);
    sTree.m_vDepthRenderStates.resize(4);
    // A tree without materials returns false, yet both state lists are emptied first.
    EXPECT_FALSE(BuildRenderStates(sTree, sRawTree, sConfig));
    EXPECT_TRUE(sTree.m_v3dRenderStates.empty( ));
    EXPECT_TRUE(sTree.m_vDepthRenderStates.empty( ));
    // The tree-wide values are set also without materials.
    EXPECT_TRUE(sTree.m_bUsedAsGrass);
    EXPECT_TRUE(sTree.m_bTextureVKept);
    EXPECT_EQ(3, sTree.m_nNumShadowMaps);

    // The second build runs on the same sTree, so it also shows that a failed build leaves the
    // tree usable.
    sRawTree.m_vMaterials.resize(3);
    for (size_t i = 0; i < 3; ++i)
        sRawTree.m_vMaterials[i].m_strName = "m" + std::to_string(i);
    ASSERT_TRUE(BuildRenderStates(sTree, sRawTree, sConfig));
    ASSERT_EQ(3u, sTree.m_v3dRenderStates.size( ));
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ("m" + std::to_string(i), Text(sTree.m_v3dRenderStates[i].GetName( )));
        // The grass flag belongs to the raw tree and has to reach each single state.
        EXPECT_EQ(1, sTree.m_v3dRenderStates[i].m_bUsedAsGrass);
    }
}

TEST(RenderStates, TextsOutliveTheRawTree)
{
    STreeData70 sTree;
    {
        // The raw tree lives only in this block, so the checks after it would read freed memory if
        // a state still pointed to the raw strings.
        SRawTree sRawTree;
        sRawTree.m_vMaterials.push_back(DistinctMaterial( ));
        ASSERT_TRUE(BuildRenderStates(sTree, sRawTree, SVrt70ExporterConfig( )));
        // The casts to void pointers make this a comparison of addresses; the texts themselves are
        // equal.
        EXPECT_NE(static_cast<const void*>(sRawTree.m_vMaterials[0].m_strName.c_str( )),
                  static_cast<const void*>(sTree.m_v3dRenderStates[0].GetName( )));
    }
    // Moving the tree must not invalidate the pointers its states hold. Short texts such as "bark"
    // usually sit inside the std::string object itself, so a kept string that changed its place
    // would break them.
    const STreeData70 sMoved = std::move(sTree);
    EXPECT_EQ("bark", Text(sMoved.m_v3dRenderStates[0].GetName( )));
    EXPECT_EQ("s.png", Text(sMoved.m_v3dRenderStates[0].GetTexture(5)));
}

TEST(RenderStates, StatesFromMaterialsGetTheirShaderNames)
{
    // The length is checked first: for a name shorter than the ending the subtraction would wrap
    // around and compare would throw.
    auto Ends = [](const CShaderName& strName, const std::string& strEnd)
    {
        const std::string strText(strName.c_str( ));
        return strText.size( ) >= strEnd.size( ) && strText.compare(strText.size( ) - strEnd.size( ), strEnd.size( ), strEnd) == 0;
    };
    SRawMaterial sLeaf;
    sLeaf.m_uiFlags = 0x400;
    STreeData70 sTree;

    SVrt70ExporterConfig sUnified;
    // With this sharing mode the names carry only the geometry type and the lighting, without any
    // marks for single features.
    sUnified.m_nMergeMaterials = 5;
    const SRenderState sLeaves = StateOf(sLeaf, sUnified, sTree);
    EXPECT_EQ("leaves_forward", std::string(GetVertexShaderName(sLeaves, SWind( ), 0).c_str( )));
    EXPECT_EQ("leaves_forward", std::string(GetPixelShaderName(sLeaves, 0).c_str( )));

    // The raw defaults receive shadows: four maps show in the forward names.
    SVrt70ExporterConfig sShadows;
    // The same count, 4, is passed to the name functions below and appears in the forward names as
    // "s4".
    sShadows.m_eShadowMaps = 4;
    const SRenderState sForward = StateOf(sLeaf, sShadows, sTree);
    EXPECT_TRUE(Ends(GetVertexShaderName(sForward, SWind( ), 4), "_s4_forward"));
    EXPECT_TRUE(Ends(GetPixelShaderName(sForward, 4), "_s4_forward"));

    // The shadow map count stays at 4, but the name now has to end in "_deferred" for both shader
    // types.
    sShadows.m_bDeferred = true;
    const SRenderState sDeferred = StateOf(sLeaf, sShadows, sTree);
    EXPECT_TRUE(Ends(GetVertexShaderName(sDeferred, SWind( ), 4), "_deferred"));
    EXPECT_TRUE(Ends(GetPixelShaderName(sDeferred, 4), "_deferred"));
}
