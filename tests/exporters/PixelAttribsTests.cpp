// Pixel attribute packing: which properties a render state needs and the
// interpolant slot and component each of them gets.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shaders/PixelAttribs.h"
#include "convert/TreeData70.h"

using namespace Verdaxion;

namespace
{

// A per-pixel state with every effect off.
SRenderState PlainState(int nLightingModel)
{
    // The fade has to be cleared by hand: while it is on, BillboardTo3dFade is selected and would
    // turn up in the expected lists below.
    SRenderState sState = STreeData70::NewRenderState( );
    sState.m_nLightingModel = nLightingModel;
    sState.m_bFadeToBillboard = 0;
    return sState;
}

// Walks the entries as a caller would, from FirstProperty through NextProperty until null. The
// result keeps the walk's order, so comparing it with a list checks the order as well as the
// content.
std::vector<PixelProperty> Present(const CPixelAttribs& cAttribs)
{
    std::vector<PixelProperty> vProperties;
    for (const SPixelProperty* pEntry = cAttribs.FirstProperty( ); pEntry; pEntry = cAttribs.NextProperty(pEntry))
        vProperties.push_back(PixelProperty(pEntry->m_nProperty));
    return vProperties;
}

// The expected place of one property. The slot is compared with the first element of m_anSlots,
// and the swizzle names the components taken inside that slot.
struct SPlace
{
    PixelProperty   m_eProperty;
    int             m_nSlot;
    const char*     m_pSwizzle;
};

void ExpectPlaces(const CPixelAttribs& cAttribs, const std::vector<SPlace>& vPlaces)
{
    for (const SPlace& sPlace : vPlaces)
    {
        const SPixelProperty& sEntry = cAttribs.GetProperty(sPlace.m_eProperty);
        SCOPED_TRACE(GetPixelPropertyName(int(sPlace.m_eProperty)));
        // A failed ASSERT leaves this helper but not the calling test, so the remaining places go
        // unchecked while the test carries on.
        ASSERT_TRUE(sEntry.IsPresent( ));
        EXPECT_EQ(sPlace.m_nSlot, sEntry.m_anSlots[0]);
        EXPECT_EQ(sPlace.m_pSwizzle, sEntry.Swizzle( ));
    }
}

} // namespace

TEST(PixelAttribs, NewObjectHoldsNothing)
{
    const CPixelAttribs cAttribs;
    EXPECT_EQ(nullptr, cAttribs.FirstProperty( ));
    EXPECT_EQ(0, cAttribs.NumSlots( ));
    // Slot 15 is the last valid index, and it can be read before any Build.
    EXPECT_EQ(0, cAttribs.GetSlot(15).m_nComponentsInUse);
}

// Slot 0 carries the position, so the texture coordinate numbers run one behind the slots: slot 1
// is TEXCOORD0 and slot 15 is TEXCOORD14.
TEST(PixelAttribs, InterpolantNamesAndSemantics)
{
    EXPECT_EQ("vInterpolant0", InterpolantName(0));
    EXPECT_EQ("vInterpolant12", InterpolantName(12));
    EXPECT_EQ("KZ_VS_OUT_POS", InterpolantSemantic(0));
    EXPECT_EQ("TEXCOORD0", InterpolantSemantic(1));
    EXPECT_EQ("TEXCOORD14", InterpolantSemantic(15));
    // 16 is the first index past the limit. The pattern is the text of the assertion, so rewording
    // that condition breaks this test.
    EXPECT_DEATH(InterpolantSemantic(16), "nIndex < c_nSlotLimit");
}

