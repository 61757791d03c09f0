// Vertex declarations: which properties a render state's vertices carry and
// how they are packed into attributes, byte for byte.

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/CoreAssert.h"
#include "materials/RenderStates.h"
#include "shaders/VertexDeclPacking.h"
#include "shaders/VertexDecls.h"
#include "convert/WindOption.h"

using namespace Verdaxion;

namespace
{

// Short names let an expected component be written as a pair: P, 2 is the third component of the
// position.
const unsigned char P = VERTEX_PROPERTY_POSITION;
const unsigned char D = VERTEX_PROPERTY_DIFFUSE_TEXCOORDS;
const unsigned char N = VERTEX_PROPERTY_NORMAL;
const unsigned char LP = VERTEX_PROPERTY_LOD_POSITION;
const unsigned char H = VERTEX_PROPERTY_GEOMETRY_TYPE_HINT;
const unsigned char LC = VERTEX_PROPERTY_LEAF_CARD_CORNER;
const unsigned char LS = VERTEX_PROPERTY_LEAF_CARD_LOD_SCALAR;
const unsigned char WB = VERTEX_PROPERTY_WIND_BRANCH_DATA;
const unsigned char WE = VERTEX_PROPERTY_WIND_EXTRA_DATA;
const unsigned char WF = VERTEX_PROPERTY_WIND_FLAGS;
const unsigned char LA = VERTEX_PROPERTY_LEAF_ANCHOR_POINT;
const unsigned char BI = VERTEX_PROPERTY_BONE_ID;
const unsigned char SD = VERTEX_PROPERTY_BRANCH_SEAM_DIFFUSE;
const unsigned char ST = VERTEX_PROPERTY_BRANCH_SEAM_DETAIL;
const unsigned char DT = VERTEX_PROPERTY_DETAIL_TEXCOORDS;
const unsigned char T = VERTEX_PROPERTY_TANGENT;
const unsigned char LM = VERTEX_PROPERTY_LIGHTMAP_TEXCOORDS;
const unsigned char AO = VERTEX_PROPERTY_AMBIENT_OCCLUSION;
// PAD fills a component that takes up bytes without carrying a property, while X marks a slot that
// is not there at all. Three half floats and a PAD take 8 bytes; two half floats followed by X
// take 4.
const unsigned char PAD = VERTEX_PROPERTY_PAD;
const unsigned char X = 0xFF;
const unsigned char FULL = VERTEX_FORMAT_FULL_FLOAT;
const unsigned char HALF = VERTEX_FORMAT_HALF_FLOAT;
const unsigned char BYTE = VERTEX_FORMAT_BYTE;

// Fails the running test on any internal check instead of aborting.
class CAssertGuard
{
public:
    // The handler returned here is put back by the destructor, so the replacement also ends when
    // an ASSERT_ macro leaves the test early.
    CAssertGuard(void) : m_pPrevious(SetCoreAssertHandler(&Fail)) { }
    ~CAssertGuard(void) { SetCoreAssertHandler(m_pPrevious); }

private:
    // Reports at the place of the internal check, not at a line of the test. The failure is
    // nonfatal, so this handler returns to its caller.
    static void Fail(const char* pMessage, const char* pFile, int nLine)
    {
        ADD_FAILURE_AT(pFile, nLine) << "internal check: " << pMessage;
    }

