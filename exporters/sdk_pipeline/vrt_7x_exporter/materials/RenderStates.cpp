/*
 * Turns a raw tree's materials into 3D render states. The build empties the tree's state lists,
 * copies the tree-wide settings and then fills one state per material. Each state draws on three
 * sources: the material's own values, the run's configuration, which can override them for
 * lighting, fog, shadows and wind, and the usage bits in the material's flag word, which must be
 * set before this runs. Texts go through the tree, because a state holds only pointers to them.
 * Grass gets a last pass over the finished modes, so that pass has to follow the assignments.
 */
#include "materials/RenderStates.h"

#include <cstdint>

namespace Verdaxion
{

namespace
{

// Usage marks the material preparation leaves in a material's flag word.
const uint32_t c_uiUsedByBranch = 0x100;
// Caps have their own mark here but no presence field of their own in the state; they are reported
// together with fronds.
const uint32_t c_uiUsedByCap = 0x200;
const uint32_t c_uiUsedByLeaf = 0x400;
const uint32_t c_uiUsedByFacingLeaf = 0x800;
const uint32_t c_uiUsedByFrond = 0x1000;
const uint32_t c_uiUsedByMesh = 0x2000;

// Red in the lowest byte, then green and blue; the top byte is not used.
void UnpackColor(uint32_t uiColor, float afColor[3])
{
    // Each step shifts one byte down and scales 0 to 255 onto 0 to 1. For 0x00FF8000 red is 0x00 =
    // 0.0, green is 0x80 = 128 / 255, about 0.502, and blue is 0xFF = 1.0.
    for (int i = 0; i < 3; ++i)
        afColor[i] = float((uiColor >> (8 * i)) & 0xFFu) / 255.0f;
}

// The state's switches are stored as bytes, so a bool is written as exactly 1 or 0.
unsigned char Flag(bool bValue)
{
    return bValue ? 1 : 0;
}

// Grass keeps no effect transition across its levels of detail: a
// transition (2) becomes on (1).
void NoTransition(int32_t& nMode)
{
    // Only 2 is changed, so off (0) stays off and the deferred lighting model (3) passes through
    // untouched.
    if (nMode == 2)
        nMode = 1;
}

} // namespace

bool BuildRenderStates(STreeData70& sTree, const SRawTree& sRawTree, const SVrt70ExporterConfig& sConfig)
{
    // Both lists are emptied before anything can fail, so a tree built a second time keeps no
    // state of its earlier materials. The depth list is not filled here.
    sTree.m_v3dRenderStates.clear( );
    sTree.m_vDepthRenderStates.clear( );

    sTree.m_bUsedAsGrass = sRawTree.m_bUsedAsGrass;
    sTree.m_bTextureVKept = sConfig.m_bFlipTexCoords;
    sTree.m_nNumShadowMaps = sConfig.m_eShadowMaps;

    // The tree-wide settings above are already in place when this returns false; only the state
    // lists stay empty.
    if (sRawTree.m_vMaterials.empty( ))
        return false;

    sTree.m_v3dRenderStates.resize(sRawTree.m_vMaterials.size( ), STreeData70::NewRenderState( ));
    for (size_t i = 0; i < sRawTree.m_vMaterials.size( ); ++i)
        RenderStateFromMaterial(sTree.m_v3dRenderStates[i], sRawTree.m_vMaterials[i], sRawTree, sConfig, sTree);
    return true;
}

void RenderStateFromMaterial(SRenderState& sState, const SRawMaterial& sMaterial, const SRawTree& sRawTree,
                             const SVrt70ExporterConfig& sConfig, STreeData70& sTextOwner)
{
    // Starting anew makes the result independent of what the caller's state held; a field not
    // assigned below keeps the exporter's starting value.
    sState = STreeData70::NewRenderState( );
    const int32_t* pRender = sMaterial.m_anRenderStates;
    const uint32_t uiFlags = sMaterial.m_uiFlags;
    const bool bDeferred = sConfig.m_bDeferred;

    // A deferred run overrides the material's own lighting model with 3, whatever the material
    // asks for.
    sState.m_nLightingModel = bDeferred ? 3 : pRender[RAW_RENDER_LIGHTING_MODEL];
    UnpackColor(sMaterial.m_uiAmbient, sState.m_afAmbientColor);
    sState.m_nAmbientContrastMode = pRender[RAW_RENDER_CONTRAST];
    sState.m_fAmbientContrastFactor = sMaterial.m_fContrast;
    sState.m_bAmbientOcclusion = 1;
    UnpackColor(sMaterial.m_uiDiffuse, sState.m_afDiffuseColor);
    sState.m_fDiffuseScalar = sMaterial.m_fLightScalar;
    sState.m_bDiffuseAlphaMaskIsOpaque = Flag((uiFlags & RAW_MATERIAL_OPAQUE) != 0);

    // The slot numbers are fixed: 0 diffuse, 1 normal, 2 detail, 3 detail normal, 4 and 5 the
    // specular map.
    sState.SetTexture(0, sTextOwner.KeepText(sMaterial.m_astrTextures[RAW_TEXTURE_DIFFUSE].c_str( )));
    sState.SetTexture(1, sTextOwner.KeepText(sMaterial.m_astrTextures[RAW_TEXTURE_NORMAL].c_str( )));
    sState.SetTexture(2, sTextOwner.KeepText(sMaterial.m_astrTextures[RAW_TEXTURE_DETAIL].c_str( )));
    sState.SetTexture(3, sTextOwner.KeepText(sMaterial.m_astrTextures[RAW_TEXTURE_DETAIL_NORMAL].c_str( )));
    // The specular map carries both the specular and the transmission mask.
    const char* pSpecular = sTextOwner.KeepText(sMaterial.m_astrTextures[RAW_TEXTURE_SPECULAR].c_str( ));
    sState.SetTexture(4, pSpecular);
    sState.SetTexture(5, pSpecular);

    sState.m_nDetailLayerMode = pRender[RAW_RENDER_DETAIL];
    sState.m_nSpecularMode = pRender[RAW_RENDER_SPECULAR];
    // The raw shininess is stretched onto an exponent that starts at 1: 0 gives 1, 0.5 gives 64
    // and 1 gives 127.
    sState.m_fShininess = sMaterial.m_fShininess * 126.0f + 1.0f;
    UnpackColor(sMaterial.m_uiSpecular, sState.m_afSpecularColor);
    sState.m_nTransmissionMode = pRender[RAW_RENDER_TRANSMISSION];
    UnpackColor(sMaterial.m_uiTransmission, sState.m_afTransmissionColor);
    sState.m_fTransmissionShadowBrightness = sMaterial.m_fShadowLightness;
    sState.m_fTransmissionViewDependency = sMaterial.m_fViewDependence;
    sState.m_nLodMethod = pRender[RAW_RENDER_LOD];
    sState.m_bFadeToBillboard = Flag((uiFlags & RAW_MATERIAL_FADE_TO_BILLBOARD) != 0);
    sState.m_nBranchSeamSmoothingMode = pRender[RAW_RENDER_BRANCH_SEAM_BLENDING];
    sState.m_fBranchSeamSmoothingWeight = sMaterial.m_fBranchBlendWeight;
    sState.m_bUsedAsGrass = Flag(sRawTree.m_bUsedAsGrass);
    sState.m_nFaceCulling = sMaterial.m_nCulling;

    // Deferred lighting does its fog and shadows in the later pass.
    sState.m_nFogCurve = (!bDeferred && sConfig.m_nFogGeometry == 1) ? sConfig.m_nFogCurve : 0;
    // Unlike the curve, the fog colour does not depend on the fog geometry; only deferred lighting
    // sets it to 0.
    sState.m_nFogColorType = bDeferred ? 0 : sConfig.m_nFogColor;
    // Casting is kept under deferred lighting, while receiving and smoothing are switched off
    // there.
    sState.m_bCastsShadows = Flag(pRender[RAW_RENDER_SHADOW_CAST] != 0);
    sState.m_bReceivesShadows = Flag(!bDeferred && pRender[RAW_RENDER_SHADOW_RECEIVE] != 0);
    sState.m_bShadowSmoothing = Flag(!bDeferred && pRender[RAW_RENDER_SHADOW_SMOOTH] != 0);

    sState.m_fAlphaScalar = sMaterial.m_fAlphaScalar;
    // Without wind in the run the mode is 0, even for a material that names a wind effect.
    sState.m_nWindLodMode = sConfig.m_bWind ? pRender[RAW_RENDER_WIND_EFFECT] : 0;
    sState.SetName(sTextOwner.KeepText(sMaterial.m_strName.c_str( )));
    sState.SetUserData(sTextOwner.KeepText(sMaterial.m_strUserData.c_str( )));

    sState.m_bBranchesPresent = Flag((uiFlags & c_uiUsedByBranch) != 0);
    // Either bit is enough, so a material used only by caps still counts as having fronds.
    sState.m_bFrondsPresent = Flag((uiFlags & (c_uiUsedByCap | c_uiUsedByFrond)) != 0);
    sState.m_bLeavesPresent = Flag((uiFlags & c_uiUsedByLeaf) != 0);
    sState.m_bFacingLeavesPresent = Flag((uiFlags & c_uiUsedByFacingLeaf) != 0);
    sState.m_bRigidMeshesPresent = Flag((uiFlags & c_uiUsedByMesh) != 0);

    sState.m_nHueVariationMode = pRender[RAW_RENDER_HUE_VARIATION];
    sState.m_nAmbientImageLightingMode = pRender[RAW_RENDER_IMAGE_AMBIENT];
    sState.m_nShaderSharingMode = sConfig.m_nMergeMaterials;

    // This must come after the modes are set, or the assignments would bring the transitions back.
    // A grass material with specular mode 2 ends with 1.
    if (sRawTree.m_bUsedAsGrass)
    {
        NoTransition(sState.m_nLightingModel);
        NoTransition(sState.m_nAmbientContrastMode);
        NoTransition(sState.m_nDetailLayerMode);
        NoTransition(sState.m_nSpecularMode);
        NoTransition(sState.m_nTransmissionMode);
    }
}

} // namespace Verdaxion
