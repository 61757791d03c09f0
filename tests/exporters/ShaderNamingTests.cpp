// Shader file names of render states: the packed state codes, the wind code,
// the unified and billboard names and the pass suffixes.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "shaders/ShaderNaming.h"
#include "convert/TreeData70.h"
#include "convert/WindOption.h"

using namespace Verdaxion;

namespace
{

// Every shader-relevant field off: the smallest name a state can get.
SRenderState BareState(void)
{
    // The other fields keep what the SRenderState constructor gives them. With these three
    // cleared, the vertex code and the pixel code both come out as 0, which PassSuffixes checks as
    // s0_w_forward and s0_forward.
    SRenderState sState;
    sState.m_bFadeToBillboard = 0;
    sState.m_bBranchWindLevel1 = 0;
    sState.m_bBranchWindLevel2 = 0;
    return sState;
}

std::string VertexName(const SRenderState& sState, const SWind& sWind = SWind( ), int nShadowMaps = 0)
{
    // The name is copied into a std::string so that EXPECT_EQ compares contents. The returned
    // object lives until the end of this statement, long enough for the copy.
    return GetVertexShaderName(sState, sWind, nShadowMaps).c_str( );
}

std::string PixelName(const SRenderState& sState, int nShadowMaps = 0)
{
    return GetPixelShaderName(sState, nShadowMaps).c_str( );
}

} // namespace

// 73 is 2 * 36 + 1, hence 21; 49157 is 1 * 46656 + 1 * 1296 + 33 * 36 + 17, hence 11xh, as the
// digits above 9 run from a (10) to z (35). Zero must still give one digit, and the largest 32-bit
// value needs seven.
TEST(ShaderNaming, Base36WritesLowerCaseDigitsMostSignificantFirst)
{
    const struct { uint32_t m_uiValue; const char* m_pText; } c_asCases[] =
    {
        { 0, "0" }, { 9, "9" }, { 10, "a" }, { 35, "z" }, { 36, "10" }, { 73, "21" },
        { 49157, "11xh" }, { 1866313, "14021" }, { 0xFFFFFFFFu, "1z141z3" },
    };
    for (const auto& sCase : c_asCases)
        EXPECT_EQ(sCase.m_pText, std::string(ToBase36(sCase.m_uiValue).c_str( ))) << sCase.m_uiValue;
}

// The flags pile up and are not cleared, so each assertion proves that the newly set flag outranks
// those set before it. rigid_meshes is also the answer when no flag is set.
TEST(ShaderNaming, GeometryKindTakesTheFirstThatApplies)
{
    SRenderState sState = BareState( );
    EXPECT_STREQ("rigid_meshes", GetGeometryKindName(sState));
    sState.m_bRigidMeshesPresent = 1;
    sState.m_bFacingLeavesPresent = 1;
    EXPECT_STREQ("facing_leaves", GetGeometryKindName(sState));
    sState.m_bLeavesPresent = 1;
    EXPECT_STREQ("leaves", GetGeometryKindName(sState));
    sState.m_bFrondsPresent = 1;
    EXPECT_STREQ("fronds_and_caps", GetGeometryKindName(sState));
    sState.m_bBranchesPresent = 1;
    EXPECT_STREQ("branches", GetGeometryKindName(sState));
    sState.m_bUsedAsGrass = 1;
    EXPECT_STREQ("grass", GetGeometryKindName(sState));
    sState.m_bBillboardRenderState = 1;
    EXPECT_STREQ("billboard", GetGeometryKindName(sState));
}

// The wind LOD value is the index into both tables. Full wind implies branch wind: 3, 6, 8 and 9
// have both, 2, 5 and 7 have branch wind alone, and 0, 1 and 4 have neither.
TEST(ShaderNaming, WindLodValuesSelectBranchAndFullWind)
{
    // 0 none, 1 global, 2 branch, 3 full, then the transitions 4 to 9.
    const bool c_abBranch[] = { false, false, true, true, false, true, true, true, true, true };
    const bool c_abFull[] = { false, false, false, true, false, false, true, false, true, true };
    SRenderState sState;
    for (int nLod = 0; nLod < 10; ++nLod)
    {
        sState.m_nWindLodMode = nLod;
        EXPECT_EQ(c_abBranch[nLod], UsesBranchWind(sState)) << nLod;
        EXPECT_EQ(c_abFull[nLod], UsesFullWind(sState)) << nLod;
    }
}

