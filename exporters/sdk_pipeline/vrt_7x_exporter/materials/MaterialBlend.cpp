/*
 * Folds one raw material into another in place: render states and textures are settled first, then
 * colours and scalars are averaged. MergeUp and MergeDown treat a feature that one side lacks in
 * opposite ways, and both finish in AverageValues. CMaterialMerger calls one of them for each
 * candidate it absorbs in aggressive mode, once CanMerge has accepted the pair, and passes the
 * same target again for the next one. The target therefore carries a running mean, and the order
 * of the candidates affects the result.
 */
#include "materials/MaterialBlend.h"

#include "raw/RawMaterial.h"

#include <string>

namespace
{
float Mean(float fFirst, float fSecond)
{
    return (fFirst + fSecond) * 0.5f;
}

// Any non-zero value counts as in use, not just 1.
bool Uses(const SRawMaterial& sMaterial, ERawRenderStateValue eValue)
{
    return sMaterial.m_anRenderStates[eValue] != 0;
}

// The target stays opaque only when both materials are; the flag is never set here, so a target
// without it remains without it.
void ClearOpaqueUnlessOther(SRawMaterial& sInto, const SRawMaterial& sOther)
{
    if (!(sOther.m_uiFlags & RAW_MATERIAL_OPAQUE))
        sInto.m_uiFlags &= ~static_cast<uint32_t>(RAW_MATERIAL_OPAQUE);
}
} // namespace

uint32_t AverageColor(uint32_t uiFirst, uint32_t uiSecond)
{
    uint32_t uiResult = 0;
    for (int nShift = 0; nShift < 32; nShift += 8)
    {
        const float fFirst = static_cast<float>((uiFirst >> nShift) & 0xFFu) / 255.0f;
        const float fSecond = static_cast<float>((uiSecond >> nShift) & 0xFFu) / 255.0f;
        // The cast drops the fraction: 0xFF and 0x00 become 1.0 and 0.0, their mean scales back to
        // 127.5, and 127 (0x7F) is stored.
        const uint32_t uiChannel = static_cast<uint32_t>((fFirst + fSecond) * 0.5f * 255.0f);
        uiResult |= (uiChannel & 0xFFu) << nShift;
    }
    return uiResult;
}

// Repeated folding gives later materials more weight: light scalars 1, 2 and 4 become 1.5 and then
// 2.75, not their common mean of about 2.33.
void AverageValues(SRawMaterial& sInto, const SRawMaterial& sOther)
{
    sInto.m_uiDiffuse = AverageColor(sInto.m_uiDiffuse, sOther.m_uiDiffuse);
    sInto.m_uiAmbient = AverageColor(sInto.m_uiAmbient, sOther.m_uiAmbient);

    // Values of a feature that is off on one side must not dilute the other's. When MergeUp has
    // just copied the state and its values, both sides agree and the mean leaves the shininess as
    // it was.
    if (Uses(sInto, RAW_RENDER_SPECULAR) && Uses(sOther, RAW_RENDER_SPECULAR))
    {
        sInto.m_uiSpecular = AverageColor(sInto.m_uiSpecular, sOther.m_uiSpecular);
        sInto.m_fShininess = Mean(sInto.m_fShininess, sOther.m_fShininess);
    }
    if (Uses(sInto, RAW_RENDER_TRANSMISSION) && Uses(sOther, RAW_RENDER_TRANSMISSION))
    {
        sInto.m_uiTransmission = AverageColor(sInto.m_uiTransmission, sOther.m_uiTransmission);
        sInto.m_fViewDependence = Mean(sInto.m_fViewDependence, sOther.m_fViewDependence);
        sInto.m_fShadowLightness = Mean(sInto.m_fShadowLightness, sOther.m_fShadowLightness);
    }

    sInto.m_fLightScalar = Mean(sInto.m_fLightScalar, sOther.m_fLightScalar);
    sInto.m_fAlphaScalar = Mean(sInto.m_fAlphaScalar, sOther.m_fAlphaScalar);
    sInto.m_fContrast = Mean(sInto.m_fContrast, sOther.m_fContrast);
}