    CoreAssertHandler m_pPrevious;
};

// The declaration the core builds from a fixed description (padding written
// out as components): an independent picture of the expected bytes.
SVertexDecl Expected(std::initializer_list<SVertexAttribSetup> lAttribs)
{
    std::vector<SVertexAttribSetup> vDesc(lAttribs);
    // Set gets a bare pointer and no count, so an entry with an attribute number past the last
    // valid one has to end the description.
    vDesc.push_back({ 0, VERTEX_ATTRIB_COUNT, 0, 0, { } });
    SVertexDecl sDecl;
    sDecl.Set(vDesc.data( ));
    return sDecl;
}

// Writes both directions of a declaration, attributes to properties and properties to attributes,
// so that a mismatch shows up as a readable line of text. The casts to int matter: an unsigned
// char would be printed as a character.
std::string Dump(const SVertexDecl& sDecl)
{
    std::ostringstream cOut;
    for (int a = 0; a < VERTEX_ATTRIB_COUNT; ++a)
    {
        const SVertexAttribDesc& s = sDecl.m_asAttribs[a];
        // Both signs of an unused attribute are required. One with a format but no components, or
        // the reverse, is half filled and still gets printed.
        if (s.m_uiFormat == X && s.NumComponents( ) == 0)
            continue;
        cOut << "attrib " << a << " format " << int(s.m_uiFormat) << ":";
        for (int c = 0; c < 4; ++c)
            cOut << " " << int(s.m_auiProperties[c]) << "." << int(s.m_auiComponents[c]) << "@" << int(s.m_auiOffsets[c]);
        cOut << "\n";
    }
    for (int p = 0; p < VERTEX_PROPERTY_COUNT; ++p)
    {
        const SVertexPropertyDesc& s = sDecl.m_asProperties[p];
        if (!s.IsPresent( ))
            continue;
        // Here the numbers point the other way: 2.3@15 means that this component of the property
        // lies in attribute 2, component 3, at byte 15 of the vertex.
        cOut << GetVertexPropertyInfo(p).m_pName << " format " << int(s.m_uiFormat) << ":";
        for (int c = 0; c < 4; ++c)
            cOut << " " << int(s.m_auiAttribs[c]) << "." << int(s.m_auiAttribComponents[c]) << "@" << int(s.m_auiOffsets[c]);
        cOut << "\n";
    }
    cOut << "size " << int(sDecl.m_uiVertexSize) << "\n";
    return cOut.str( );
}

void ExpectSameDecl(const SVertexDecl& sExpected, const SVertexDecl& sActual, const char* pWhat)
{
    // The text comparison explains a difference; the memcmp after it also catches bytes that Dump
    // leaves out, such as the contents of skipped attributes. Unused slots must therefore hold the
    // same values in both declarations.
    EXPECT_EQ(Dump(sExpected), Dump(sActual)) << pWhat;
    EXPECT_EQ(0, std::memcmp(&sExpected, &sActual, sizeof(SVertexDecl))) << pWhat;
}

// A per-pixel branch material without detail, seam smoothing or wind, made
// into its render state.
SRenderState BranchState(const SVrt70ExporterConfig& sConfig, STreeData70& sTree, int nLodMethod = 0)
{
    SRawMaterial sMaterial;
    // Index 0 holds the lighting model and index 5 the LOD method, the one value that callers
    // vary. The array has a fixed length, so a longer list would not compile and a shorter one
    // would end in zeros.
    const int32_t c_anRender[RAW_RENDER_STATE_VALUE_COUNT] = { 1, 0, 0, 0, 0, nLodMethod, 0, 0, 0, 0, 0, 0, 0 };
    std::copy(c_anRender, c_anRender + RAW_RENDER_STATE_VALUE_COUNT, sMaterial.m_anRenderStates);
    sMaterial.m_uiFlags = 0x100;
    SRenderState sState;
    RenderStateFromMaterial(sState, sMaterial, SRawTree( ), sConfig, sTree);
    return sState;
}

std::vector<int> Required(const SRenderState& sState, const SVrt70ExporterConfig& sConfig,
                          const std::vector<int>& vWindOptions = { })
{
    // The listed indices are switched on in a fresh SWind. Cases that name no options rely on its
    // options being off after construction.
    SWind sWind;
    for (int nOption : vWindOptions)
        sWind.m_abOptions[nOption] = 1;
    std::vector<int> vProperties = { 99 };     // replaced, not appended to
    RequiredVertexProperties(sState, vProperties, sWind.m_abOptions, sConfig);
    return vProperties;
}

// Takes the list by value, so the caller's own order survives for a later comparison.
std::vector<int> Sorted(std::vector<int> vProperties)
{
    std::sort(vProperties.begin( ), vProperties.end( ));
    return vProperties;
}

// The arguments stand for branches, fronds, leaves, facing leaves and rigid meshes, in that order.
// Everything else keeps the values of NewRenderState, and tests that need lighting, LOD or wind
// set them afterwards.
SRenderState Geometry(bool bB, bool bF, bool bL, bool bFL, bool bM)
{
    SRenderState sState = STreeData70::NewRenderState( );
    sState.m_bBranchesPresent = bB;
    sState.m_bFrondsPresent = bF;
    sState.m_bLeavesPresent = bL;
    sState.m_bFacingLeavesPresent = bFL;
    sState.m_bRigidMeshesPresent = bM;
    return sState;
}

} // namespace

