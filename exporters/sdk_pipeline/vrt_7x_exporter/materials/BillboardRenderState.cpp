/*
 * Builds the single render state for the billboards, partly from their material and the
 * configuration and partly from the finished 3D states, so that hue variation and image lighting
 * carry over from the geometry. BuildBillboardRenderState gets the states of the last LOD from
 * CollectLastLodRenderStates, which only reads the tree. Both need the 3D states and draw calls in
 * place; with empty lists the two effects simply stay off.
 */
#include "materials/BillboardRenderState.h"

#include "Core/CoreAssert.h"
#include "Core/VertexDecl.h"

namespace Verdaxion
{

namespace
{

// The attribute number of the entry that closes the table below; the attribute count lies past the
// real attributes.
const unsigned char c_uiEnd = VERTEX_ATTRIB_COUNT;

// Attribute 0: x, y, z and a fourth position float; attribute 1: u and v.
const SVertexAttribSetup c_asBillboardDecl[] =
{
    { 0, 0, VERTEX_FORMAT_FULL_FLOAT, 4,
      { VERTEX_PROPERTY_POSITION, 0, VERTEX_PROPERTY_POSITION, 1, VERTEX_PROPERTY_POSITION, 2, VERTEX_PROPERTY_POSITION, 3 } },
    { 0, 1, VERTEX_FORMAT_FULL_FLOAT, 2,
      { VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 0, VERTEX_PROPERTY_DIFFUSE_TEXCOORDS, 1, 0xFF, 0xFF, 0xFF, 0xFF } },
    { 0, c_uiEnd, 0, 0, { 0, 0, 0, 0, 0, 0, 0, 0 } }
};

} // namespace

bool BuildBillboardRenderState(STreeData70& sTree, const SRawTree& sRawTree, const SRawMaterial& sBillboardMaterial,
                               const SVrt70ExporterConfig& sConfig)
{
    SRenderState& sState = sTree.m_sBillboardRenderState;
    // Fields that are not assigned below keep the values of NewRenderState.
    sState = STreeData70::NewRenderState( );

    // Any nonzero wind effect counts as on, so a raw value of 3 gives wind LOD mode 1.
    const bool bWind = sBillboardMaterial.m_anRenderStates[RAW_RENDER_WIND_EFFECT] != 0;
    sTree.m_bBillboardGlobalWind = bWind;

    sState.m_bBillboardRenderState = 1;
    sState.m_bHorizontalBillboard = sRawTree.m_sBillboards.m_bHorizontal ? 1 : 0;
    sState.m_bUsedAsGrass = 0;
    sState.m_nWindLodMode = bWind ? 1 : 0;

    for (int i = 0; i < 3; ++i)
        sState.m_afAmbientColor[i] = sState.m_afDiffuseColor[i] = 1.0f;

    // The billboard material is a local of BuildTreeData70 and ends with that call, so the slots
    // have to point at the tree's own copies of the paths.
    sState.SetTexture(0, sTree.KeepText(sBillboardMaterial.m_astrTextures[RAW_TEXTURE_DIFFUSE].c_str( )));
    sState.SetTexture(1, sTree.KeepText(sBillboardMaterial.m_astrTextures[RAW_TEXTURE_NORMAL].c_str( )));

    sState.m_nLightingModel = sConfig.m_bDeferred ? 3 : 1;
    // Billboards take the run's fog whatever the lighting and geometry fog.
    sState.m_nFogCurve = sConfig.m_nFogCurve;
    sState.m_nFogColorType = sConfig.m_nFogColor;
    sState.m_nFaceCulling = 0;

    // Hue variation looks at the last LOD alone: a material that varies hue only in higher LODs
    // does not switch it on. Image lighting further down looks at all 3D states, whichever LOD
    // uses them.
    std::vector<SRenderState> vLastLodStates;
    CollectLastLodRenderStates(sTree, vLastLodStates);
    bool bHue = false;
    for (const SRenderState& sLastLodState : vLastLodStates)
        bHue = bHue || sLastLodState.m_nHueVariationMode != 0;
    sState.m_nHueVariationMode = bHue ? 1 : 0;

    bool bImageLighting = false;
    for (const SRenderState& s3dState : sTree.m_v3dRenderStates)
        bImageLighting = bImageLighting || s3dState.m_nAmbientImageLightingMode != 0;
    sState.m_nAmbientImageLightingMode = bImageLighting ? 1 : 0;

    sState.m_sVertexDecl.Set(c_asBillboardDecl);
    return true;
}

void CollectLastLodRenderStates(const STreeData70& sTree, std::vector<SRenderState>& vStates)
{
    // Cleared before the early return, so that a tree without LODs does not leave the caller's old
    // content standing.
    vStates.clear( );
    if (sTree.m_vLods.empty( ))
        return;

    const SLod& sLastLod = sTree.m_vLods.back( );
    // One mark per 3D state keeps the copies unique. Draw calls with the indices 2, 0, 2 give
    // copies of state 2 and state 0, in that order.
    std::vector<bool> vTaken(sTree.m_v3dRenderStates.size( ), false);
    for (const SDrawCall& sDrawCall : sLastLod.m_vDrawCalls)
    {
        const int nIndex = sDrawCall.m_nRenderStateIndex;
        // The range is tested before the index is used on vTaken and on the state list, which have
        // the same size.
        if (!CORE_ASSERT(nIndex >= 0 && nIndex < int(sTree.m_v3dRenderStates.size( )),
                         "sLastLod.m_vDrawCalls[i].m_nRenderStateIndex < int(m_v3dRenderStates.size( ))"))
            continue;
        if (vTaken[size_t(nIndex)])
            continue;
        vTaken[size_t(nIndex)] = true;
        vStates.push_back(sTree.m_v3dRenderStates[size_t(nIndex)]);
    }
}

} // namespace Verdaxion
