/*
 * Puts materials in a strict order by comparing them key by key until one differs. A single
 * three-way comparison does the work and the comparator asks only whether its result is negative.
 * Two materials for which neither is less are equal in every compared key, whatever else differs
 * between them.
 */
#include "materials/VrtMaterialComparator.h"

#include "raw/RawMaterial.h"

#include <cstdint>

namespace
{
// Three-way comparison of one key: negative when a orders first.
template <class T>
int Compare(const T& a, const T& b)
{
    // Needs only the less-than operator; two values of which neither is less compare as equal.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The array order is the order of precedence: an earlier key decides before a later one is looked
// at.
const ERawRenderStateValue RENDER_STATE_KEYS[] = {
    RAW_RENDER_LIGHTING_MODEL, RAW_RENDER_CONTRAST,    RAW_RENDER_SPECULAR,
    RAW_RENDER_TRANSMISSION,   RAW_RENDER_DETAIL,      RAW_RENDER_LOD,
    RAW_RENDER_WIND_EFFECT,    RAW_RENDER_SHADOW_CAST, RAW_RENDER_SHADOW_RECEIVE,
    RAW_RENDER_SHADOW_SMOOTH,  RAW_RENDER_BRANCH_SEAM_BLENDING, RAW_RENDER_HUE_VARIATION};

const uint32_t FLAG_KEYS[] = {RAW_MATERIAL_OPAQUE,
                              RAW_MATERIAL_USE_SPECULAR,
                              RAW_MATERIAL_USE_TRANSMISSION,
                              RAW_MATERIAL_USE_BRANCH_SEAM_BLENDING,
                              RAW_MATERIAL_FADE_TO_BILLBOARD,
                              RAW_MATERIAL_WIND_LEAF_GROUP2};

int CompareMaterials(const SRawMaterial& a, const SRawMaterial& b)
{
    // All four results are worked out first, then the first non-zero one decides. Diffuse 5
    // against 7 gives -1, even if every later key would order the other way.
    const int anColours[] = {Compare(a.m_uiDiffuse, b.m_uiDiffuse), Compare(a.m_uiAmbient, b.m_uiAmbient),
                             Compare(a.m_uiSpecular, b.m_uiSpecular),
                             Compare(a.m_uiTransmission, b.m_uiTransmission)};
    for (const int n : anColours)
        if (n != 0)
            return n;

    const int anScalars[] = {Compare(a.m_fShininess, b.m_fShininess),
                             Compare(a.m_fLightScalar, b.m_fLightScalar),
                             Compare(a.m_fAlphaScalar, b.m_fAlphaScalar),
                             Compare(a.m_fContrast, b.m_fContrast),
                             Compare(a.m_fViewDependence, b.m_fViewDependence),
                             Compare(a.m_fShadowLightness, b.m_fShadowLightness),
                             Compare(a.m_nCulling, b.m_nCulling),
                             Compare(a.m_fBranchBlendWeight, b.m_fBranchBlendWeight),
                             Compare(a.m_fBranchBlendContrast, b.m_fBranchBlendContrast)};
    for (const int n : anScalars)
        if (n != 0)
            return n;

    // std::string compares bytes as unsigned characters, a prefix first.
    for (int nLayer = 0; nLayer < RAW_TEXTURE_LAYER_COUNT; ++nLayer)
        if (const int n = a.m_astrTextures[nLayer].compare(b.m_astrTextures[nLayer]))
            return n;

    for (const ERawRenderStateValue eKey : RENDER_STATE_KEYS)
        if (const int n = Compare(a.m_anRenderStates[eKey], b.m_anRenderStates[eKey]))
            return n;

    for (const uint32_t uiFlag : FLAG_KEYS)
    {
        const bool bA = (a.m_uiFlags & uiFlag) != 0;
        const bool bB = (b.m_uiFlags & uiFlag) != 0;
        // A set bit orders first: if a is opaque and b is not, the result is -1 and the flags
        // after it are not consulted.
        if (bA != bB)
            return bA ? -1 : 1;
    }
    return 0;
}
} // namespace

bool CVrtMaterialComparator::Less(const SRawMaterial& sFirst, const SRawMaterial& sSecond) const
{
    return CompareMaterials(sFirst, sSecond) < 0;
}

// The extern declaration in the header gives this constant external linkage; a const object at
// namespace scope would otherwise be private to its source file.
const CVrtMaterialComparator g_cVrtMaterialComparator;
