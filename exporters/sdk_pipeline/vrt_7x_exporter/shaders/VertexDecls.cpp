/*
 * Chooses the vertex properties of each 3D render state and has them packed into its declaration.
 * RequiredVertexProperties starts from position, normal and diffuse texture coordinates, then lets
 * one of three rule sets append more: the forest preset, merging mode 5, or the rules that look at
 * the state's effects and wind. The order of the finished list matters, because PackVertexDecl
 * fills attributes in that order within each format.
 */
#include "shaders/VertexDecls.h"

#include <algorithm>

#include "shaders/ShaderNaming.h"
#include "shaders/VertexDeclPacking.h"
#include "convert/WindOption.h"

namespace Verdaxion
{

namespace
{

// The forest preset's branch states carry everything its shaders read.
void AppendForestProperties(const SRenderState& sState, std::vector<int>& vProperties)
{
    // Without branches a state keeps just the three base properties.
    if (!sState.m_bBranchesPresent)
        return;
    vProperties.insert(vProperties.end( ),
        { VERTEX_PROPERTY_GEOMETRY_TYPE_HINT, VERTEX_PROPERTY_DETAIL_TEXCOORDS, VERTEX_PROPERTY_AMBIENT_OCCLUSION,
          VERTEX_PROPERTY_TANGENT, VERTEX_PROPERTY_BRANCH_SEAM_DIFFUSE, VERTEX_PROPERTY_BRANCH_SEAM_DETAIL,
          VERTEX_PROPERTY_WIND_BRANCH_DATA, VERTEX_PROPERTY_LEAF_CARD_CORNER, VERTEX_PROPERTY_WIND_EXTRA_DATA,
          VERTEX_PROPERTY_WIND_FLAGS, VERTEX_PROPERTY_LEAF_ANCHOR_POINT });
}

// Merging mode 5: one shader per geometry kind, so the properties follow the
// geometry alone.
void AppendUnifiedProperties(const SRenderState& sState, std::vector<int>& vProperties)
{
    const bool B = sState.m_bBranchesPresent, F = sState.m_bFrondsPresent, L = sState.m_bLeavesPresent;
    const bool FL = sState.m_bFacingLeavesPresent;

    vProperties.insert(vProperties.end( ),
        { VERTEX_PROPERTY_AMBIENT_OCCLUSION, VERTEX_PROPERTY_WIND_BRANCH_DATA, VERTEX_PROPERTY_TANGENT });
    if (B)
        vProperties.insert(vProperties.end( ),
            { VERTEX_PROPERTY_DETAIL_TEXCOORDS, VERTEX_PROPERTY_BRANCH_SEAM_DIFFUSE, VERTEX_PROPERTY_BRANCH_SEAM_DETAIL });
    if (B || F)
        vProperties.push_back(VERTEX_PROPERTY_GEOMETRY_TYPE_HINT);
    if (B || F || L)
        vProperties.push_back(VERTEX_PROPERTY_LOD_POSITION);
    // Fronds bring the extra wind data but suppress the flags, so a state with both leaves and
    // fronds gets no flags.
    if (L || FL || F)
    {
        vProperties.push_back(VERTEX_PROPERTY_WIND_EXTRA_DATA);
        if (!F)
            vProperties.push_back(VERTEX_PROPERTY_WIND_FLAGS);
    }
    if (L)
        vProperties.push_back(VERTEX_PROPERTY_LEAF_ANCHOR_POINT);
    // Facing leaves alone get no LOD position above; they carry a scalar for the card instead.
    if (FL)
        vProperties.insert(vProperties.end( ), { VERTEX_PROPERTY_LEAF_CARD_CORNER, VERTEX_PROPERTY_LEAF_CARD_LOD_SCALAR });
}

void AppendStateProperties(const SRenderState& sState, std::vector<int>& vProperties,
                           const unsigned char (&W)[WIND_OPTION_COUNT], const SVrt70ExporterConfig& sConfig)
{
    const bool B = sState.m_bBranchesPresent, F = sState.m_bFrondsPresent, L = sState.m_bLeavesPresent;
    const bool FL = sState.m_bFacingLeavesPresent, M = sState.m_bRigidMeshesPresent;
    // Counts the geometry kinds in the state. Branches with rigid meshes give 2 and need the type
    // hint to tell them apart; branches alone give 1 and need it only when shaders are shared.
    const int K = int(B) + int(F) + int(L) + int(FL) + int(M);
    // In effect modes 4 and 6, because RequiredVertexProperties sends mode 5 elsewhere. When set,
    // several properties are added whether or not this state's own wind uses them, so that the
    // layout depends less on the single state.
    const bool bShared = sConfig.m_nMergeMaterials >= 4 && sConfig.m_nMergeMaterials <= 6;
    const bool bGrass = sState.m_bUsedAsGrass != 0;
    const bool bFullWind = UsesFullWind(sState);
    const bool bFrondRipple = W[FROND_RIPPLE_ONE_SIDED] || W[FROND_RIPPLE_TWO_SIDED];

    if (sConfig.m_bLightmap)
        vProperties.push_back(VERTEX_PROPERTY_LIGHTMAP_TEXCOORDS);
    if (K >= 2 || L || FL || bShared)
        vProperties.push_back(VERTEX_PROPERTY_GEOMETRY_TYPE_HINT);
    if (sState.m_nDetailLayerMode != 0)
        vProperties.push_back(VERTEX_PROPERTY_DETAIL_TEXCOORDS);
    const bool bPixelLighting = sState.m_nLightingModel >= 1 && sState.m_nLightingModel <= 3;
    // Tangents are also needed without pixel lighting, when rippling fronds adjust their lighting.
    // That takes the adjust option, one of the two ripple options and full wind together.
    if (bPixelLighting || (F && W[FROND_RIPPLE_ADJUST_LIGHTING] && bFrondRipple && bFullWind))
        vProperties.push_back(VERTEX_PROPERTY_TANGENT);
    if (sState.m_bAmbientOcclusion)
        vProperties.push_back(VERTEX_PROPERTY_AMBIENT_OCCLUSION);
    if (sState.m_nBranchSeamSmoothingMode != 0)
    {
        vProperties.push_back(VERTEX_PROPERTY_BRANCH_SEAM_DIFFUSE);
        // The detail seam coordinates are of use only with a detail layer, so both settings must
        // be on.
        if (sState.m_nDetailLayerMode != 0)
            vProperties.push_back(VERTEX_PROPERTY_BRANCH_SEAM_DETAIL);
    }
    // Grass is left out here, but not from the card LOD scalar further down.
    if (sState.m_nLodMethod == 1 && !bGrass && (B || F || L))
        vProperties.push_back(VERTEX_PROPERTY_LOD_POSITION);

    bool bBranchOptions = false;
    // The loop relies on the branch wind options being consecutive values from the first to the
    // last named here; an option inserted between them is counted too.
    for (int i = BRANCH_SIMPLE_1; i <= BRANCH_OSC_COMPLEX_2; ++i)
        bBranchOptions = bBranchOptions || W[i] != 0;
    if (bShared || (bBranchOptions && UsesBranchWind(sState)))
        vProperties.push_back(VERTEX_PROPERTY_WIND_BRANCH_DATA);

    if (bShared || bFullWind)
    {
        if (L)
            vProperties.push_back(VERTEX_PROPERTY_LEAF_ANCHOR_POINT);
        // Leaves of both kinds always need the extra data in this block; fronds need it only when
        // shared or rippling.
        if (FL || L || (F && (bShared || bFrondRipple)))
            vProperties.push_back(VERTEX_PROPERTY_WIND_EXTRA_DATA);
        if (FL || L)
            vProperties.push_back(VERTEX_PROPERTY_WIND_FLAGS);
    }
    // Shared grass carries card corners even when the state has no facing leaves.
    if (FL || (bShared && bGrass))
        vProperties.push_back(VERTEX_PROPERTY_LEAF_CARD_CORNER);
    if (FL && sState.m_nLodMethod == 1)
        vProperties.push_back(VERTEX_PROPERTY_LEAF_CARD_LOD_SCALAR);
    if (sConfig.m_bBones)
        vProperties.push_back(VERTEX_PROPERTY_BONE_ID);
}

} // namespace

bool BuildVertexDecls(STreeData70& sTree, const SVrt70ExporterConfig& sConfig)
{
    // One list serves all states to save allocations; RequiredVertexProperties replaces its
    // contents on each call.
    std::vector<int> vProperties;
    for (SRenderState& sState : sTree.m_v3dRenderStates)
    {
        RequiredVertexProperties(sState, vProperties, sTree.m_sWind.m_abOptions, sConfig);
        PackVertexDecl(sConfig, sState, vProperties);
    }
    return true;
}

// The forest preset is tested first and so wins over merging mode 5; neither of these two rule
// sets looks at the wind options. Sorting at the end makes the layout independent of the order in
// which the rules append.
void RequiredVertexProperties(const SRenderState& sState, std::vector<int>& vProperties,
                              const unsigned char (&abWindOptions)[WIND_OPTION_COUNT],
                              const SVrt70ExporterConfig& sConfig)
{
    vProperties.assign({ VERTEX_PROPERTY_POSITION, VERTEX_PROPERTY_NORMAL, VERTEX_PROPERTY_DIFFUSE_TEXCOORDS });

    if (sConfig.m_bForestPreset)
        AppendForestProperties(sState, vProperties);
    else if (sConfig.m_nMergeMaterials == 5)
        AppendUnifiedProperties(sState, vProperties);
    else
        AppendStateProperties(sState, vProperties, abWindOptions, sConfig);

    // Merging mode 4 packs in the order asked for.
    if (sConfig.m_nMergeMaterials != 4)
        std::sort(vProperties.begin( ), vProperties.end( ));
}

} // namespace Verdaxion
