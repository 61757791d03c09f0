/*
 * Compares pairs of raw materials in three independent, symmetric tests: textures, values and
 * render states. CMaterialMerger::CanMerge combines them, and leaves out the value test when
 * merging aggressively because the values are averaged afterwards. Textures and values of a
 * feature count only if at least one material uses it, so leftovers of switched-off features do
 * not keep materials apart.
 */
#include "materials/MaterialMatch.h"

#include "raw/RawMaterial.h"

namespace
{
int State(const SRawMaterial& sMaterial, ERawRenderStateValue eValue)
{
    return sMaterial.m_anRenderStates[eValue];
}

// Either material has the render-state value switched on.
bool EitherUses(const SRawMaterial& a, const SRawMaterial& b, ERawRenderStateValue eValue)
{
    return State(a, eValue) != 0 || State(b, eValue) != 0;
}

bool SameState(const SRawMaterial& a, const SRawMaterial& b, ERawRenderStateValue eValue)
{
    return State(a, eValue) == State(b, eValue);
}

// Equal, or off on at least one side.
bool CompatibleState(const SRawMaterial& a, const SRawMaterial& b, ERawRenderStateValue eValue)
{
    // This relation does not carry over from pair to pair: states 1 and 2 each pass against 0 but
    // not against each other. A kept 0 that merges up with 1 will therefore refuse 2 afterwards,
    // while merging down leaves it at 0 and accepts both.
    return SameState(a, b, eValue) || State(a, eValue) == 0 || State(b, eValue) == 0;
}

bool SameFlag(const SRawMaterial& a, const SRawMaterial& b, uint32_t uiFlag)
{
    return (a.m_uiFlags & uiFlag) == (b.m_uiFlags & uiFlag);
}

bool SameTexture(const SRawMaterial& a, const SRawMaterial& b, ERawTextureLayer eLayer)
{
    return a.m_astrTextures[eLayer] == b.m_astrTextures[eLayer];
}
} // namespace

bool TexturesMatch(const SRawMaterial& a, const SRawMaterial& b, bool bLenientMasks)
{
    if (!SameTexture(a, b, RAW_TEXTURE_DIFFUSE))
        return false;

    // A non-zero lighting model on either side brings the normal maps into play, here and for the
    // detail layer below.
    const bool bNormalMaps = EitherUses(a, b, RAW_RENDER_LIGHTING_MODEL);
    if (bNormalMaps && !SameTexture(a, b, RAW_TEXTURE_NORMAL))
        return false;

    // Transmission reads its mask from the Specular texture too, so either feature makes that
    // texture matter.
    if (EitherUses(a, b, RAW_RENDER_SPECULAR) || EitherUses(a, b, RAW_RENDER_TRANSMISSION))
    {
        const bool bOneEmpty =
            a.m_astrTextures[RAW_TEXTURE_SPECULAR].empty() || b.m_astrTextures[RAW_TEXTURE_SPECULAR].empty();
        if (!SameTexture(a, b, RAW_TEXTURE_SPECULAR) && !(bLenientMasks && bOneEmpty))
            return false;
    }

    if (EitherUses(a, b, RAW_RENDER_DETAIL))
    {
        if (!SameTexture(a, b, RAW_TEXTURE_DETAIL))
            return false;
        // The detail normal map counts only when both the detail layer and normal maps are in use.
        if (bNormalMaps && !SameTexture(a, b, RAW_TEXTURE_DETAIL_NORMAL))
            return false;
    }
    return true;
}

bool ValuesMatch(const SRawMaterial& a, const SRawMaterial& b)
{
    // Diffuse, ambient and the two scalars have no render state that switches them off, so they
    // are compared unconditionally.
    if (a.m_uiDiffuse != b.m_uiDiffuse || a.m_uiAmbient != b.m_uiAmbient || a.m_fLightScalar != b.m_fLightScalar ||
        a.m_fAlphaScalar != b.m_fAlphaScalar)
        return false;

    if (EitherUses(a, b, RAW_RENDER_SPECULAR) &&
        (a.m_uiSpecular != b.m_uiSpecular || a.m_fShininess != b.m_fShininess))
        return false;

    if (EitherUses(a, b, RAW_RENDER_CONTRAST) && a.m_fContrast != b.m_fContrast)
        return false;

    if (EitherUses(a, b, RAW_RENDER_TRANSMISSION) &&
        (a.m_uiTransmission != b.m_uiTransmission || a.m_fViewDependence != b.m_fViewDependence ||
         a.m_fShadowLightness == 0.0f || b.m_fShadowLightness == 0.0f))
        return false;

    return true;
}

bool RenderStatesMatch(const SRawMaterial& a, const SRawMaterial& b, bool bAggressive)
{
    // These must agree even in aggressive mode, since neither MergeUp nor MergeDown reconciles
    // them.
    if (!SameState(a, b, RAW_RENDER_LIGHTING_MODEL) || !SameState(a, b, RAW_RENDER_DETAIL) ||
        !SameState(a, b, RAW_RENDER_LOD) || a.m_nCulling != b.m_nCulling ||
        !SameFlag(a, b, RAW_MATERIAL_FADE_TO_BILLBOARD))
        return false;

    if (!bAggressive)
        return SameState(a, b, RAW_RENDER_CONTRAST) && SameState(a, b, RAW_RENDER_SPECULAR) &&
               SameState(a, b, RAW_RENDER_TRANSMISSION) && SameState(a, b, RAW_RENDER_BRANCH_SEAM_BLENDING) &&
               SameFlag(a, b, RAW_MATERIAL_OPAQUE);

    // "Opaque" is not tested here: both merge directions settle a difference by clearing it.
    return CompatibleState(a, b, RAW_RENDER_CONTRAST) && CompatibleState(a, b, RAW_RENDER_SPECULAR) &&
           CompatibleState(a, b, RAW_RENDER_TRANSMISSION) && CompatibleState(a, b, RAW_RENDER_HUE_VARIATION) &&
           CompatibleState(a, b, RAW_RENDER_IMAGE_AMBIENT) && SameState(a, b, RAW_RENDER_BRANCH_SEAM_BLENDING);
}
