// The billboard render state, the render states the last LOD uses, and the
// depth-prepass and shadow-cast copies of the render states.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "materials/BillboardRenderState.h"
#include "Core/CoreAssert.h"
#include "materials/PassRenderStates.h"
#include "materials/RenderStates.h"
#include "shaders/ShaderNaming.h"
#include "shaders/VertexDecls.h"

using namespace Verdaxion;

namespace
{

// Makes a texture or state name comparable as a std::string. A null pointer must not reach the
// std::string constructor, and it becomes "<null>" so that the tests can tell a slot without a
// name from one holding an empty name.
std::string Text(const char* pText)
{
    return pText ? std::string(pText) : std::string("<null>");
}

// Keeps only the latest assertion text. A test clears it before installing RecordAssert, or a text
// from an earlier test could satisfy its check.
std::string g_strLastAssert;

// Returns to the caller instead of stopping the program, so the code behind the failed check runs
// on and its fallback can be tested.
void RecordAssert(const char* pMessage, const char*, int)
{
    g_strLastAssert = pMessage;
}

SDrawCall DrawCallOf(int nRenderStateIndex)
{
    SDrawCall sDrawCall;
    sDrawCall.m_nRenderStateIndex = nRenderStateIndex;
    return sDrawCall;
}

// Three 3D states; LOD 0 draws states 0 and 1, the last LOD states 2 and 1.
void AddStatesAndLods(STreeData70& sTree)
{
    sTree.m_v3dRenderStates.assign(3, STreeData70::NewRenderState( ));
    // The alpha scalar serves as a label here: state i carries the value i, which lets a test
    // recognise a state after it has been copied elsewhere.
    for (int i = 0; i < 3; ++i)
        sTree.m_v3dRenderStates[size_t(i)].m_fAlphaScalar = float(i);
    sTree.m_vLods.resize(2);
    sTree.m_vLods[0].m_vDrawCalls = { DrawCallOf(0), DrawCallOf(1) };
    // State 2 is drawn twice and comes before state 1, so neither the number of draw calls (3) nor
    // the index order gives the right list of distinct states, which is 2, 1.
    sTree.m_vLods[1].m_vDrawCalls = { DrawCallOf(2), DrawCallOf(1), DrawCallOf(2) };
}

SRawMaterial BillboardMaterial(int nWindEffect)
{
    SRawMaterial sMaterial;
    sMaterial.m_strName = "Billboards";
    sMaterial.m_astrTextures[RAW_TEXTURE_DIFFUSE] = "bb_diffuse.png";
    sMaterial.m_astrTextures[RAW_TEXTURE_NORMAL] = "bb_normal.png";
    sMaterial.m_astrTextures[RAW_TEXTURE_SPECULAR] = "bb_specular.png";
    sMaterial.m_anRenderStates[RAW_RENDER_WIND_EFFECT] = nWindEffect;
    // Ambient 0 and culling 1 are the opposite of what the billboard state must hold (ambient
    // colour 1.0, culling 0), so values taken over from the material would be noticed.
    sMaterial.m_uiAmbient = 0;
    sMaterial.m_nCulling = 1;
    return sMaterial;
}

} // namespace