// Traces one state through both names. The pixel code is 73, or 21 in base 36. The vertex code
// 1866313 is the same 73 plus 40 * 46656, so 14021 ends in the same two digits.
TEST(ShaderNaming, PerPixelSpecularBranchesWithFullWind)
{
    SRenderState sState = BareState( );
    sState.m_nLightingModel = 1;
    sState.m_nSpecularMode = 1;
    sState.m_bBranchesPresent = 1;
    sState.m_nWindLodMode = 3;
    sState.m_bBranchWindLevel1 = 1;
    sState.m_bBranchWindLevel2 = 1;
    SWind sWind;
    sWind.m_abOptions[GLOBAL_WIND] = 1;
    sWind.m_abOptions[BRANCH_SIMPLE_1] = 1;
    sWind.m_abOptions[LEAF_TUMBLE_1] = 1;     // no leaves: not in the code
    sWind.m_abOptions[ROLLING] = 1;           // never in the code

    // The LOD digit 3 is followed by the option bits in base 36: 1 for GLOBAL_WIND, 4 for
    // BRANCH_SIMPLE_1 and 2^14 + 2^15 for the two branch wind levels, together 49157.
    EXPECT_EQ("311xh", std::string(GetWindShaderCode(sState, sWind).c_str( )));
    EXPECT_EQ("s14021_w311xh_forward", VertexName(sState, sWind));
    EXPECT_EQ("s21_forward", PixelName(sState));
}

// Weights are powers of two handed out in turn, W being the next free one. A group that the wind
// LOD or the geometry leaves out takes no weights, so the two level flags, which come last, move
// with the groups before them.
TEST(ShaderNaming, WindCodeWeightsAdvanceOnlyForIncludedGroups)
{
    SWind sWind;
    sWind.m_abOptions[GLOBAL_PRESERVE_SHAPE] = 1;
    sWind.m_abOptions[LEAF_RIPPLE_VERTEX_NORMAL_1] = 1;
    sWind.m_abOptions[FROND_RIPPLE_ONE_SIDED] = 1;
    // NewRenderState leaves both branch wind levels on, hence the two highest bits in each row
    // below.
    SRenderState sState = STreeData70::NewRenderState( );

    const struct { int m_nLod; bool m_bLeaves; bool m_bFronds; uint32_t m_uiBits; } c_asCases[] =
    {
        // global: B = 2, level flags at W = 4 and 8
        { 1, true, true, 2 + 4 + 8 },
        // branch: 12 branch options move W to 2^14
        { 2, true, true, 2 + (1u << 14) + (1u << 15) },
        // full with leaves: the leaf ripple at 2^14, W moves on to 2^24
        { 3, true, false, 2 + (1u << 14) + (1u << 24) + (1u << 25) },
        // full with fronds only: the frond ripple takes 2^14
        { 9, false, true, 2 + (1u << 14) + (1u << 17) + (1u << 18) },
        // full with both
        { 6, true, true, 2 + (1u << 14) + (1u << 24) + (1u << 27) + (1u << 28) },
    };
    for (const auto& sCase : c_asCases)
    {
        sState.m_nWindLodMode = sCase.m_nLod;
        sState.m_bLeavesPresent = sCase.m_bLeaves;
        sState.m_bFrondsPresent = sCase.m_bFronds;
        // For LOD 1 the bits add up to 14, so the expected code is 1e.
        const std::string strExpected = std::to_string(sCase.m_nLod) + ToBase36(sCase.m_uiBits).c_str( );
        EXPECT_EQ(strExpected, GetWindShaderCode(sState, sWind).c_str( )) << "wind LOD " << sCase.m_nLod;
    }
    // Wind LOD 0 gives an empty code, without even the LOD digit, although the options are still
    // set.
    sState.m_nWindLodMode = 0;
    EXPECT_STREQ("", GetWindShaderCode(sState, sWind).c_str( ));
}

// In sharing modes 4, 5 and 6 the name is the geometry kind plus the pass. Neither a state code
// nor a wind code appears, although the wind LOD is 3, so states of one kind and pass share a
// file.
TEST(ShaderNaming, UnifiedModesNameTheGeometryKind)
{
    for (int nMode : { 4, 5, 6 })
    {
        SRenderState sLeaves = STreeData70::NewRenderState( );
        sLeaves.m_nShaderSharingMode = nMode;
        sLeaves.m_bLeavesPresent = 1;
        sLeaves.m_nWindLodMode = 3;
        EXPECT_EQ("leaves_forward", VertexName(sLeaves)) << nMode;
        EXPECT_EQ("leaves_forward", PixelName(sLeaves)) << nMode;

        SRenderState sBranches = sLeaves;
        sBranches.m_bLeavesPresent = 0;
        sBranches.m_bBranchesPresent = 1;
        sBranches.m_nRenderPass = RENDER_PASS_DEPTH_PREPASS;
        EXPECT_EQ("branches_zpass", VertexName(sBranches)) << nMode;

        // The copy still has m_bLeavesPresent set; the billboard flag wins, as in
        // GetGeometryKindName.
        SRenderState sBillboard = sLeaves;
        sBillboard.m_bBillboardRenderState = 1;
        sBillboard.m_nRenderPass = RENDER_PASS_SHADOW_CAST;
        EXPECT_EQ("billboard_shadow", VertexName(sBillboard)) << nMode;
        EXPECT_EQ("billboard_shadow", PixelName(sBillboard)) << nMode;
    }
}