TEST(VertexDecls, PerPixelBranchDeclarations)
{
    CAssertGuard cGuard;
    STreeData70 sTree;
    SVrt70ExporterConfig sConfig;
    SRenderState sState = BranchState(sConfig, sTree);
    const std::vector<int> vProperties = Required(sState, sConfig);
    EXPECT_EQ(std::vector<int>({ P, D, N, T, AO }), vProperties);

    // Normal leaves one byte free in attribute 2. Tangent needs three, so it opens attribute 3,
    // and AmbientOcclusion, though listed last, goes back into the free byte. With the padding
    // this makes 8 + 4 + 4 + 4 = 20 bytes.
    PackVertexDecl(sConfig, sState, vProperties);
    ExpectSameDecl(Expected({
        { 0, 0, HALF, 4, { P, 0, P, 1, P, 2, PAD, 0 } },
        { 0, 1, HALF, 2, { D, 0, D, 1, X, X, X, X } },
        { 0, 2, BYTE, 4, { N, 0, N, 1, N, 2, AO, 0 } },
        { 0, 3, BYTE, 4, { T, 0, T, 1, T, 2, PAD, 0 } } }), sState.m_sVertexDecl, "half floats and bytes");
    EXPECT_EQ(20, sState.GetVertexSize( ));

    // Full floats: Normal fills attribute 0 behind Position and attribute 1
    // behind DiffuseTexCoords.
    SVrt70ExporterConfig sFull;
    sFull.m_bForceFullFloats = true;
    // The same state is packed a second time, so the new declaration has to replace the old one
    // completely. Tangent finds no free component and opens attribute 2, where AmbientOcclusion
    // takes the last place: three attributes of 16 bytes, 48 in all, without padding.
    PackVertexDecl(sFull, sState, vProperties);
    ExpectSameDecl(Expected({
        { 0, 0, FULL, 4, { P, 0, P, 1, P, 2, N, 0 } },
        { 0, 1, FULL, 4, { D, 0, D, 1, N, 1, N, 2 } },
        { 0, 2, FULL, 4, { T, 0, T, 1, T, 2, AO, 0 } } }), sState.m_sVertexDecl, "full floats");
    EXPECT_EQ(48, sState.GetVertexSize( ));

    // Smooth LOD: LodPosition is split behind Position and DiffuseTexCoords.
    SRenderState sSmooth = BranchState(sConfig, sTree, 1);
    const std::vector<int> vSmooth = Required(sSmooth, sConfig);
    EXPECT_EQ(std::vector<int>({ P, D, N, LP, T, AO }), vSmooth);
    // LodPosition costs just 4 bytes more than the 20 above: its first component takes over the
    // padding behind Position, and the other two widen attribute 1 from 4 to 8 bytes.
    PackVertexDecl(sConfig, sSmooth, vSmooth);
    ExpectSameDecl(Expected({
        { 0, 0, HALF, 4, { P, 0, P, 1, P, 2, LP, 0 } },
        { 0, 1, HALF, 4, { D, 0, D, 1, LP, 1, LP, 2 } },
        { 0, 2, BYTE, 4, { N, 0, N, 1, N, 2, AO, 0 } },
        { 0, 3, BYTE, 4, { T, 0, T, 1, T, 2, PAD, 0 } } }), sSmooth.m_sVertexDecl, "smooth LOD");
    EXPECT_EQ(24, sSmooth.GetVertexSize( ));
}