// Mixes inputs that the billboard state has to carry over (horizontal flag, fog curve 4) with
// inputs it has to ignore (grass use, the material's culling), then checks the vertex declaration
// down to single components.
TEST(BillboardRenderState, FixedFieldsAndDeclaration)
{
    SRawTree sRawTree;
    sRawTree.m_bUsedAsGrass = true;
    sRawTree.m_sBillboards.m_bHorizontal = true;
    SVrt70ExporterConfig sConfig;
    sConfig.m_nFogCurve = 4;
    sConfig.m_nFogColor = 0;
    sConfig.m_nFogGeometry = 0;

    STreeData70 sTree;
    sTree.m_sBillboardRenderState.m_bBlending = 1;      // made anew, not patched
    ASSERT_TRUE(BuildBillboardRenderState(sTree, sRawTree, BillboardMaterial(0), sConfig));
    const SRenderState& s = sTree.m_sBillboardRenderState;
    EXPECT_EQ(1, s.m_bBillboardRenderState);
    EXPECT_EQ(1, s.m_bHorizontalBillboard);
    EXPECT_EQ(0, s.m_bUsedAsGrass);
    EXPECT_EQ(0, s.m_bBlending);
    // Both branch wind levels are on even though the material was made with wind effect 0; the
    // missing wind shows in the wind LOD mode and in the tree's global wind flag.
    EXPECT_EQ(1, s.m_bBranchWindLevel1);
    EXPECT_EQ(1, s.m_bBranchWindLevel2);
    EXPECT_EQ(0, s.m_nWindLodMode);
    EXPECT_FALSE(sTree.m_bBillboardGlobalWind);
    EXPECT_EQ(1.0f, s.m_afAmbientColor[0]);
    EXPECT_EQ(1.0f, s.m_afDiffuseColor[2]);
    EXPECT_EQ("bb_diffuse.png", Text(s.GetTexture(0)));
    EXPECT_EQ("bb_normal.png", Text(s.GetTexture(1)));
    EXPECT_EQ("<null>", Text(s.GetTexture(4)));
    EXPECT_EQ(1, s.m_nLightingModel);
    // The run's fog, whatever the geometry fog switch.
    EXPECT_EQ(4, s.m_nFogCurve);
    EXPECT_EQ(0, s.m_nFogColorType);
    EXPECT_EQ(0, s.m_nFaceCulling);
    EXPECT_EQ(0, s.m_nHueVariationMode);
    EXPECT_EQ(0, s.m_nAmbientImageLightingMode);

    const SVertexDecl& sDecl = s.m_sVertexDecl;
    // Four position floats take bytes 0 to 15 and two texture coordinate floats bytes 16 to 23,
    // which makes 24. The offsets checked below follow from this: 4 * c for the position, then 16
    // and 20.
    EXPECT_EQ(24, sDecl.m_uiVertexSize);
    const SVertexPropertyDesc& sPosition = sDecl.m_asProperties[VERTEX_PROPERTY_POSITION];
    const SVertexPropertyDesc& sTexCoords = sDecl.m_asProperties[VERTEX_PROPERTY_DIFFUSE_TEXCOORDS];
    EXPECT_EQ(4, sPosition.NumComponents( ));
    EXPECT_EQ(2, sTexCoords.NumComponents( ));
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_EQ(VERTEX_FORMAT_FULL_FLOAT, sDecl.m_asAttribs[0].m_uiFormat);
        EXPECT_EQ(VERTEX_PROPERTY_POSITION, sDecl.m_asAttribs[0].m_auiProperties[c]);
        EXPECT_EQ(c, sDecl.m_asAttribs[0].m_auiComponents[c]);
        EXPECT_EQ(4 * c, sPosition.m_auiOffsets[c]);
    }
    EXPECT_EQ(1, sTexCoords.m_auiAttribs[0]);
    EXPECT_EQ(16, sTexCoords.m_auiOffsets[0]);
    EXPECT_EQ(20, sTexCoords.m_auiOffsets[1]);
    EXPECT_EQ(2, sDecl.m_asAttribs[1].NumComponents( ));
    // Attributes 0 and 1 hold everything a billboard vertex has. The remaining attributes, and the
    // properties in the next loop, must be marked unused, or the declaration would describe data
    // outside the 24 bytes.
    for (int a = 2; a < VERTEX_ATTRIB_COUNT; ++a)
        EXPECT_FALSE(sDecl.m_asAttribs[a].IsUsed( )) << a;
    for (int p = 0; p < VERTEX_PROPERTY_COUNT; ++p)
    {
        if (p != VERTEX_PROPERTY_POSITION && p != VERTEX_PROPERTY_DIFFUSE_TEXCOORDS)
        {
            EXPECT_FALSE(sDecl.m_asProperties[p].IsPresent( )) << p;
        }
    }
}

TEST(BillboardRenderState, WindAndDeferredLighting)
{
    SRawTree sRawTree;
    SVrt70ExporterConfig sConfig;
    sConfig.m_bDeferred = true;
    STreeData70 sTree;
    ASSERT_TRUE(BuildBillboardRenderState(sTree, sRawTree, BillboardMaterial(2), sConfig));
    // This reference stays bound to the tree's own member, so after the second build below it
    // shows the new state without being taken again.
    const SRenderState& s = sTree.m_sBillboardRenderState;
    EXPECT_EQ(3, s.m_nLightingModel);
    // Billboards sway with global wind only, whatever the material's level.
    EXPECT_EQ(1, s.m_nWindLodMode);
    EXPECT_TRUE(sTree.m_bBillboardGlobalWind);
    // Deferred lighting does not take the fog away from billboards.
    EXPECT_EQ(1, s.m_nFogCurve);
    EXPECT_EQ(1, s.m_nFogColorType);

    // A windy horizontal billboard outside the unified modes.
    sRawTree.m_sBillboards.m_bHorizontal = true;
    // The default configuration leaves out the deferred switch, hence the "forward" endings. Being
    // horizontal and having wind each add a part to the vertex shader name, while the pixel shader
    // name shows neither.
    ASSERT_TRUE(BuildBillboardRenderState(sTree, sRawTree, BillboardMaterial(3), SVrt70ExporterConfig( )));
    EXPECT_EQ("billboard_horz_wind_forward", std::string(GetVertexShaderName(s, sTree.m_sWind, 4).c_str( )));
    EXPECT_EQ("billboard_forward", std::string(GetPixelShaderName(s, 4).c_str( )));
}