// Four shadow maps leave no _s4 in a billboard name, even for a state that receives shadows. The
// horizontal flag and the wind LOD extend the vertex name and leave the pixel name alone.
TEST(ShaderNaming, BillboardsOutsideUnifiedModes)
{
    SRenderState sState = STreeData70::NewRenderState( );
    sState.m_bBillboardRenderState = 1;
    sState.m_bReceivesShadows = 1;
    sState.m_nShaderSharingMode = 3;
    EXPECT_EQ("billboard_forward", VertexName(sState, SWind( ), 4));
    sState.m_bHorizontalBillboard = 1;
    sState.m_nWindLodMode = 1;
    EXPECT_EQ("billboard_horz_wind_forward", VertexName(sState, SWind( ), 4));
    EXPECT_EQ("billboard_forward", PixelName(sState, 4));
}

TEST(ShaderNaming, PassSuffixes)
{
    SRenderState sState = BareState( );
    EXPECT_EQ("s0_w_forward", VertexName(sState));
    EXPECT_EQ("s0_forward", PixelName(sState));

    // The flag weighs 20 * 46656 in the vertex code, hence k000, and 10 * 46656 in the pixel code,
    // hence a000. The shadow map part is dropped when the count is 0.
    sState.m_bReceivesShadows = 1;
    EXPECT_EQ("sk000_w_forward", VertexName(sState));                // 933120, no maps
    EXPECT_EQ("sk000_w_s4_forward", VertexName(sState, SWind( ), 4));
    EXPECT_EQ("sa000_s4_forward", PixelName(sState, 4));            // 466560

    // Lighting model 3 adds 3 to both codes and turns the main pass into deferred, where the
    // shadow map count no longer shows.
    sState.m_nLightingModel = 3;
    EXPECT_EQ("sk003_w_deferred", VertexName(sState, SWind( ), 4));
    EXPECT_EQ("sa003_deferred", PixelName(sState, 4));

    // These passes replace the deferred suffix although the lighting model is still 3. A pass
    // value such as 7 gets no suffix at all.
    const struct { int m_nPass; const char* m_pPixelName; } c_asPasses[] =
    {
        { RENDER_PASS_DEPTH_PREPASS, "sa003_zpass" }, { RENDER_PASS_SHADOW_CAST, "sa003_shadow" }, { 7, "sa003" },
    };
    for (const auto& sCase : c_asPasses)
    {
        sState.m_nRenderPass = sCase.m_nPass;
        EXPECT_EQ(sCase.m_pPixelName, PixelName(sState, 4)) << sCase.m_nPass;
    }
}

// States that differ in LOD method or in the geometry present can share one pixel shader, while
// their vertex shaders need separate files.
TEST(ShaderNaming, LodMethodAndPresenceChangeOnlyTheVertexName)
{
    SRenderState sBase = STreeData70::NewRenderState( );
    sBase.m_nLightingModel = 2;
    sBase.m_nFogCurve = 4;
    sBase.m_nFogColorType = 1;
    sBase.m_nHueVariationMode = 2;

    SRenderState sSmooth = sBase;
    sSmooth.m_nLodMethod = 1;
    SRenderState sMeshes = sBase;
    sMeshes.m_bRigidMeshesPresent = 1;
    for (const SRenderState* pOther : { &sSmooth, &sMeshes })
    {
        EXPECT_EQ(PixelName(sBase), PixelName(*pOther));
        EXPECT_NE(VertexName(sBase), VertexName(*pOther));
    }
    // Each remaining field moves the pixel code by its own weight.
    SRenderState sSeam = sBase;
    sSeam.m_nBranchSeamSmoothingMode = 2;       // counts once, whatever the mode
    // Modes 1 and 2 must give the same pixel name, and mode 2 must differ from the base, which has
    // its own seam mode left as created.
    SRenderState sSeamOne = sBase;
    sSeamOne.m_nBranchSeamSmoothingMode = 1;
    EXPECT_EQ(PixelName(sSeamOne), PixelName(sSeam));
    EXPECT_NE(PixelName(sBase), PixelName(sSeam));
}