TEST(VertexDecls, BuildGivesEveryStateItsDeclaration)
{
    CAssertGuard cGuard;
    STreeData70 sTree;
    const SVrt70ExporterConfig sConfig;
    sTree.m_v3dRenderStates = { BranchState(sConfig, sTree), BranchState(sConfig, sTree, 1) };
    // BuildVertexDecls must arrive at the same sizes as listing and packing by hand in the test
    // before.
    EXPECT_TRUE(BuildVertexDecls(sTree, sConfig));
    EXPECT_EQ(20, sTree.m_v3dRenderStates[0].GetVertexSize( ));
    EXPECT_EQ(24, sTree.m_v3dRenderStates[1].GetVertexSize( ));

    // The tree's wind options count: branch options with branch wind add WindBranchData.
    sTree.m_v3dRenderStates[0].m_nWindLodMode = 2;
    sTree.m_sWind.m_abOptions[BRANCH_WHIP_2] = 1;
    // The states already carry declarations from the first build, so this also checks that a
    // rebuild replaces them.
    EXPECT_TRUE(BuildVertexDecls(sTree, sConfig));
    EXPECT_TRUE(sTree.m_v3dRenderStates[0].m_sVertexDecl.m_asProperties[WB].IsPresent( ));
    // The wind option belongs to the whole tree, but the second state was not given branch wind,
    // so the option alone must not add the property.
    EXPECT_FALSE(sTree.m_v3dRenderStates[1].m_sVertexDecl.m_asProperties[WB].IsPresent( ));
}

TEST(VertexDecls, MergeMode4KeepsInsertionOrder)
{
    CAssertGuard cGuard;
    // No wind LOD mode is set and no option is passed, so WindBranchData in the list below comes
    // from the shared mode itself.
    SRenderState sState = Geometry(true, false, false, false, false);
    sState.m_nLightingModel = 1;
    sState.m_nDetailLayerMode = 1;
    sState.m_nLodMethod = 1;
    sState.m_bAmbientOcclusion = 1;

    SVrt70ExporterConfig sMode4;
    sMode4.m_nMergeMaterials = 4;
    const std::vector<int> vMode4 = Required(sState, sMode4);
    EXPECT_EQ(std::vector<int>({ P, N, D, H, DT, T, AO, LP, WB }), vMode4);
    // Half floats get the low attribute numbers and bytes follow, although Normal is second in the
    // list. The hint fills the place behind Position and DetailTexcoords the two behind
    // DiffuseTexCoords, which leaves LodPosition a fresh attribute with one pad. The size is 4 * 8
    // + 2 * 4 = 40 bytes.
    PackVertexDecl(sMode4, sState, vMode4);
    ExpectSameDecl(Expected({
        { 0, 0, HALF, 4, { P, 0, P, 1, P, 2, H, 0 } },
        { 0, 1, HALF, 4, { D, 0, D, 1, DT, 0, DT, 1 } },
        { 0, 2, HALF, 4, { LP, 0, LP, 1, LP, 2, PAD, 0 } },
        { 0, 3, HALF, 4, { WB, 0, WB, 1, WB, 2, WB, 3 } },
        { 0, 4, BYTE, 4, { N, 0, N, 1, N, 2, AO, 0 } },
        { 0, 5, BYTE, 4, { T, 0, T, 1, T, 2, PAD, 0 } } }), sState.m_sVertexDecl, "mode 4");

    // The other shared modes sort, and LodPosition comes before the hint.
    SVrt70ExporterConfig sMode6;
    sMode6.m_nMergeMaterials = 6;
    const std::vector<int> vMode6 = Required(sState, sMode6);
    // Mode 6 asks for the same properties as mode 4 and differs in their order alone, which is
    // enough to change the placement.
    EXPECT_EQ(Sorted(vMode4), vMode6);
    PackVertexDecl(sMode6, sState, vMode6);
    const SVertexDecl& sDecl = sState.m_sVertexDecl;
    EXPECT_EQ(LP, sDecl.m_asAttribs[0].m_auiProperties[3]);
    // LodPosition has used up the free components of attributes 0 and 1, so the hint is the first
    // to need attribute 2.
    EXPECT_EQ(2, sDecl.m_asProperties[H].m_auiAttribs[0]);
    // The size does not change with the order: 15 half floats and one pad take 32 bytes, and the
    // byte attributes take 8.
    EXPECT_EQ(40, sDecl.m_uiVertexSize);
}

