/*
 * Builds the trees that exporter tests work on and predicts what their vertices hold once stored.
 * SmallTree is a single triangle, while FullTree gives almost everything a recognizable value, so
 * that a swapped or lost field shows. FullTree combines the helpers above it: a draw-call builder
 * fills the streams that one vertex declaration names, and its render state index must lead to the
 * state with that declaration. StoredValue gives the value to expect after the loss of precision
 * in a vertex format, and ReadFile fetches a file's bytes for comparison.
 */
#include "ExporterTestTrees.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "Core/HalfFloat.h"
#include "Core/VertexDecl.h"

using namespace Verdaxion;

namespace ExporterTest
{

namespace
{

// c_uiPad fills a component that has no property behind it. c_uiEnd in the second field marks the
// closing entry of a declaration, so every array below has to end with such an entry.
const unsigned char c_uiPad = VERTEX_PROPERTY_PAD;
const unsigned char c_uiEnd = VERTEX_ATTRIB_COUNT;

// memset clears the padding between the fields as well, which makes states equal byte for byte. It
// also wipes what the constructor of the vertex declaration set up, so a freshly constructed one
// is put back afterwards.
SRenderState ZeroState(void)
{
    SRenderState sState;
    const SVertexDecl sEmpty;
    std::memset(static_cast<void*>(&sState), 0, sizeof(sState));
    sState.m_sVertexDecl = sEmpty;
    return sState;
}

// Every field of a render state distinct from the defaults and from the other
// states (nSeed), texts kept by the tree.
SRenderState FilledState(STreeData70& sTree, int nSeed, const SVertexAttribSetup* pDecl)
{
    // Fields that are not set below keep the values of NewRenderState. FullTree uses the seeds 0,
    // 1, 2 and 7, and the examples below refer to these.
    SRenderState sState = STreeData70::NewRenderState( );
    const float fSeed = static_cast<float>(nSeed);
    const std::string strSeed = std::to_string(nSeed);
    // The joined strings are temporaries that are gone at the end of the statement, so the state
    // may only refer to text that the tree keeps. The state must therefore not be used after its
    // tree.
    sState.SetTexture(0, sTree.KeepText(("diffuse" + strSeed + ".png").c_str( )));
    sState.SetTexture(1, sTree.KeepText(("normal" + strSeed + ".png").c_str( )));
    sState.SetTexture(3, sTree.KeepText("shared_detail_normal.png"));
    // Slot 5 gets an empty text while slots 2 and 4 are not set here, so both kinds of unused
    // texture occur. Slot 3 has the same text in all states.
    sState.SetTexture(5, sTree.KeepText(""));
    sState.SetName(sTree.KeepText(("Material" + strSeed).c_str( )));
    // Seeds 0 and 2 get user data and seeds 1 and 7 do not, so states with and without it both
    // occur.
    if (nSeed % 2 == 0)
        sState.SetUserData(sTree.KeepText(("user" + strSeed).c_str( )));
    // Stays within 1 to 3: the seeds 0, 1, 2 and 7 give 1, 2, 3 and 2.
    sState.m_nLightingModel = 1 + nSeed % 3;
    sState.m_afAmbientColor[0] = 0.1f + fSeed;
    sState.m_afAmbientColor[1] = 0.2f + fSeed;
    sState.m_afAmbientColor[2] = 0.3f + fSeed;
    sState.m_nAmbientContrastMode = 2;
    sState.m_fAmbientContrastFactor = 0.75f + fSeed;
    sState.m_bAmbientOcclusion = 1;
    sState.m_afDiffuseColor[0] = 0.4f;
    sState.m_afDiffuseColor[1] = 0.5f + fSeed;
    sState.m_afDiffuseColor[2] = 0.6f;
    sState.m_fDiffuseScalar = 1.25f + fSeed;
    sState.m_bDiffuseAlphaMaskIsOpaque = 1;
    sState.m_bBranchWindLevel1 = static_cast<unsigned char>(nSeed % 2);
    sState.m_nDetailLayerMode = 1;
    sState.m_nSpecularMode = 2;
    sState.m_fShininess = 12.0f + fSeed;
    sState.m_afSpecularColor[0] = 0.7f;
    sState.m_afSpecularColor[1] = 0.8f;
    sState.m_afSpecularColor[2] = 0.9f + fSeed;
    sState.m_nTransmissionMode = 1;
    sState.m_afTransmissionColor[0] = 0.15f;
    sState.m_afTransmissionColor[1] = 0.25f;
    sState.m_afTransmissionColor[2] = 0.35f + fSeed;
    sState.m_fTransmissionShadowBrightness = 0.45f;
    sState.m_fTransmissionViewDependency = 0.55f + fSeed;
    sState.m_nBranchSeamSmoothingMode = 2;
    sState.m_fBranchSeamSmoothingWeight = 0.65f;
    sState.m_nLodMethod = 1;
    sState.m_bFadeToBillboard = 0;
    sState.m_bBillboardRenderState = 1;
    sState.m_bHorizontalBillboard = 1;
    sState.m_nShaderSharingMode = 3 + nSeed;
    sState.m_bUsedAsGrass = 1;
    sState.m_nFaceCulling = 2;
    sState.m_bBlending = 1;
    sState.m_nAmbientImageLightingMode = 0x01020304 + nSeed;    // every byte differs from its mirror
    sState.m_nHueVariationMode = 0x05060708 + nSeed;
    sState.m_nFogCurve = 4;
    sState.m_nFogColorType = 1;
    sState.m_bCastsShadows = 1;
    sState.m_bReceivesShadows = 1;
    sState.m_bShadowSmoothing = 1;
    // The opposite of m_bBranchWindLevel1, so exactly one of the two flags is set and an exchange
    // of them would show.
    sState.m_bBranchWindLevel2 = static_cast<unsigned char>((nSeed + 1) % 2);
    sState.m_fAlphaScalar = 0.85f + fSeed;
    sState.m_nWindLodMode = 9 - nSeed % 3;
    sState.m_nRenderPass = RENDER_PASS_MAIN;
    sState.m_bBranchesPresent = 1;
    sState.m_bFrondsPresent = 1;
    sState.m_bLeavesPresent = 1;
    sState.m_bFacingLeavesPresent = 1;
    sState.m_bRigidMeshesPresent = 1;
    sState.m_sVertexDecl.Set(pDecl);
    return sState;
}

// Makes the state of another render pass from a finished one. The copy differs in its pass and in
// texture slot 1, which is cleared, and keeps the vertex declaration, so the same vertices fit
// both.
SRenderState Variant(const SRenderState& sState, int nPass)
{
    SRenderState sVariant = sState;
    sVariant.m_nRenderPass = nPass;
    sVariant.SetTexture(1, nullptr);
    return sVariant;
}

// All 32-bit float: 72 bytes.
const SVertexAttribSetup c_asFloatDecl[] =
{
    { 0, 0, VERTEX_FORMAT_FULL_FLOAT, 3, { VERTEX_PROPERTY_POSITION, 0, VERTEX_PROPERTY_POSITION, 1, VERTEX_PROPERTY_POSITION, 2 } },
    { 0, 1, VERTEX_FORMAT_FULL_FLOAT, 3, { VERTEX_PROPERTY_NORMAL, 0, VERTEX_PROPERTY_NORMAL, 1, VERTEX_PROPERTY_NORMAL, 2 } },
    { 0, 2, VERTEX_FORMAT_FULL_FLOAT, 2, { VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 0, VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 1 } },
    { 0, 3, VERTEX_FORMAT_FULL_FLOAT, 4, { VERTEX_PROPERTY_WIND_BRANCH_DATA, 0, VERTEX_PROPERTY_WIND_BRANCH_DATA, 1,
                                           VERTEX_PROPERTY_WIND_BRANCH_DATA, 2, VERTEX_PROPERTY_WIND_BRANCH_DATA, 3 } },
    { 0, 4, VERTEX_FORMAT_FULL_FLOAT, 4, { VERTEX_PROPERTY_BONE_ID, 0, VERTEX_PROPERTY_TANGENT, 0, VERTEX_PROPERTY_TANGENT, 1,
                                           VERTEX_PROPERTY_TANGENT, 2 } },
    { 0, 5, VERTEX_FORMAT_FULL_FLOAT, 2, { VERTEX_PROPERTY_LIGHTMAP_TEXCOORDS, 0, VERTEX_PROPERTY_LIGHTMAP_TEXCOORDS, 1 } },
    { 0, c_uiEnd, 0, 0, { } }
};

// Mostly half floats, with padding: 22 bytes.
const SVertexAttribSetup c_asHalfDecl[] =
{
    { 0, 0, VERTEX_FORMAT_HALF_FLOAT, 4, { VERTEX_PROPERTY_POSITION, 0, VERTEX_PROPERTY_POSITION, 1, VERTEX_PROPERTY_POSITION, 2, c_uiPad, 0 } },
    { 0, 1, VERTEX_FORMAT_HALF_FLOAT, 3, { VERTEX_PROPERTY_LOD_POSITION, 0, VERTEX_PROPERTY_LOD_POSITION, 1, VERTEX_PROPERTY_LOD_POSITION, 2 } },
    { 0, 2, VERTEX_FORMAT_HALF_FLOAT, 2, { VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 0, VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 1 } },
    { 0, 3, VERTEX_FORMAT_FULL_FLOAT, 1, { VERTEX_PROPERTY_LEAF_CARD_LOD_SCALAR, 0 } },
    { 0, c_uiEnd, 0, 0, { } }
};

// Bytes beside floats and halves, with padding: 23 bytes.
const SVertexAttribSetup c_asByteDecl[] =
{
    { 0, 0, VERTEX_FORMAT_FULL_FLOAT, 3, { VERTEX_PROPERTY_POSITION, 0, VERTEX_PROPERTY_POSITION, 1, VERTEX_PROPERTY_POSITION, 2 } },
    { 0, 1, VERTEX_FORMAT_BYTE, 4, { VERTEX_PROPERTY_NORMAL, 0, VERTEX_PROPERTY_NORMAL, 1, VERTEX_PROPERTY_NORMAL, 2, c_uiPad, 0 } },
    { 0, 2, VERTEX_FORMAT_BYTE, 2, { VERTEX_PROPERTY_AMBIENT_OCCLUSION, 0, VERTEX_PROPERTY_WIND_FLAGS, 0 } },
    { 0, 3, VERTEX_FORMAT_HALF_FLOAT, 2, { VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 0, VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 1 } },
    { 0, 4, VERTEX_FORMAT_BYTE, 1, { VERTEX_PROPERTY_GEOMETRY_TYPE_HINT, 0 } },
    { 0, c_uiEnd, 0, 0, { } }
};

// The position takes four floats including the padding and the texture coordinates take two
// halves: 16 + 4 = 20 bytes.
const SVertexAttribSetup c_asBillboardDecl[] =
{
    { 0, 0, VERTEX_FORMAT_FULL_FLOAT, 4, { VERTEX_PROPERTY_POSITION, 0, VERTEX_PROPERTY_POSITION, 1, VERTEX_PROPERTY_POSITION, 2, c_uiPad, 0 } },
    { 0, 1, VERTEX_FORMAT_HALF_FLOAT, 2, { VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 0, VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 1 } },
    { 0, c_uiEnd, 0, 0, { } }
};

// nCount values per vertex: distinct, with signs, some tiny and some in -1..1.
std::vector<float> Stream(int nVertices, int nCount, float fScale)
{
    std::vector<float> vValues(static_cast<size_t>(nVertices) * static_cast<size_t>(nCount));
    for (size_t i = 0; i < vValues.size( ); ++i)
    {
        // The step runs from 0 to 36 and then starts again, so the values lie between -1.125 and
        // 1.125 times fScale. With fScale 10, step 19 gives 10 * 1 / 16 = 0.625.
        const int nStep = static_cast<int>(i % 37);
        vValues[i] = fScale * (static_cast<float>(nStep) - 18.0f) / 16.0f;
    }
    // The size check keeps the two writes inside the vector. Both numbers lie within the limits
    // that StoredValue treats as zero, one on each side.
    if (vValues.size( ) > 2)
    {
        vValues[0] = 0.000009f;     // a half float stores exactly 0
        vValues[1] = -0.000009f;
    }
    return vValues;
}

std::vector<float> UnitStream(int nVertices, int nCount)
{
    std::vector<float> vValues(static_cast<size_t>(nVertices) * static_cast<size_t>(nCount));
    // The last two values lie outside -1..1, so storing them as bytes has to clamp them. Seven
    // values do not divide evenly into three components, so over seven vertices each component
    // meets every value.
    const float c_afValues[] = { -1.0f, 0.0f, 1.0f, 0.5f, -0.25f, 2.0f, -3.0f };
    for (size_t i = 0; i < vValues.size( ); ++i)
        vValues[i] = c_afValues[i % 7];
    return vValues;
}

std::vector<uint32_t> Indices(int nVertices, int nCount)
{
    std::vector<uint32_t> vIndices(static_cast<size_t>(nCount));
    // Steps through the vertices by sevens and wraps around, so every index is in range: 10
    // vertices give 0, 7, 4, 1, 8 and so on. nVertices must not be 0 when there are indices to
    // fill, because of the remainder.
    for (size_t i = 0; i < vIndices.size( ); ++i)
        vIndices[i] = static_cast<uint32_t>((i * 7) % static_cast<size_t>(nVertices));
    return vIndices;
}

// Fills the streams that c_asFloatDecl names. The render state index 0 relies on FullTree placing
// the state with that declaration first.
SDrawCall FloatDrawCall(int nVertices)
{
    SDrawCall sDrawCall;
    sDrawCall.m_nRenderStateIndex = 0;
    sDrawCall.m_vPositions = Stream(nVertices, 3, 10.0f);
    sDrawCall.m_vNormals = UnitStream(nVertices, 3);
    sDrawCall.m_vDiffuseTexCoords = Stream(nVertices, 2, 1.0f);
    sDrawCall.m_vWindBranchData = Stream(nVertices, 4, 3.0f);
    sDrawCall.m_vTangents = Stream(nVertices, 3, 0.5f);
    sDrawCall.m_vLightmapTexCoords = Stream(nVertices, 2, 0.25f);
    sDrawCall.m_vBoneIDs.resize(static_cast<size_t>(nVertices));
    // Bone IDs repeat as 0, 1, 2, 0 and so on. They are integers here, while the declaration
    // stores them as a float in front of the tangent.
    for (int v = 0; v < nVertices; ++v)
        sDrawCall.m_vBoneIDs[static_cast<size_t>(v)] = v % 3;
    sDrawCall.m_abGeometryKinds[GEOMETRY_KIND_BRANCHES] = true;
    return sDrawCall;
}

// The partner of c_asHalfDecl through render state 1. The LOD positions use a negative scale, so
// apart from zeros and the tiny first values they differ in sign from the positions and cannot be
// mistaken for them.
SDrawCall HalfDrawCall(int nVertices)
{
    SDrawCall sDrawCall;
    sDrawCall.m_nRenderStateIndex = 1;
    sDrawCall.m_vPositions = Stream(nVertices, 3, 100.0f);
    sDrawCall.m_vLodPositions = Stream(nVertices, 3, -50.0f);
    sDrawCall.m_vDiffuseTexCoords = Stream(nVertices, 2, 1.0f);
    sDrawCall.m_vLeafCardLodScalars = Stream(nVertices, 1, 2.0f);
    // Present but not declared: not written.
    sDrawCall.m_vAmbientOcclusions = Stream(nVertices, 1, 1.0f);
    sDrawCall.m_abGeometryKinds[GEOMETRY_KIND_LEAVES] = true;
    return sDrawCall;
}

// The partner of c_asByteDecl through render state 2. The properties stored as bytes come from
// UnitStream, which has values to clamp, and the others come from Stream.
SDrawCall ByteDrawCall(int nVertices)
{
    SDrawCall sDrawCall;
    sDrawCall.m_nRenderStateIndex = 2;
    sDrawCall.m_vPositions = Stream(nVertices, 3, 4.0f);
    sDrawCall.m_vNormals = UnitStream(nVertices, 3);
    sDrawCall.m_vAmbientOcclusions = UnitStream(nVertices, 1);
    sDrawCall.m_vWindFlags = UnitStream(nVertices, 1);
    sDrawCall.m_vDiffuseTexCoords = Stream(nVertices, 2, 1.0f);
    sDrawCall.m_vGeometryTypeHints = UnitStream(nVertices, 1);
    sDrawCall.m_abGeometryKinds[GEOMETRY_KIND_RIGID_MESHES] = true;
    return sDrawCall;
}

// Derives every number from fBase, so one argument tells the bones apart. A base of 2 gives the
// start 2, 3, 4, the end 2, 1.5, 1, a radius of 0.25 and masses of 5.5 and 9.25. FullTree passes
// -1 as the parent of a root bone.
SBone Bone(int nId, int nParent, float fBase, bool bBreakable)
{
    SBone sBone;
    sBone.m_nId = nId;
    sBone.m_nParentId = nParent;
    for (int i = 0; i < 3; ++i)
    {
        sBone.m_afStart[i] = fBase + static_cast<float>(i);
        sBone.m_afEnd[i] = fBase - static_cast<float>(i) * 0.5f;
    }
    sBone.m_fRadius = fBase * 0.125f;
    sBone.m_fMass = 3.5f + fBase;
    sBone.m_fMassWithChildren = 7.25f + fBase;
    sBone.m_bBreakable = bBreakable;
    return sBone;
}

} // namespace

// The least a tree needs here: one LOD with one draw call, and positions as the only vertex
// property. Fields that are not mentioned keep their values, so it expects a newly constructed
// tree.
void SmallTree(STreeData70& sTree)
{
    sTree.m_sExtents.m_afMin[0] = -1.0f;
    sTree.m_sExtents.m_afMin[1] = -2.0f;
    sTree.m_sExtents.m_afMin[2] = 0.0f;
    sTree.m_sExtents.m_afMax[0] = 1.0f;
    sTree.m_sExtents.m_afMax[1] = 2.0f;
    sTree.m_sExtents.m_afMax[2] = 10.0f;
    sTree.m_sLodProfile.m_fNear = 100.0f;
    sTree.m_sLodProfile.m_fFar = 200.0f;
    sTree.m_sLodProfile.m_fBillboardStart = 300.0f;
    sTree.m_sLodProfile.m_fBillboardEnd = 400.0f;
    std::memset(static_cast<void*>(&sTree.m_sWind.m_sParams), 0, sizeof(sTree.m_sWind.m_sParams));
    sTree.m_sBillboards.m_fWidth = 2.0f;
    sTree.m_sBillboards.m_fTop = 3.0f;
    sTree.m_sBillboards.m_fBottom = 0.5f;
    // The loop variable is a reference to a whole row of three floats, so the zeros go into the
    // tree itself and not into a copy.
    for (float (&afCorner)[3] : sTree.m_sBillboards.m_aafHorizontalCorners)
        afCorner[0] = afCorner[1] = afCorner[2] = 0.0f;
    sTree.m_strShaderPath = "sh";

    // Being static, the array outlives the call, so the render state stays valid even if its
    // declaration still points here.
    static const SVertexAttribSetup c_asPositions[] =
    {
        { 0, 0, VERTEX_FORMAT_FULL_FLOAT, 3, { VERTEX_PROPERTY_POSITION, 0, VERTEX_PROPERTY_POSITION, 1, VERTEX_PROPERTY_POSITION, 2 } },
        { 0, c_uiEnd, 0, 0, { } }
    };
    SRenderState sState = ZeroState( );
    sState.m_fAlphaScalar = 1.4f;
    sState.m_sVertexDecl.Set(c_asPositions);
    sTree.m_v3dRenderStates = { sState };
    sTree.m_sBillboardRenderState = ZeroState( );

    SDrawCall sDrawCall;
    sDrawCall.m_nRenderStateIndex = 0;
    // Three vertices, (0,0,0), (1,0,0) and (0,0,2), at 12 bytes each, with only the positions
    // stored.
    sDrawCall.m_vPositions = { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f };
    sDrawCall.m_vIndices = { 0, 1, 2 };
    sTree.m_vLods.resize(1);
    sTree.m_vLods[0].m_vDrawCalls = { sDrawCall };
}

// Sets up two LODs with two draw calls each and all three vertex declarations. nBigVertices is the
// size of the last draw call and must be at least 1. From 65537 on, its highest index no longer
// fits into 16 bits.
void FullTree(STreeData70& sTree, int nBigVertices)
{
    sTree.m_nCoordinateSystem = 0;
    sTree.m_bTextureVKept = true;
    sTree.m_sExtents.m_afMin[0] = -3.0f;
    sTree.m_sExtents.m_afMin[1] = -4.0f;
    sTree.m_sExtents.m_afMin[2] = 0.5f;
    sTree.m_sExtents.m_afMax[0] = 3.5f;
    sTree.m_sExtents.m_afMax[1] = 4.5f;
    sTree.m_sExtents.m_afMax[2] = 20.0f;
    sTree.m_sLodProfile.m_fNear = 10.0f;
    sTree.m_sLodProfile.m_fFar = 20.5f;
    sTree.m_sLodProfile.m_fBillboardStart = 30.25f;
    sTree.m_sLodProfile.m_fBillboardEnd = 40.125f;
    sTree.m_sLodProfile.m_bLodIsEnabled = false;

    // Wind: every 32-bit value distinct, the two halves 0x1234 and 0x5678.
    unsigned char* pWind = reinterpret_cast<unsigned char*>(&sTree.m_sWind.m_sParams);
    // Covers 333 words of 4 bytes, 1332 bytes in all, and the parameters must be at least that
    // large. The values rise in steps of 1.25 from 0.5 to 415.5, all exact as floats. memcpy
    // writes them without treating the memory as another type.
    for (int nWord = 0; nWord < 333; ++nWord)
    {
        const float fValue = 0.5f + static_cast<float>(nWord) * 1.25f;
        std::memcpy(pWind + 4 * nWord, &fValue, 4);
    }
    // These two have to follow the loop, which would otherwise overwrite them with parts of a
    // float.
    sTree.m_sWind.m_sParams.m_uiBranchRipple = 0x1234;
    sTree.m_sWind.m_sParams.m_uiBranchFieldMin = 0x5678;
    // Switches on the options 1, 4, 7 and so on, so that an option list shifted by one place would
    // not match.
    for (int i = 0; i < WIND_OPTION_COUNT; ++i)
        sTree.m_sWind.m_abOptions[i] = static_cast<unsigned char>(i % 3 == 1);
    sTree.m_sWind.m_afAnchor[0] = 1.5f;
    sTree.m_sWind.m_afAnchor[1] = -2.5f;
    sTree.m_sWind.m_afAnchor[2] = 3.75f;
    sTree.m_sWind.m_fAnchorDistance = 12.5f;

    SCollisionObject sTrunk;
    sTrunk.m_strUserData = "trunk";
    SCollisionObject sUnnamed;
    for (int i = 0; i < 3; ++i)
    {
        sTrunk.m_afPosition[i] = static_cast<float>(i) + 0.5f;
        sTrunk.m_afPosition2[i] = static_cast<float>(i) * 2.0f;
        // For i = 0 this is negative zero, which compares equal to 0.0f but has its sign bit set,
        // so the stored bytes differ.
        sUnnamed.m_afPosition[i] = -static_cast<float>(i);
        sUnnamed.m_afPosition2[i] = 5.0f;
    }
    sTrunk.m_fRadius = 0.75f;
    sUnnamed.m_fRadius = 0.25f;
    sTree.m_vCollisionObjects = { sTrunk, sUnnamed };

    SBillboardSet& sBillboards = sTree.m_sBillboards;
    sBillboards.m_fWidth = 8.0f;
    sBillboards.m_fTop = 9.5f;
    sBillboards.m_fBottom = -0.5f;
    // The count has to agree with the lists below: four texture coordinate values and one rotation
    // flag per billboard, 12 and 3 for three of them. The cutout has five corners of two values
    // each, and its nine indices stay below five.
    sBillboards.m_nNumBillboards = 3;
    sBillboards.m_vTexCoords = { 0.0f, 0.0f, 0.5f, 0.25f, 0.5f, 0.0f, 0.5f, 0.25f, 0.0f, 0.25f, 0.25f, 0.75f };
    sBillboards.m_vRotated = { 1, 0, 1 };
    sBillboards.m_vCutoutVertices = { 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.5f, 1.25f };
    sBillboards.m_vCutoutIndices = { 0, 1, 2, 0, 2, 3, 3, 2, 4 };
    sBillboards.m_bHorizontalBillboard = true;
    for (int c = 0; c < 4; ++c)
    {
        // Gives twelve different numbers, from -5.5 for the first corner's first value to 5.5 for
        // the last corner's last.
        for (int i = 0; i < 3; ++i)
            sBillboards.m_aafHorizontalCorners[c][i] = static_cast<float>(3 * c + i) - 5.5f;
        sBillboards.m_aafHorizontalTexCoords[c][0] = 0.125f * static_cast<float>(c);
        sBillboards.m_aafHorizontalTexCoords[c][1] = 1.0f - 0.0625f * static_cast<float>(c);
    }

    sTree.m_astrUserData[0] = "Data0";
    sTree.m_astrUserData[1] = "";
    // The same text as the first collision object's user data, so one text is used from two places
    // in the tree.
    sTree.m_astrUserData[2] = "trunk";
    sTree.m_astrUserData[3] = "Data3";
    sTree.m_astrUserData[4] = "Data4";
    sTree.m_strShaderPath = "shaders/out";

    sTree.m_bDepthPrepass = true;
    sTree.m_bShadowCasting = true;
    // The order is what the draw calls refer to: 0 for floats, 1 for halves, 2 for bytes. Changing
    // it would pair their streams with the wrong declaration.
    sTree.m_v3dRenderStates = { FilledState(sTree, 0, c_asFloatDecl), FilledState(sTree, 1, c_asHalfDecl),
                                FilledState(sTree, 2, c_asByteDecl) };
    // Both lists run parallel to the 3D states, so one index finds the same material in each pass.
    // The 3D states have to be complete by now, because the variants are copies.
    for (const SRenderState& sState : sTree.m_v3dRenderStates)
    {
        sTree.m_vDepthRenderStates.push_back(Variant(sState, RENDER_PASS_DEPTH_PREPASS));
        sTree.m_vShadowRenderStates.push_back(Variant(sState, RENDER_PASS_SHADOW_CAST));
    }
    sTree.m_sBillboardRenderState = FilledState(sTree, 7, c_asBillboardDecl);
    // Has to come before the two variants are made, or they would still name the texture from
    // FilledState.
    sTree.m_sBillboardRenderState.SetTexture(0, sTree.KeepText("billboards.png"));
    sTree.m_sBillboardDepthRenderState = Variant(sTree.m_sBillboardRenderState, RENDER_PASS_DEPTH_PREPASS);
    sTree.m_sBillboardShadowRenderState = Variant(sTree.m_sBillboardRenderState, RENDER_PASS_SHADOW_CAST);

    // Sized once before the references into it are taken, since a later resize could leave them
    // dangling.
    sTree.m_vLods.resize(2);
    SLod& sLod0 = sTree.m_vLods[0];
    SDrawCall sFloat = FloatDrawCall(4);
    sFloat.m_vIndices = { 0, 1, 2, 2, 3, 0 };
    SDrawCall sHalf = HalfDrawCall(5);
    sHalf.m_vIndices = { 0, 1, 2, 3, 4 };                 // odd count of 16-bit indices: padded
    sLod0.m_vDrawCalls = { sFloat, sHalf };
    sLod0.m_vBones = { Bone(0, -1, 1.0f, false), Bone(1, 0, 2.0f, true) };

    SLod& sLod1 = sTree.m_vLods[1];
    // Seven vertices of 23 bytes take 161 bytes, which is not a multiple of four.
    SDrawCall sByte = ByteDrawCall(7);
    sByte.m_vIndices = { 6, 5, 4, 3, 2, 1, 0 };
    sByte.m_b32BitIndices = true;                         // 23-byte vertices: unaligned 32-bit indices
    SDrawCall sBig = HalfDrawCall(nBigVertices);
    sBig.m_vIndices = Indices(nBigVertices, 3 * 1001);
    // Three more indices make one further triangle, 3006 in total. They make sure that the last
    // vertex is used, which the steps of seven do not guarantee for every vertex count.
    sBig.m_vIndices.push_back(static_cast<uint32_t>(nBigVertices - 1));
    sBig.m_vIndices.push_back(0);
    sBig.m_vIndices.push_back(static_cast<uint32_t>(nBigVertices / 2));
    sBig.m_b32BitIndices = true;
    sLod1.m_vDrawCalls = { sByte, sBig };
    sLod1.m_vBones = { Bone(5, -1, -3.0f, true) };
}

// Gives the value a reader gets back after fValue was stored in nFormat. Any format other than
// half float and byte returns the value unchanged.
float StoredValue(float fValue, int nFormat)
{
    if (nFormat == VERTEX_FORMAT_HALF_FLOAT)
    {
        // A half float could hold numbers this small, as its finest step is about 0.00000006, so
        // the plain conversion would not give the exact 0 that is expected here.
        if (fValue > -0.00001f && fValue < 0.00001f)
            return 0.0f;
        return HalfToFloat(FloatToHalf(fValue));
    }
    if (nFormat == VERTEX_FORMAT_BYTE)
    {
        // Clamps to -1..1 and maps that range to 0..255, rounding to the nearest whole number. So
        // -3 becomes 0, 0 becomes 128 and 0.5 becomes 191.
        const float fClamped = fValue < -1.0f ? -1.0f : (fValue > 1.0f ? 1.0f : fValue);
        const int nByte = static_cast<int>((fClamped * 0.5f + 0.5f) * 255.0f + 0.5f);
        // The half that rounding added is taken off again, so 128 returns exactly 0. The other
        // values come back slightly off: 191 gives about 0.494, and 255 gives about 0.996 instead
        // of 1.
        return ((static_cast<float>(nByte) - 0.5f) / 255.0f - 0.5f) * 2.0f;
    }
    return fValue;
}

// A file that cannot be opened gives an empty result, the same as an empty file. Binary mode and
// the buffer iterators keep every byte, including white space and line ends.
std::vector<uint8_t> ReadFile(const std::string& strPath)
{
    std::ifstream cFile(strPath, std::ios::binary);
    if (!cFile)
        return { };
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(cFile)), std::istreambuf_iterator<char>( ));
}

} // namespace ExporterTest
