/*
 * Turns raw geometry items into the vertex streams of one draw call and, in a second step, its
 * triangle indices. BuildDrawCall derives the stream rules from the configuration and the render
 * state's presence flags, reserves the streams, and walks the items twice, noting in each wrapper
 * where that item's vertices begin. AppendDrawCallIndices relies on those offsets, so it has to
 * follow with the same items. The presence flags must already cover the items passed in, because
 * they decide which optional streams are filled.
 */
#include "convert/DrawCallBuild.h"

#include <cfloat>
#include <cmath>

#include "Core/CoreAssert.h"
#include "Core/VertexDecl.h"
#include "convert/PackedDirection.h"
#include "HugePageAdvice.h"

namespace Verdaxion
{

namespace
{

// What the stream values of one draw call depend on besides the vertex.
struct SStreamRules
{
    bool    m_bFlipV;           // V becomes 1 - V (not with -flip_texcoords)
    bool    m_bLightmap;
    bool    m_bLeafCardValues;  // leaf-card streams also for non-facing geometry
    // Facing leaves then write LOD positions too, which keeps that stream level with the others
    // when pass 1 has filled it.
    bool    m_bFacingLeafLodPositions;
};

// With flipping on, 0.25 becomes 0.75; the lightmap's V does not pass through here.
float TexV(float fV, const SStreamRules& sRules)
{
    return sRules.m_bFlipV ? 1.0f - fV : fV;
}

void Push3(std::vector<float>& vStream, const float* pValues)
{
    vStream.insert(vStream.end( ), pValues, pValues + 3);
}

void Push3(std::vector<float>& vStream, float fX, float fY, float fZ)
{
    vStream.push_back(fX);
    vStream.push_back(fY);
    vStream.push_back(fZ);
}

// The hint has its own numbering, apart from the kind's value: a facing leaf (kind 4) gives 3 and
// a leaf (kind 5) gives 2. Any other value would pass as a rigid mesh, so BuildDrawCall checks the
// kind first.
float GeometryTypeHint(int nKind)
{
    switch (nKind)
    {
    case DRAW_GEOMETRY_BRANCH:          return 0.0f;
    case DRAW_GEOMETRY_FROND_OR_CAP:    return 1.0f;
    case DRAW_GEOMETRY_LEAF:            return 2.0f;
    case DRAW_GEOMETRY_FACING_LEAF:     return 3.0f;
    default:                            return 4.0f;
    }
}

// The kinds skip the value 3, so a plain range test would not do.
bool IsKnownKind(int nKind)
{
    return nKind == DRAW_GEOMETRY_BRANCH || nKind == DRAW_GEOMETRY_FROND_OR_CAP || nKind == DRAW_GEOMETRY_FACING_LEAF
        || nKind == DRAW_GEOMETRY_LEAF || nKind == DRAW_GEOMETRY_RIGID_MESH;
}

// The streams both passes fill alike.
void AppendCommonValues(SDrawCall& sDrawCall, const SRawVertex& sVertex, const SStreamRules& sRules)
{
    Push3(sDrawCall.m_vNormals, sVertex.m_afNormal);
    sDrawCall.m_vDiffuseTexCoords.push_back(sVertex.m_afTexcoord[0]);
    sDrawCall.m_vDiffuseTexCoords.push_back(TexV(sVertex.m_afTexcoord[1], sRules));
    if (sRules.m_bLightmap)
    {
        sDrawCall.m_vLightmapTexCoords.push_back(sVertex.m_afLightmapTexcoord[0]);
        sDrawCall.m_vLightmapTexCoords.push_back(sVertex.m_afLightmapTexcoord[1]);
    }
    sDrawCall.m_vBoneIDs.push_back(sVertex.m_nBoneID);
    Push3(sDrawCall.m_vTangents, sVertex.m_afTangent);
    sDrawCall.m_vAmbientOcclusions.push_back(sVertex.m_fAmbientOcclusion);

    const float* pBranch = sVertex.m_afWindBranch;
    // Values 0 and 2 are copied as they are and 1 and 3 are repacked as directions; NoteBranchWind
    // tests the two copied ones.
    sDrawCall.m_vWindBranchData.insert(sDrawCall.m_vWindBranchData.end( ),
        { pBranch[0], RepackDirection(pBranch[1]), pBranch[2], RepackDirection(pBranch[3]) });
    Push3(sDrawCall.m_vLeafAnchorPoints, sVertex.m_afAnchor);
    sDrawCall.m_vWindFlags.push_back(sVertex.m_fWindFlag);
}

// Pass 1: branches, fronds, caps, leaves and rigid meshes.
void AppendVertex(SDrawCall& sDrawCall, const SRawVertex& sVertex, int nKind, const SStreamRules& sRules)
{
    const float* pAnchor = sVertex.m_afAnchor;
    const float* pOffset = sVertex.m_afOffset;
    const float* pLodOffset = sVertex.m_afLodOffset;

    sDrawCall.m_vGeometryTypeHints.push_back(GeometryTypeHint(nKind));
    // Offsets are relative to the anchor: anchor 10 with offset 0.5 is stored as 10.5. The LOD
    // offset below also counts from the anchor, not from this position.
    Push3(sDrawCall.m_vPositions, pAnchor[0] + pOffset[0], pAnchor[1] + pOffset[1], pAnchor[2] + pOffset[2]);
    AppendCommonValues(sDrawCall, sVertex, sRules);

    sDrawCall.m_vDetailTexCoords.push_back(sVertex.m_afDetailTexcoord[0]);
    sDrawCall.m_vDetailTexCoords.push_back(TexV(sVertex.m_afDetailTexcoord[1], sRules));
    const float* pSeam = sVertex.m_afBranchBlendTexCoord;
    Push3(sDrawCall.m_vBranchSeamDiffuse, pSeam[0], TexV(pSeam[1], sRules), pSeam[2]);
    sDrawCall.m_vBranchSeamDetail.push_back(sVertex.m_afBranchBlendDetailTexCoord[0]);
    sDrawCall.m_vBranchSeamDetail.push_back(TexV(sVertex.m_afBranchBlendDetailTexCoord[1], sRules));

    // Rigid meshes have no smaller form: their LOD position is the position.
    const float* pLodShift = nKind == DRAW_GEOMETRY_RIGID_MESH ? pOffset : pLodOffset;
    Push3(sDrawCall.m_vLodPositions, pAnchor[0] + pLodShift[0], pAnchor[1] + pLodShift[1], pAnchor[2] + pLodShift[2]);

    // Fronds and caps keep their packed direction in the first value.
    const float* pExtra = sVertex.m_afWindNonBranch;
    // The two layouts differ in which values are directions: value 0 here, values 1 and 2 for the
    // other kinds, as also in pass 2.
    if (nKind == DRAW_GEOMETRY_FROND_OR_CAP)
        Push3(sDrawCall.m_vWindExtraData, RepackDirection(pExtra[0]), pExtra[1], pExtra[2]);
    else
        Push3(sDrawCall.m_vWindExtraData, pExtra[0], RepackDirection(pExtra[1]), RepackDirection(pExtra[2]));

    // Neutral values hold the place of geometry that is no card. Without them, 100 branch vertices
    // followed by 4 facing-leaf vertices would leave 4 scalars for 104 vertices, and the leaves'
    // values would line up with the wrong vertices.
    if (sRules.m_bLeafCardValues)
    {
        Push3(sDrawCall.m_vLeafCardCorners, 0.0f, 0.0f, 0.0f);
        sDrawCall.m_vLeafCardLodScalars.push_back(1.0f);
        sDrawCall.m_vLeafCardSelfShadowOffsets.push_back(0.0f);
    }
}

// Pass 2: facing leaves, drawn as cards around their anchor.
void AppendFacingLeafVertex(SDrawCall& sDrawCall, const SRawVertex& sVertex, const SStreamRules& sRules)
{
    const float* pOffset = sVertex.m_afOffset;

    sDrawCall.m_vGeometryTypeHints.push_back(GeometryTypeHint(DRAW_GEOMETRY_FACING_LEAF));
    // The anchor alone is the position; the offset goes into the corner stream instead of being
    // added as in pass 1.
    Push3(sDrawCall.m_vPositions, sVertex.m_afAnchor);
    AppendCommonValues(sDrawCall, sVertex, sRules);

    // Zeros keep the detail and seam streams at one entry per vertex.
    sDrawCall.m_vDetailTexCoords.insert(sDrawCall.m_vDetailTexCoords.end( ), { 0.0f, 0.0f });
    Push3(sDrawCall.m_vBranchSeamDiffuse, 0.0f, 0.0f, 0.0f);
    sDrawCall.m_vBranchSeamDetail.insert(sDrawCall.m_vBranchSeamDetail.end( ), { 0.0f, 0.0f });
    // Only states that also draw other geometry carry LOD positions.
    if (sRules.m_bFacingLeafLodPositions)
        Push3(sDrawCall.m_vLodPositions, sVertex.m_afAnchor);

    const float* pExtra = sVertex.m_afWindNonBranch;
    Push3(sDrawCall.m_vWindExtraData, pExtra[0], RepackDirection(pExtra[1]), RepackDirection(pExtra[2]));

    Push3(sDrawCall.m_vLeafCardCorners, pOffset);
    // The card's size in its smaller LOD relative to its full size; a card
    // without width keeps its size.
    const float fLodScalar = std::fabs(pOffset[0]) > FLT_EPSILON ? sVertex.m_afLodOffset[0] / pOffset[0] : 1.0f;
    // Just the x values are compared: an offset of 2 with a LOD offset of 1 gives 0.5.
    sDrawCall.m_vLeafCardLodScalars.push_back(fLodScalar);
    // Half the corner's distance from the anchor in x and y, so (3, 4) gives 2.5; z plays no part.
    sDrawCall.m_vLeafCardSelfShadowOffsets.push_back(std::sqrt(pOffset[0] * pOffset[0] + pOffset[1] * pOffset[1]) * 0.5f);
}

// Flags are raised here and never lowered, so one vertex with a non-zero value is enough;
// BuildDrawCall clears them beforehand.
void NoteBranchWind(const SRawVertex& sVertex, SRenderState& sState)
{
    if (sVertex.m_afWindBranch[0] != 0.0f)
        sState.m_bBranchWindLevel1 = 1;
    if (sVertex.m_afWindBranch[2] != 0.0f)
        sState.m_bBranchWindLevel2 = 1;
}

// Counting and filling share this test, so the reserved room covers every vertex appended.
bool IsDrawable(const SGeometryWrapper& sItem)
{
    return sItem.m_pGeometry && !sItem.m_pGeometry->m_vVertices.empty( ) && !sItem.m_pGeometry->m_vIndices.empty( );
}

// Room for nValues values; the part not yet written may take huge pages.
template <typename T> void ReserveFresh(std::vector<T>& vStream, size_t nValues)
{
    // nValues is the total wanted, not an addition. The advice needs the new block's address and
    // therefore follows the reserve.
    vStream.reserve(nValues);
    AdviseHugePages(vStream.data(), nValues * sizeof(T));
}

// One allocation per stream the call will fill.
void ReserveStreams(SDrawCall& sDrawCall, size_t nVertices, const SStreamRules& sRules)
{
    for (int nProperty = 0; nProperty < VERTEX_PROPERTY_COUNT; ++nProperty)
    {
        const bool bLeafCard = nProperty == VERTEX_PROPERTY_LEAF_CARD_CORNER
                            || nProperty == VERTEX_PROPERTY_LEAF_CARD_LOD_SCALAR
                            || nProperty == VERTEX_PROPERTY_LEAF_CARD_SELF_SHADOW_OFFSET;
        // Streams that the rules leave out get no memory here.
        if ((bLeafCard && !sRules.m_bLeafCardValues)
            || (nProperty == VERTEX_PROPERTY_LIGHTMAP_TEXCOORDS && !sRules.m_bLightmap))
            continue;
        if (std::vector<float>* pStream = sDrawCall.FloatStream(nProperty))
            ReserveFresh(*pStream, nVertices * size_t(GetVertexPropertyInfo(nProperty).m_nComponents));
    }
    // FloatStream returns null for the bone ids, so the loop above passes them by.
    ReserveFresh(sDrawCall.m_vBoneIDs, nVertices);
}

} // namespace

bool BuildDrawCall(SLod& sLod, std::vector<SGeometryWrapper>& vItems, SRenderState& sState,
                   const SVrt70ExporterConfig& sConfig)
{
    // The reference taken next would dangle if another draw call were appended to this LOD before
    // the function ends.
    sLod.m_vDrawCalls.emplace_back( );
    SDrawCall& sDrawCall = sLod.m_vDrawCalls.back( );
    sState.m_bBranchWindLevel1 = 0;
    sState.m_bBranchWindLevel2 = 0;

    SStreamRules sRules;
    sRules.m_bFlipV = !sConfig.m_bFlipTexCoords;
    sRules.m_bLightmap = sConfig.m_bLightmap;
    // One facing leaf in the state obliges every vertex of the call to carry card values; the
    // forest preset asks for them even without one.
    sRules.m_bLeafCardValues = sConfig.m_bForestPreset || sState.m_bFacingLeavesPresent;
    sRules.m_bFacingLeafLodPositions = sState.m_bBranchesPresent || sState.m_bFrondsPresent || sState.m_bLeavesPresent
                                    || sState.m_bRigidMeshesPresent;

    size_t nVertices = 0;
    for (const SGeometryWrapper& sItem : vItems)
        if (IsDrawable(sItem))
            nVertices += sItem.m_pGeometry->m_vVertices.size( );
    ReserveStreams(sDrawCall, nVertices, sRules);

    // Pass 1 takes every kind but facing leaves, pass 2 the facing leaves, whose
    // vertices thus close the call.
    for (int nPass = 1; nPass <= 2; ++nPass)
        for (SGeometryWrapper& sItem : vItems)
        {
            const bool bFacingLeaf = sItem.m_nKind == DRAW_GEOMETRY_FACING_LEAF;
            if (bFacingLeaf != (nPass == 2))
                continue;
            // A missing geometry is reported, while an empty one is skipped quietly.
            if (!CORE_ASSERT(sItem.m_pGeometry, "pGeometry") || !IsDrawable(sItem))
                continue;
            if (!CORE_ASSERT(IsKnownKind(sItem.m_nKind), "false"))
                continue;
            // Taken before the item's vertices go in. A branch of 10 vertices, a facing leaf of 4
            // and a cap of 6, listed in that order, get the offsets 0, 16 and 10, because the leaf
            // waits for pass 2.
            sItem.m_nVertexOffset = sDrawCall.NumVertices( );
            for (const SRawVertex& sVertex : sItem.m_pGeometry->m_vVertices)
            {
                if (bFacingLeaf)
                    AppendFacingLeafVertex(sDrawCall, sVertex, sRules);
                else
                    AppendVertex(sDrawCall, sVertex, sItem.m_nKind, sRules);
                NoteBranchWind(sVertex, sState);
            }
        }

    // Every item was skipped, so the entry added at the top is removed; the state's wind flags
    // stay cleared.
    if (sDrawCall.NumVertices( ) == 0)
    {
        sLod.m_vDrawCalls.pop_back( );
        return false;
    }
    return true;
}

void AppendDrawCallIndices(SDrawCall& sDrawCall, const std::vector<SGeometryWrapper>& vItems)
{
    size_t nIndices = sDrawCall.m_vIndices.size( );
    for (const SGeometryWrapper& sItem : vItems)
        if (sItem.m_pGeometry)
            nIndices += sItem.m_pGeometry->m_vIndices.size( );
    // The count starts from the indices already held, since the reserve takes a total.
    ReserveFresh(sDrawCall.m_vIndices, nIndices);
    for (const SGeometryWrapper& sItem : vItems)
    {
        if (!sItem.m_pGeometry)
            continue;
        const uint32_t uiOffset = uint32_t(sItem.m_nVertexOffset);
        // Raw indices count from the item's own first vertex: index 2 of an item at offset 16
        // becomes 18. Triangles follow the item order even where the vertices do not.
        for (const uint32_t uiIndex : sItem.m_pGeometry->m_vIndices)
            sDrawCall.m_vIndices.push_back(uiIndex + uiOffset);
    }
}

} // namespace Verdaxion