TEST(VertexDecls, PresetAndUnifiedModeLists)
{
    struct SCase
    {
        const char*         m_pName;
        bool                m_bForest;
        int                 m_nMerge;
        SRenderState        m_sState;
        std::vector<int>    m_vExpected;
    };
    SRenderState sPixelLeaves = Geometry(false, false, true, false, false);
    sPixelLeaves.m_nLightingModel = 1;
    sPixelLeaves.m_bAmbientOcclusion = 1;
    // Apart from the leaves with lighting, these states have no effects or wind switched on, so
    // the long lists come from the preset or the merge mode. The two forest branch cases hold the
    // same properties in different order. In mode 5, fronds with leaves is not the union of both
    // lists: the wind flags that leaves alone would bring are absent.
    const SCase c_asCases[] =
    {
        { "forest branches", true, 0, Geometry(true, false, false, false, false),
          { P, D, N, H, LC, WB, WE, WF, LA, SD, ST, DT, T, AO } },
        { "forest branches, mode 4", true, 4, Geometry(true, false, false, false, false),
          { P, N, D, H, DT, AO, T, SD, ST, WB, LC, WE, WF, LA } },
        // The preset decides alone: lighting and occlusion add nothing.
        { "forest leaves", true, 0, sPixelLeaves, { P, D, N } },
        { "mode 5 branches", false, 5, Geometry(true, false, false, false, false),
          { P, D, N, LP, H, WB, SD, ST, DT, T, AO } },
        { "mode 5 fronds", false, 5, Geometry(false, true, false, false, false), { P, D, N, LP, H, WB, WE, T, AO } },
        { "mode 5 leaves", false, 5, Geometry(false, false, true, false, false),
          { P, D, N, LP, WB, WE, WF, LA, T, AO } },
        { "mode 5 fronds and leaves", false, 5, Geometry(false, true, true, false, false),
          { P, D, N, LP, H, WB, WE, LA, T, AO } },
        { "mode 5 facing leaves", false, 5, Geometry(false, false, false, true, false),
          { P, D, N, LC, LS, WB, WE, WF, T, AO } },
        { "mode 5 rigid meshes", false, 5, Geometry(false, false, false, false, true), { P, D, N, WB, T, AO } },
    };
    for (const SCase& sCase : c_asCases)
    {
        // A fresh config for each case keeps the preset and mode of one case out of the next.
        SVrt70ExporterConfig sConfig;
        sConfig.m_bForestPreset = sCase.m_bForest;
        sConfig.m_nMergeMaterials = sCase.m_nMerge;
        EXPECT_EQ(sCase.m_vExpected, Required(sCase.m_sState, sConfig)) << sCase.m_pName;
    }
}