void MergeUp(SRawMaterial& sInto, const SRawMaterial& sOther)
{
    int32_t* anInto = sInto.m_anRenderStates;
    const int32_t* anOther = sOther.m_anRenderStates;
    std::string* astrInto = sInto.m_astrTextures;

    if (anInto[RAW_RENDER_SPECULAR] == 0 && anOther[RAW_RENDER_SPECULAR] != 0)
    {
        anInto[RAW_RENDER_SPECULAR] = anOther[RAW_RENDER_SPECULAR];
        astrInto[RAW_TEXTURE_SPECULAR] = sOther.m_astrTextures[RAW_TEXTURE_SPECULAR];
        sInto.m_uiSpecular = sOther.m_uiSpecular;
        sInto.m_fShininess = sOther.m_fShininess;
    }
    // Transmission masks share the Specular texture.
    if (anInto[RAW_RENDER_TRANSMISSION] == 0 && anOther[RAW_RENDER_TRANSMISSION] != 0)
    {
        // For a pair that passed CanMerge, both Specular textures are already equal when either
        // side uses specular or transmission, so this copy cannot displace a different mask that
        // the target's own specular needs.
        anInto[RAW_RENDER_TRANSMISSION] = anOther[RAW_RENDER_TRANSMISSION];
        astrInto[RAW_TEXTURE_SPECULAR] = sOther.m_astrTextures[RAW_TEXTURE_SPECULAR];
        sInto.m_uiTransmission = sOther.m_uiTransmission;
        sInto.m_fViewDependence = sOther.m_fViewDependence;
        sInto.m_fShadowLightness = sOther.m_fShadowLightness;
    }
    if (anInto[RAW_RENDER_BRANCH_SEAM_BLENDING] == 0 && anOther[RAW_RENDER_BRANCH_SEAM_BLENDING] != 0)
    {
        anInto[RAW_RENDER_BRANCH_SEAM_BLENDING] = anOther[RAW_RENDER_BRANCH_SEAM_BLENDING];
        sInto.m_fBranchBlendWeight = sOther.m_fBranchBlendWeight;
        sInto.m_fBranchBlendContrast = sOther.m_fBranchBlendContrast;
    }
    ClearOpaqueUnlessOther(sInto, sOther);

    // Casting and smoothing are switched on by a 1, while any non-zero receive value replaces the
    // target's, even one that was non-zero too. A 0 on the other side changes nothing.
    if (anOther[RAW_RENDER_SHADOW_CAST] == 1)
        anInto[RAW_RENDER_SHADOW_CAST] = 1;
    if (anOther[RAW_RENDER_SHADOW_RECEIVE] != 0)
        anInto[RAW_RENDER_SHADOW_RECEIVE] = anOther[RAW_RENDER_SHADOW_RECEIVE];
    if (anOther[RAW_RENDER_SHADOW_SMOOTH] == 1)
        anInto[RAW_RENDER_SHADOW_SMOOTH] = 1;

    AverageValues(sInto, sOther);
}

void MergeDown(SRawMaterial& sInto, const SRawMaterial& sOther)
{
    int32_t* anInto = sInto.m_anRenderStates;
    const int32_t* anOther = sOther.m_anRenderStates;

    if (anOther[RAW_RENDER_CONTRAST] == 0)
        anInto[RAW_RENDER_CONTRAST] = 0;
    // The target's specular colour and shininess stay behind when the state goes off;
    // AverageValues then skips them because the state is 0.
    if (anOther[RAW_RENDER_SPECULAR] == 0)
    {
        anInto[RAW_RENDER_SPECULAR] = 0;
        sInto.m_astrTextures[RAW_TEXTURE_SPECULAR] = sOther.m_astrTextures[RAW_TEXTURE_SPECULAR];
    }
    if (anOther[RAW_RENDER_TRANSMISSION] == 0)
    {
        anInto[RAW_RENDER_TRANSMISSION] = 0;
        sInto.m_astrTextures[RAW_TEXTURE_SPECULAR] = sOther.m_astrTextures[RAW_TEXTURE_SPECULAR];
    }
    if (anOther[RAW_RENDER_BRANCH_SEAM_BLENDING] == 0)
        anInto[RAW_RENDER_BRANCH_SEAM_BLENDING] = 0;
    ClearOpaqueUnlessOther(sInto, sOther);

    AverageValues(sInto, sOther);
}