TEST(PixelAttribs, PerPixelSpecularWithAmbientOcclusion)
{
    SRenderState sState = PlainState(1);
    sState.m_nSpecularMode = 1;
    sState.m_bAmbientOcclusion = 1;
    CPixelAttribs cAttribs;
    EXPECT_TRUE(cAttribs.Build(sState, SVrt70ExporterConfig( ), RENDER_PASS_MAIN));

    const std::vector<PixelProperty> vExpected =
    {
        PixelProperty::Projection, PixelProperty::DiffuseTexCoords, PixelProperty::LightDirInTangentSpace,
        PixelProperty::SpecularHalfVector, PixelProperty::AmbientOcclusion,
    };
    EXPECT_EQ(vExpected, Present(cAttribs));
    // Properties of several components each start a slot at x, and single components then fill the
    // gaps. Projection fills slot 0, DiffuseTexCoords takes xy of slot 1, and the two vectors open
    // slots 2 and 3. AmbientOcclusion comes last in the list yet lands in slot 1, because z there
    // is the first free component.
    ExpectPlaces(cAttribs, { { PixelProperty::Projection, 0, "xyzw" }, { PixelProperty::DiffuseTexCoords, 1, "xy" },
                             { PixelProperty::LightDirInTangentSpace, 2, "xyz" }, { PixelProperty::SpecularHalfVector, 3, "xyz" },
                             { PixelProperty::AmbientOcclusion, 1, "z" } });
    ASSERT_EQ(4, cAttribs.NumSlots( ));
    const char* c_apSemantics[] = { "KZ_VS_OUT_POS", "TEXCOORD0", "TEXCOORD1", "TEXCOORD2" };
    // Slot 1 counts 3 because the two texture coordinates share it with the ambient occlusion
    // value.
    const int c_anInUse[] = { 4, 3, 3, 3 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(InterpolantName(i), cAttribs.GetSlot(i).m_strName);
        EXPECT_EQ(c_apSemantics[i], cAttribs.GetSlot(i).m_strSemantic);
        EXPECT_EQ(c_anInUse[i], cAttribs.GetSlot(i).m_nComponentsInUse);
    }
    EXPECT_EQ(0, cAttribs.GetSlot(4).m_nComponentsInUse);
}

TEST(PixelAttribs, DepthAndShadowPassesKeepOnlyTheBasics)
{
    // Every effect on: none of it reaches the depth or shadow shaders.
    SRenderState sState = STreeData70::NewRenderState( );
    sState.m_nLightingModel = 2;
    sState.m_nSpecularMode = sState.m_nDetailLayerMode = sState.m_nHueVariationMode = 2;
    sState.m_nBranchSeamSmoothingMode = sState.m_nAmbientImageLightingMode = 2;
    sState.m_nFogCurve = sState.m_nFogColorType = 1;
    sState.m_bAmbientOcclusion = sState.m_bReceivesShadows = 1;
    SVrt70ExporterConfig sConfig;
    sConfig.m_eShadowMaps = 2;

    for (int nPass : { RENDER_PASS_DEPTH_PREPASS, RENDER_PASS_SHADOW_CAST })
    {
        SCOPED_TRACE(nPass);
        // The pass is held by the state and also passed to Build, so both are set to the same
        // value.
        sState.m_nRenderPass = nPass;
        CPixelAttribs cAttribs;
        cAttribs.Build(sState, sConfig, nPass);
        std::vector<PixelProperty> vExpected = { PixelProperty::Projection, PixelProperty::DiffuseTexCoords };
        if (nPass == RENDER_PASS_DEPTH_PREPASS)
        {
            // The depth prepass keeps the billboard fade, which the shadow pass drops. One
            // component fits into z beside DiffuseTexCoords, so both passes end with two slots.
            vExpected.push_back(PixelProperty::BillboardTo3dFade);
            ExpectPlaces(cAttribs, { { PixelProperty::BillboardTo3dFade, 1, "z" } });
        }
        EXPECT_EQ(vExpected, Present(cAttribs));
        EXPECT_EQ(2, cAttribs.NumSlots( ));
    }
}