TEST(VertexDecls, StateDecidesTheProperties)
{
    struct SCase
    {
        const char*         m_pName;
        SRenderState        m_sState;
        int                 m_nMerge;
        bool                m_bLightmapAndBones;
        std::vector<int>    m_vWind;
        std::vector<int>    m_vExpected;
    };
    // Changes its own copy, so the base states below can be shared by many cases. The numbers in a
    // call are lighting, detail, seam smoothing, LOD method and wind LOD, followed by the grass
    // flag.
    auto With = [](SRenderState sState, int nLighting, int nDetail, int nSeam, int nLod, int nWindLod, bool bGrass)
    {
        sState.m_nLightingModel = nLighting;
        sState.m_nDetailLayerMode = nDetail;
        sState.m_nBranchSeamSmoothingMode = nSeam;
        sState.m_nLodMethod = nLod;
        sState.m_nWindLodMode = nWindLod;
        sState.m_bUsedAsGrass = bGrass;
        return sState;
    };
    const SRenderState B = Geometry(true, false, false, false, false);
    const SRenderState F = Geometry(false, true, false, false, false);
    const SRenderState L = Geometry(false, false, true, false, false);
    const SRenderState FL = Geometry(false, false, false, true, false);
    const SRenderState M = Geometry(false, false, false, false, true);
    // The one base state with two kinds of geometry. Unmerged branches alone need no hint, but
    // together with meshes the list gains one.
    const SRenderState BM = Geometry(true, false, false, false, true);
    const std::vector<int> vBranchOption = { BRANCH_SIMPLE_1 };
    // These options matter under full wind only: with wind LOD 8 they add WindExtraData and,
    // although the lighting model is 0, Tangent. With wind LOD 5 the same options add nothing.
    const std::vector<int> vFrondLighting = { FROND_RIPPLE_ADJUST_LIGHTING, FROND_RIPPLE_TWO_SIDED };
    // Neighbouring cases mostly differ in one input, which shows what causes a property. Branch
    // wind needs both a fitting wind LOD mode and a branch option, while full wind on leaves adds
    // its three properties with no option set. Leaves get the hint even as the only kind of
    // geometry. In the shared mode 6, fronds get wind properties although wind is off.
    const SCase c_asCases[] =
    {
        { "bare per-vertex branch", With(B, 0, 0, 0, 0, 0, false), 0, false, { }, { P, D, N } },
        { "lightmap and bones", With(B, 0, 0, 0, 0, 0, false), 0, true, { }, { P, D, N, BI, LM } },
        { "two kinds", With(BM, 0, 0, 0, 0, 0, false), 0, false, { }, { P, D, N, H } },
        { "deferred lighting", With(B, 3, 0, 0, 0, 0, false), 0, false, { }, { P, D, N, T } },
        { "seam without detail", With(B, 0, 0, 1, 0, 0, false), 0, false, { }, { P, D, N, SD } },
        { "seam with detail", With(B, 0, 1, 2, 0, 0, false), 0, false, { }, { P, D, N, SD, ST, DT } },
        { "smooth LOD of grass", With(B, 0, 0, 0, 1, 0, true), 0, false, { }, { P, D, N } },
        { "smooth LOD of meshes", With(M, 0, 0, 0, 1, 0, false), 0, false, { }, { P, D, N } },
        // Wind LOD 1 is global wind: no branch data whatever the options.
        { "global wind", With(B, 0, 0, 0, 0, 1, false), 0, false, vBranchOption, { P, D, N } },
        { "branch wind", With(B, 0, 0, 0, 0, 2, false), 0, false, vBranchOption, { P, D, N, WB } },
        { "branch wind, no option", With(B, 0, 0, 0, 0, 2, false), 0, false, { }, { P, D, N } },
        { "leaves, branch wind", With(L, 0, 0, 0, 0, 7, false), 0, false, vBranchOption, { P, D, N, H, WB } },
        { "leaves, full wind", With(L, 0, 0, 0, 0, 9, false), 0, false, { }, { P, D, N, H, WE, WF, LA } },
        { "facing leaves, smooth LOD", With(FL, 0, 0, 0, 1, 0, false), 0, false, { }, { P, D, N, H, LC, LS } },
        { "fronds, full wind", With(F, 0, 0, 0, 0, 6, false), 0, false, { }, { P, D, N } },
        { "fronds, rippling full wind", With(F, 0, 0, 0, 0, 8, false), 0, false, vFrondLighting, { P, D, N, WE, T } },
        { "fronds, rippling branch wind", With(F, 0, 0, 0, 0, 5, false), 0, false, vFrondLighting, { P, D, N } },
        { "shared fronds", With(F, 0, 0, 0, 0, 0, false), 6, false, { }, { P, D, N, H, WB, WE } },
        { "shared grass meshes", With(M, 0, 0, 0, 0, 0, true), 6, false, { }, { P, D, N, H, LC, WB } },
    };
    for (const SCase& sCase : c_asCases)
    {
        SVrt70ExporterConfig sConfig;
        sConfig.m_nMergeMaterials = sCase.m_nMerge;
        // One flag drives both settings. They add separate properties that do not stand together
        // in the sorted list: BoneId follows Normal, and the lightmap coordinates come last.
        sConfig.m_bLightmap = sCase.m_bLightmapAndBones;
        sConfig.m_bBones = sCase.m_bLightmapAndBones;
        EXPECT_EQ(sCase.m_vExpected, Required(sCase.m_sState, sConfig, sCase.m_vWind))
            << sCase.m_pName;
    }
}