// The two settings are gathered from different sets of states: hue variation counts only in states
// the last LOD draws, image lighting in the whole list of 3D states.
TEST(BillboardRenderState, HueFromTheLastLodImageLightingFromAnyState)
{
    struct SCase
    {
        const char* m_pName;
        int         m_nHueState;        // the state given hue variation (-1 none)
        int         m_nImageState;      // the state given image lighting (-1 none)
        int         m_nHue, m_nImage;
    };
    // In AddStatesAndLods state 0 is drawn by LOD 0 alone, state 2 by the last LOD alone and state
    // 1 by both. Hue in state 0 therefore gives 0 and in states 2 or 1 gives 1, whereas image
    // lighting in state 0 already gives 1.
    const SCase c_asCases[] =
    {
        { "nothing", -1, -1, 0, 0 },
        { "hue in LOD 0 only", 0, -1, 0, 0 },
        { "hue in the last LOD", 2, -1, 1, 0 },
        { "hue in both", 1, -1, 1, 0 },
        { "image lighting in LOD 0 only", -1, 0, 0, 1 },
    };
    for (const SCase& sCase : c_asCases)
    {
        STreeData70 sTree;
        AddStatesAndLods(sTree);
        if (sCase.m_nHueState >= 0)
            sTree.m_v3dRenderStates[size_t(sCase.m_nHueState)].m_nHueVariationMode = 2;
        if (sCase.m_nImageState >= 0)
            sTree.m_v3dRenderStates[size_t(sCase.m_nImageState)].m_nAmbientImageLightingMode = 2;
        ASSERT_TRUE(BuildBillboardRenderState(sTree, SRawTree( ), BillboardMaterial(0), SVrt70ExporterConfig( )));
        // The source states were given mode 2 but the billboard expects 1, so the mode is not
        // copied: its presence merely switches the billboard's own value on.
        EXPECT_EQ(sCase.m_nHue, sTree.m_sBillboardRenderState.m_nHueVariationMode) << sCase.m_pName;
        EXPECT_EQ(sCase.m_nImage, sTree.m_sBillboardRenderState.m_nAmbientImageLightingMode) << sCase.m_pName;
    }

    // Image lighting counts also in a state no draw call uses.
    STreeData70 sUnused;
    // This tree has no LODs at all, so the build must also succeed when there is no last LOD to
    // search for hue variation.
    sUnused.m_v3dRenderStates.assign(1, STreeData70::NewRenderState( ));
    sUnused.m_v3dRenderStates[0].m_nAmbientImageLightingMode = 1;
    ASSERT_TRUE(BuildBillboardRenderState(sUnused, SRawTree( ), BillboardMaterial(0), SVrt70ExporterConfig( )));
    EXPECT_EQ(1, sUnused.m_sBillboardRenderState.m_nAmbientImageLightingMode);
}

TEST(BillboardRenderState, LastLodStatesOnceEachInOrderOfUse)
{
    STreeData70 sTree;
    // Five leftover states go in, to show that the result is emptied even when the tree has no LOD
    // to collect from.
    std::vector<SRenderState> vStates(5);
    CollectLastLodRenderStates(sTree, vStates);
    EXPECT_TRUE(vStates.empty( ));

    AddStatesAndLods(sTree);
    CollectLastLodRenderStates(sTree, vStates);
    ASSERT_EQ(2u, vStates.size( ));
    // The labels show the order of first use, state 2 before state 1. The third draw call names
    // state 2 again and adds nothing.
    EXPECT_EQ(2.0f, vStates[0].m_fAlphaScalar);
    EXPECT_EQ(1.0f, vStates[1].m_fAlphaScalar);

    // A draw call naming no state is an internal error and is passed over.
    sTree.m_vLods[1].m_vDrawCalls.push_back(DrawCallOf(3));
    // With three states, index 3 breaks the upper bound (3 < 3 is false), while -1 satisfies that
    // comparison and has to be passed over all the same.
    sTree.m_vLods[1].m_vDrawCalls.push_back(DrawCallOf(-1));
    g_strLastAssert.clear( );
    // The handler is shared by the whole program, so the previous one goes back right after the
    // call; otherwise assertions failing in later tests would be recorded here and go unnoticed.
    const CoreAssertHandler pPrevious = SetCoreAssertHandler(&RecordAssert);
    CollectLastLodRenderStates(sTree, vStates);
    SetCoreAssertHandler(pPrevious);
    EXPECT_EQ("sLastLod.m_vDrawCalls[i].m_nRenderStateIndex < int(m_v3dRenderStates.size( ))", g_strLastAssert);
    EXPECT_EQ(2u, vStates.size( ));
}