// Sharing modes 4 and 6 select the fade by themselves, while modes 0, 3 and 7 do not. With mode 0,
// either the fade flag or the grass flag is enough.
TEST(PixelAttribs, BillboardFadeFollowsModeFadeOrGrass)
{
    const struct { int m_nSharing; bool m_bFade; bool m_bGrass; bool m_bExpected; } c_asCases[] =
    {
        { 0, false, false, false }, { 3, false, false, false }, { 4, false, false, true }, { 6, false, false, true },
        { 7, false, false, false }, { 0, true, false, true }, { 0, false, true, true },
    };
    for (const auto& sCase : c_asCases)
    {
        SRenderState sState = PlainState(0);
        sState.m_nShaderSharingMode = sCase.m_nSharing;
        sState.m_bFadeToBillboard = sCase.m_bFade;
        sState.m_bUsedAsGrass = sCase.m_bGrass;
        EXPECT_EQ(sCase.m_bExpected, SelectPixelProperties(sState).test(size_t(PixelProperty::BillboardTo3dFade)))
            << sCase.m_nSharing << sCase.m_bFade << sCase.m_bGrass;
        // The shadow pass overrides all three reasons, so the cases that selected the fade a
        // moment ago must lose it.
        sState.m_nRenderPass = RENDER_PASS_SHADOW_CAST;
        EXPECT_FALSE(SelectPixelProperties(sState).test(size_t(PixelProperty::BillboardTo3dFade)));
    }
}

// The same effects are switched on for each lighting model, so the lists differ by the model
// alone. Model 0 ignores the ambient occlusion flag and model 1 the contrast mode. Model 2 takes
// everything that 0 and 1 take, and adds RenderEffectsFade. Model 3 passes Normal and Tangent in
// place of lighting results.
TEST(PixelAttribs, LightingModelsSelectTheirProperties)
{
    // All modes 1, fog with dynamic colour, ambient occlusion, detail.
    const struct { int m_nModel; std::vector<PixelProperty> m_vExpected; } c_asCases[] =
    {
        { 0, { PixelProperty::Projection, PixelProperty::FogScalar, PixelProperty::FogColor, PixelProperty::DiffuseTexCoords,
               PixelProperty::DetailTexCoords, PixelProperty::PerVertexLightingColor, PixelProperty::PerVertexSpecularDot,
               PixelProperty::PerVertexAmbientContrast, PixelProperty::TransmissionFactor, PixelProperty::BranchSeamDiffuse,
               PixelProperty::BranchSeamDetail } },
        { 1, { PixelProperty::Projection, PixelProperty::FogScalar, PixelProperty::FogColor, PixelProperty::DiffuseTexCoords,
               PixelProperty::DetailTexCoords, PixelProperty::LightDirInTangentSpace, PixelProperty::SpecularHalfVector,
               PixelProperty::TransmissionFactor, PixelProperty::AmbientOcclusion, PixelProperty::BranchSeamDiffuse,
               PixelProperty::BranchSeamDetail } },
        { 2, { PixelProperty::Projection, PixelProperty::FogScalar, PixelProperty::FogColor, PixelProperty::DiffuseTexCoords,
               PixelProperty::DetailTexCoords, PixelProperty::PerVertexLightingColor, PixelProperty::LightDirInTangentSpace,
               PixelProperty::SpecularHalfVector, PixelProperty::PerVertexSpecularDot, PixelProperty::PerVertexAmbientContrast,
               PixelProperty::TransmissionFactor, PixelProperty::RenderEffectsFade, PixelProperty::AmbientOcclusion,
               PixelProperty::BranchSeamDiffuse, PixelProperty::BranchSeamDetail } },
        // Deferred: no fog, specular, contrast or transmission.
        { 3, { PixelProperty::Projection, PixelProperty::DiffuseTexCoords, PixelProperty::DetailTexCoords,
               PixelProperty::Normal, PixelProperty::Tangent, PixelProperty::AmbientOcclusion,
               PixelProperty::BranchSeamDiffuse, PixelProperty::BranchSeamDetail } },
    };
    for (const auto& sCase : c_asCases)
    {
        SRenderState sState = PlainState(sCase.m_nModel);
        sState.m_nAmbientContrastMode = sState.m_nDetailLayerMode = sState.m_nSpecularMode = 1;
        sState.m_nTransmissionMode = sState.m_nBranchSeamSmoothingMode = 1;
        sState.m_nFogCurve = sState.m_nFogColorType = 1;
        sState.m_bAmbientOcclusion = 1;
        CPixelAttribs cAttribs;
        cAttribs.Build(sState, SVrt70ExporterConfig( ), RENDER_PASS_MAIN);
        EXPECT_EQ(sCase.m_vExpected, Present(cAttribs)) << "lighting model " << sCase.m_nModel;
    }
}