// Every state the conversion can make: the list holds each property once,
// never the self-shadow offset, and packs into a consistent declaration in
// which every component has its own bytes.
TEST(VertexDecls, EveryCombinationPacksConsistently)
{
    CAssertGuard cGuard;
    SWind sWind;
    // With every wind option on, the wind LOD mode and the geometry decide which wind properties
    // appear, and the lists come out as long as possible.
    for (unsigned char& bOption : sWind.m_abOptions)
        bOption = 1;
    // Shared by all rounds on purpose: entries left over from the round before would show up as
    // duplicates or as unexpected properties.
    std::vector<int> vProperties;
    int nFailures = 0;
    // The loops nest without braces and share one body, which runs 4 * 4 * 4 * 32 * 32 = 65536
    // times. The switches, effects and kinds are bit masks, so nSwitches 3 means the forest preset
    // together with full floats.
    for (int nMerge : { 0, 4, 5, 6 })
    for (int nSwitches = 0; nSwitches < 4; ++nSwitches)
    for (int nWindLod : { 0, 1, 2, 3 })
    for (int nEffects = 0; nEffects < 32; ++nEffects)
    for (int nKinds = 0; nKinds < 32; ++nKinds)
    {
        SVrt70ExporterConfig sConfig;
        sConfig.m_nMergeMaterials = nMerge;
        sConfig.m_bForestPreset = (nSwitches & 1) != 0;
        sConfig.m_bForceFullFloats = (nSwitches & 2) != 0;
        sConfig.m_bLightmap = sConfig.m_bBones = true;
        // One bit for each kind of geometry. The mask 0 is included, so a state without geometry
        // has to pack consistently too.
        SRenderState sState = Geometry(nKinds & 1, nKinds & 2, nKinds & 4, nKinds & 8, nKinds & 16);
        sState.m_nWindLodMode = nWindLod;
        sState.m_nLightingModel = nEffects & 1;
        sState.m_nDetailLayerMode = (nEffects >> 1) & 1;
        sState.m_nBranchSeamSmoothingMode = (nEffects >> 2) & 1;
        sState.m_nLodMethod = (nEffects >> 3) & 1;
        sState.m_bUsedAsGrass = (nEffects >> 4) & 1;

        RequiredVertexProperties(sState, vProperties, sWind.m_abOptions, sConfig);
        std::vector<int> vSorted = Sorted(vProperties);
        // Equal values stand side by side once the list is sorted, so one pass over neighbours
        // finds a duplicate.
        bool bOk = std::adjacent_find(vSorted.begin( ), vSorted.end( )) == vSorted.end( );
        bOk = bOk && std::find(vSorted.begin( ), vSorted.end( ), VERTEX_PROPERTY_LEAF_CARD_SELF_SHADOW_OFFSET) == vSorted.end( );
        // Mode 4 keeps its own order; in the other modes the list must already be sorted as
        // delivered.
        bOk = bOk && (nMerge == 4 || vSorted == vProperties);

        PackVertexDecl(sConfig, sState, vProperties);
        const SVertexDecl& sDecl = sState.m_sVertexDecl;
        // One counter for each byte of the vertex. At the end each must be exactly 1: 0 would be a
        // gap and 2 an overlap.
        std::vector<int> vBytes(sDecl.m_uiVertexSize, 0);
        int nTotalBytes = 0;
        for (int a = 0; a < VERTEX_ATTRIB_COUNT; ++a)
        {
            const SVertexAttribDesc& sAttrib = sDecl.m_asAttribs[a];
            // For an unused attribute this size has no effect, because the loop over its
            // components does not run.
            const int nSize = GetVertexFormatSize(sAttrib.m_uiFormat);
            int nAttribBytes = 0;
            for (int c = 0; c < sAttrib.NumComponents( ); ++c)
            {
                nAttribBytes += nSize;
                // A byte beyond the vertex is not counted, to stay inside the vector. The error
                // still shows: if the total below matches the vertex size, a byte lost here leaves
                // another one uncovered.
                for (int k = 0; k < nSize; ++k)
                    if (sAttrib.m_auiOffsets[c] + k < int(vBytes.size( )))
                        ++vBytes[size_t(sAttrib.m_auiOffsets[c] + k)];
                // Padding counts towards the bytes but has no property to check, so it is left out
                // before the lookup.
                const int p = sAttrib.m_auiProperties[c];
                if (p == VERTEX_PROPERTY_PAD)
                    continue;
                const SVertexPropertyDesc& sProperty = sDecl.m_asProperties[p];
                const int i = sAttrib.m_auiComponents[c];
                // Both tables must describe the same place. If component c of attribute a holds
                // component i of a property, that property has to name a, c, the same offset and
                // the same format for i.
                bOk = bOk && sProperty.m_uiFormat == sAttrib.m_uiFormat && sProperty.m_auiAttribs[i] == a &&
                      sProperty.m_auiAttribComponents[i] == c && sProperty.m_auiOffsets[i] == sAttrib.m_auiOffsets[c];
            }
            // An attribute has to fill whole groups of 4 bytes. The three bytes of a normal do so
            // only with a fourth component or a pad behind them.
            bOk = bOk && nAttribBytes % 4 == 0;
            nTotalBytes += nAttribBytes;
        }
        bOk = bOk && nTotalBytes == sDecl.m_uiVertexSize;
        bOk = bOk && std::all_of(vBytes.begin( ), vBytes.end( ), [](int n) { return n == 1; });
        bOk = bOk && ComputeVertexSize(sDecl) == sDecl.m_uiVertexSize;
        for (int p = 0; p < VERTEX_PROPERTY_COUNT; ++p)
        {
            // A listed property must be there with its full number of components and an unlisted
            // one not at all, which also catches a property that was dropped or placed in part.
            const bool bListed = std::find(vProperties.begin( ), vProperties.end( ), p) != vProperties.end( );
            const int nComponents = sDecl.m_asProperties[p].NumComponents( );
            bOk = bOk && nComponents == (bListed ? GetVertexPropertyInfo(p).m_nComponents : 0);
        }
        // Failures are all counted, but only the first five are described, which keeps the output
        // readable when a mistake breaks thousands of combinations.
        if (!bOk && ++nFailures <= 5)
            ADD_FAILURE( ) << "mode " << nMerge << " switches " << nSwitches << " wind " << nWindLod << " effects "
                           << nEffects << " kinds " << nKinds << "\n" << Dump(sDecl);
    }
    EXPECT_EQ(0, nFailures);
}