// Runs the steps in the order they depend on: render states, then vertex declarations, then the
// billboard state, and the pass copies last, because a copy takes over the declaration its source
// has at that moment.
TEST(PassRenderStates, CopiesKeepTheDiffuseMapAndTheDeclaration)
{
    SRawTree sRawTree;
    SRawMaterial sMaterial = BillboardMaterial(0);
    sMaterial.m_astrTextures[RAW_TEXTURE_DETAIL] = "detail.png";
    sMaterial.m_uiFlags |= RAW_MATERIAL_FADE_TO_BILLBOARD | 0x100u;
    // The same material twice still has to give two render states; the sizes and the index 1 used
    // below rely on that.
    sRawTree.m_vMaterials = { sMaterial, sMaterial };
    SVrt70ExporterConfig sConfig;
    sConfig.m_nMergeMaterials = 5;
    STreeData70 sTree;
    ASSERT_TRUE(BuildRenderStates(sTree, sRawTree, sConfig));
    ASSERT_TRUE(BuildVertexDecls(sTree, sConfig));
    ASSERT_TRUE(BuildBillboardRenderState(sTree, sRawTree, sMaterial, sConfig));

    MakeDepthRenderStates(sTree);
    MakeShadowRenderStates(sTree);
    MakeDepthRenderStates(sTree);               // made anew, not added to
    // Appending instead of rebuilding would leave four depth states after the second call.
    ASSERT_EQ(2u, sTree.m_vDepthRenderStates.size( ));
    ASSERT_EQ(2u, sTree.m_vShadowRenderStates.size( ));

    struct SCopy
    {
        const SRenderState* m_pSource;
        const SRenderState* m_pCopy;
        int                 m_nPass;
        bool                m_bFade;
    };
    // These pointers reach into the tree's vectors, so no Make or Build function may run while the
    // table is in use: refilling a vector could leave them dangling. The depth copies keep the
    // fade to the billboard and the shadow copies drop it.
    const SCopy c_asCopies[] =
    {
        { &sTree.m_v3dRenderStates[1], &sTree.m_vDepthRenderStates[1], RENDER_PASS_DEPTH_PREPASS, true },
        { &sTree.m_v3dRenderStates[0], &sTree.m_vShadowRenderStates[0], RENDER_PASS_SHADOW_CAST, false },
        { &sTree.m_sBillboardRenderState, &sTree.m_sBillboardDepthRenderState, RENDER_PASS_DEPTH_PREPASS, true },
        { &sTree.m_sBillboardRenderState, &sTree.m_sBillboardShadowRenderState, RENDER_PASS_SHADOW_CAST, false },
    };
    for (const SCopy& sCopy : c_asCopies)
    {
        const SRenderState& s = *sCopy.m_pCopy;
        EXPECT_EQ("bb_diffuse.png", Text(s.GetTexture(0))) << sCopy.m_nPass;
        // The other slots must hold an empty name and not null, which Text would turn into
        // "<null>".
        for (int i = 1; i < RENDER_STATE_TEXTURE_COUNT; ++i)
            EXPECT_EQ("", Text(s.GetTexture(i))) << sCopy.m_nPass << " texture " << i;
        EXPECT_EQ(sCopy.m_nPass, s.m_nRenderPass);
        EXPECT_EQ(sCopy.m_bFade, s.m_bFadeToBillboard != 0) << sCopy.m_nPass;
        // A comparison byte for byte covers all attributes and properties, and any padding,
        // without naming them one by one.
        EXPECT_EQ(0, std::memcmp(&sCopy.m_pSource->m_sVertexDecl, &s.m_sVertexDecl, sizeof(SVertexDecl)))
            << sCopy.m_nPass;
        EXPECT_EQ(Text(sCopy.m_pSource->GetName( )), Text(s.GetName( )));
        // The source is left as it was.
        EXPECT_EQ(int(RENDER_PASS_MAIN), sCopy.m_pSource->m_nRenderPass);
    }
    // The detail map and the fade flag were dropped from copies only; the main state must still
    // have both.
    EXPECT_EQ("detail.png", Text(sTree.m_v3dRenderStates[0].GetTexture(2)));
    EXPECT_TRUE(sTree.m_v3dRenderStates[0].m_bFadeToBillboard);

    // Shader names of the copies in the unified mode 5.
    EXPECT_EQ("branches_zpass", std::string(GetVertexShaderName(sTree.m_vDepthRenderStates[0], sTree.m_sWind, 0).c_str( )));
    EXPECT_EQ("billboard_shadow", std::string(GetPixelShaderName(sTree.m_sBillboardShadowRenderState, 0).c_str( )));
}