TEST(PixelAttribs, TransitionEffectsAddTheFadeAndImageLightingTheNormal)
{
    SRenderState sState = PlainState(1);
    EXPECT_FALSE(SelectPixelProperties(sState).test(size_t(PixelProperty::RenderEffectsFade)));
    // Pointers to members let one loop put the same two values through all seven mode fields.
    int SRenderState::* c_apModes[] =
    {
        &SRenderState::m_nAmbientContrastMode, &SRenderState::m_nDetailLayerMode, &SRenderState::m_nSpecularMode,
        &SRenderState::m_nTransmissionMode, &SRenderState::m_nBranchSeamSmoothingMode,
        &SRenderState::m_nHueVariationMode, &SRenderState::m_nAmbientImageLightingMode,
    };
    for (int SRenderState::* pMode : c_apModes)
    {
        // Works on a fresh copy, so a single mode differs from the plain state and the fade can be
        // traced to it. Value 1 must not select the fade, and value 2 must.
        SRenderState sModed = sState;
        sModed.*pMode = 1;
        EXPECT_FALSE(SelectPixelProperties(sModed).test(size_t(PixelProperty::RenderEffectsFade)));
        sModed.*pMode = 2;
        EXPECT_TRUE(SelectPixelProperties(sModed).test(size_t(PixelProperty::RenderEffectsFade)));
    }
    sState.m_nAmbientImageLightingMode = 1;
    sState.m_nHueVariationMode = 1;
    // Mode 1 is enough for these two properties. Lighting model 1 does not ask for Normal by
    // itself, and Binormal stays out even now.
    const CPixelPropertySet cSet = SelectPixelProperties(sState);
    EXPECT_TRUE(cSet.test(size_t(PixelProperty::Normal)));
    EXPECT_TRUE(cSet.test(size_t(PixelProperty::HueVariation)));
    EXPECT_FALSE(cSet.test(size_t(PixelProperty::Binormal)));
}

// The merge setting 5 replaces the selection by state with a fixed set. That is why the light
// direction, fog and fade are present although the state is per-vertex with its effects off. The
// shadow map count still matters: two maps bring projections 0 and 1 but not 2.
TEST(PixelAttribs, UnifiedModeWithTwoShadowMaps)
{
    SRenderState sState = PlainState(0);
    sState.m_bReceivesShadows = 1;
    sState.m_bBranchesPresent = 1;
    SVrt70ExporterConfig sConfig;
    sConfig.m_nMergeMaterials = 5;
    sConfig.m_eShadowMaps = 2;
    CPixelAttribs cAttribs;
    cAttribs.Build(sState, sConfig, RENDER_PASS_MAIN);

    EXPECT_EQ(21u, Present(cAttribs).size( ));
    EXPECT_EQ(13, cAttribs.NumSlots( ));
    // The 13 properties with more than one component, in slot order. Each opens its own slot, so
    // the index in this array is also the expected slot number.
    const PixelProperty c_aeMulti[] =
    {
        PixelProperty::Projection, PixelProperty::FogColor, PixelProperty::DiffuseTexCoords, PixelProperty::DetailTexCoords,
        PixelProperty::PerVertexLightingColor, PixelProperty::LightDirInTangentSpace, PixelProperty::Normal,
        PixelProperty::SpecularHalfVector, PixelProperty::BranchSeamDiffuse, PixelProperty::BranchSeamDetail,
        PixelProperty::ShadowMapProjection0, PixelProperty::ShadowMapProjection1, PixelProperty::HueVariation,
    };
    for (int i = 0; i < 13; ++i)
    {
        const SPixelProperty& sEntry = cAttribs.GetProperty(c_aeMulti[i]);
        EXPECT_EQ(i, sEntry.m_anSlots[0]) << GetPixelPropertyName(int(c_aeMulti[i]));
        // A property that opens a slot starts at x, so its swizzle is the beginning of "xyzw": two
        // components give "xy".
        EXPECT_EQ(std::string("xyzw").substr(0, sEntry.m_nNumComponents), sEntry.Swizzle( ));
    }
    // The other 8 of the 21 properties are single components that take the first free place in
    // turn. FogScalar gets w behind the three of FogColor, the next two share zw of slot 2, and
    // ShadowDepth ends in w of slot 6. No slot is added for them.
    ExpectPlaces(cAttribs, { { PixelProperty::FogScalar, 1, "w" }, { PixelProperty::PerVertexSpecularDot, 2, "z" },
                             { PixelProperty::PerVertexAmbientContrast, 2, "w" }, { PixelProperty::BillboardTo3dFade, 3, "z" },
                             { PixelProperty::TransmissionFactor, 3, "w" }, { PixelProperty::RenderEffectsFade, 4, "w" },
                             { PixelProperty::AmbientOcclusion, 5, "w" }, { PixelProperty::ShadowDepth, 6, "w" } });
    EXPECT_FALSE(cAttribs.GetProperty(PixelProperty::Tangent).IsPresent( ));
    EXPECT_FALSE(cAttribs.GetProperty(PixelProperty::ShadowMapProjection2).IsPresent( ));

    // The unified set is only for the main pass; the other passes select as usual.
    sState.m_nRenderPass = RENDER_PASS_DEPTH_PREPASS;
    // Builds into the object used above, so the 13 slots of the earlier result must be gone,
    // leaving Projection and DiffuseTexCoords.
    cAttribs.Build(sState, sConfig, RENDER_PASS_DEPTH_PREPASS);
    EXPECT_EQ(2, cAttribs.NumSlots( ));
}