TEST(VertexDecls, PlacementLimits)
{
    CAssertGuard cGuard;
    // Sixteen attributes of four full floats leave no room.
    SVertexDecl sDecl;
    // WindBranchData has four components and fills a whole attribute, so placing it repeatedly
    // uses up the attributes without leaving gaps.
    for (int a = 0; a < VERTEX_ATTRIB_COUNT; ++a)
        ASSERT_TRUE(PlaceVertexProperty(sDecl, WB, VERTEX_FORMAT_FULL_FLOAT)) << a;
    EXPECT_FALSE(PlaceVertexProperty(sDecl, AO, VERTEX_FORMAT_FULL_FLOAT));
    // A refused placement must leave no trace in the property table, or the property would seem to
    // have a place.
    EXPECT_FALSE(sDecl.m_asProperties[AO].IsPresent( ));

    // Free components of another format are not used: a fresh attribute is.
    SVertexDecl sMixed;
    // Normal leaves the fourth byte of attribute 0 free. The one-component hint would fit there by
    // number but not by format, so it must start attribute 1.
    ASSERT_TRUE(PlaceVertexProperty(sMixed, N, VERTEX_FORMAT_BYTE));
    ASSERT_TRUE(PlaceVertexProperty(sMixed, H, VERTEX_FORMAT_HALF_FLOAT));
    EXPECT_EQ(1, sMixed.m_asProperties[H].m_auiAttribs[0]);
    EXPECT_EQ(0, sMixed.m_asProperties[H].m_auiAttribComponents[0]);
    // The free slot stays unused instead of becoming PAD, so padding is not a part of placing a
    // single property.
    EXPECT_EQ(X, sMixed.m_asAttribs[0].m_auiProperties[3]);

    // The size covers the last component and rounds up to 4.
    SVertexDecl sThree = Expected({ { 0, 0, BYTE, 3, { N, 0, N, 1, N, 2, X, X } } });
    // The description names three byte components and no padding, so its own size is 3, while
    // ComputeVertexSize rounds 3 up to 4.
    EXPECT_EQ(3, sThree.m_uiVertexSize);
    EXPECT_EQ(4, ComputeVertexSize(sThree));
    EXPECT_EQ(0, ComputeVertexSize(SVertexDecl( )));
}