TEST(PixelAttribs, FourShadowMapsTakeFourProjectionSlots)
{
    SRenderState sState = PlainState(1);
    sState.m_bReceivesShadows = 1;
    SVrt70ExporterConfig sConfig;
    sConfig.m_eShadowMaps = 4;
    CPixelAttribs cAttribs;
    cAttribs.Build(sState, sConfig, RENDER_PASS_MAIN);
    // Projection, DiffuseTexCoords, LightDir, then the four shadow projections.
    for (int i = 0; i < 4; ++i)
    {
        // Adding i to the first projection relies on the four enumerators being consecutive.
        const SPixelProperty& sEntry = cAttribs.GetProperty(PixelProperty(int(PixelProperty::ShadowMapProjection0) + i));
        EXPECT_EQ(3 + i, sEntry.m_anSlots[0]);
        EXPECT_EQ("xyzw", sEntry.Swizzle( ));
    }
    // The shadow depth is one component and goes into the gap after DiffuseTexCoords, so the total
    // stays at 3 + 4 = 7 slots.
    ExpectPlaces(cAttribs, { { PixelProperty::ShadowDepth, 1, "z" } });
    EXPECT_EQ(7, cAttribs.NumSlots( ));

    // A state that receives no shadows gets none of it.
    sState.m_bReceivesShadows = 0;
    // The configuration still asks for four maps; the state's flag alone removes the projections
    // and the depth.
    cAttribs.Build(sState, sConfig, RENDER_PASS_MAIN);
    EXPECT_FALSE(cAttribs.GetProperty(PixelProperty::ShadowDepth).IsPresent( ));
    EXPECT_EQ(3, cAttribs.NumSlots( ));
}

TEST(PixelAttribs, NextPropertyRejectsForeignEntries)
{
    CPixelAttribs cAttribs;
    cAttribs.Build(PlainState(1), SVrt70ExporterConfig( ), RENDER_PASS_MAIN);
    const SPixelProperty sForeign;
    // NextProperty works out where it stands from the distance to its own array, so an entry from
    // elsewhere must trip the assertion and not yield some neighbour.
    EXPECT_DEATH(cAttribs.NextProperty(&sForeign), "pEntry - m_asProperties < PIXEL_PROPERTY_COUNT");
}
