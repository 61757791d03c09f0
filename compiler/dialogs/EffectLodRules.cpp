/*
 * Decides, without any window, which effect levels a preset gives, which effects a material can
 * have and how many LOD records it holds. IsEffectAvailable is the single test of a material's
 * abilities, and ForceUnavailableEffects uses it to clear what fails. Levels are 1 for on and 0
 * for off in each record's m_anEffects.
 */
#include "dialogs/EffectLodRules.h"

#include <cstddef>

std::vector<SEffectLod> EffectPreset(int nPreset, int nLodCount)
{
    if (nLodCount <= 0 || nPreset <= EFFECT_PRESET_HEADING || nPreset > EFFECT_PRESET_MINIMUM)
        return {};
    // Maximum has no branch below, so its records keep the values of a default-constructed
    // SEffectLod.
    std::vector<SEffectLod> vLods(static_cast<size_t>(nLodCount));
    for (int k = 0; k < nLodCount; ++k)
    {
        int32_t* pEffects = vLods[static_cast<size_t>(k)].m_anEffects;
        if (nPreset == EFFECT_PRESET_MINIMUM)
        {
            for (int nEffect = 0; nEffect < SEffectLod::EFFECT_COUNT; ++nEffect)
                pEffects[nEffect] = 0;
            pEffects[SEffectLod::FACE_CULLING] = 1;
        }
        else if (nPreset == EFFECT_PRESET_STANDARD)
        {
            // The last LOD's column wins, even when it is LOD 0 or 1.
            const bool bLast = k == nLodCount - 1;
            pEffects[SEffectLod::LIGHTING] = k == 0 ? 1 : 0;
            // With 4 LODs Contrast becomes 1, 1, 0, 0; with 2 LODs it becomes 1, 0, because LOD 1
            // is then the last.
            pEffects[SEffectLod::CONTRAST] = k <= 1 && !bLast ? 1 : 0;
            pEffects[SEffectLod::SPECULAR] = k == 0 && !bLast ? 1 : 0;
            pEffects[SEffectLod::TRANSMISSION] = k <= 1 && !bLast ? 1 : 0;
            pEffects[SEffectLod::DETAIL] = k <= 1 && !bLast ? 1 : 0;
            pEffects[SEffectLod::LOD] = 1;
            pEffects[SEffectLod::SHADOW_CAST] = 1;
            pEffects[SEffectLod::SHADOW_RECEIVE] = 1;
            pEffects[SEffectLod::SHADOW_SMOOTH] = 0;
            pEffects[SEffectLod::FACE_CULLING] = 1;
            pEffects[SEffectLod::BRANCH_SEAM_SMOOTHING] = k == 0 && !bLast ? 1 : 0;
            pEffects[SEffectLod::HUE_VARIATION] = 0;
        }
    }
    return vLods;
}

bool IsEffectAvailable(const SCompilerMaterial& material, const std::vector<SCompilerColorSet>& vColorSets,
                       int nEffect)
{
    const size_t nSet = static_cast<size_t>(material.m_nColorSetIndex);
    // The sign is tested before nSet is used, as a negative index turns into a huge size_t.
    // Without a known set the effect counts as available, so a bad index never switches anything
    // off.
    const bool bKnownSet = material.m_nColorSetIndex >= 0 && nSet < vColorSets.size();
    switch (nEffect)
    {
    case SEffectLod::SPECULAR:
        return !bKnownSet || vColorSets[nSet].m_bUseSpecular;
    case SEffectLod::TRANSMISSION:
        return !bKnownSet || vColorSets[nSet].m_bUseTransmission;
    case SEffectLod::DETAIL:
        return !material.m_astrLayerFiles[SCompilerMaterial::LAYER_DETAIL].empty();
    case SEffectLod::BRANCH_SEAM_SMOOTHING:
        return material.HasFlag(SCompilerMaterial::kFlagBlendBranchIntersections);
    default:
        return true;
    }
}

void ForceUnavailableEffects(SCompilerMaterial& material, const std::vector<SCompilerColorSet>& vColorSets)
{
    // These are the four effects that IsEffectAvailable can refuse; a new case there needs an
    // entry here too. Levels are only lowered, so an effect that becomes available again stays at
    // 0.
    for (const int nEffect :
         {SEffectLod::SPECULAR, SEffectLod::TRANSMISSION, SEffectLod::DETAIL, SEffectLod::BRANCH_SEAM_SMOOTHING})
    {
        if (IsEffectAvailable(material, vColorSets, nEffect))
            continue;
        for (SEffectLod& lod : material.m_vEffectLods)
            lod.m_anEffects[nEffect] = 0;
    }
}

void FitEffectLods(std::vector<SEffectLod>& vLods, int nLodCount)
{
    // Existing leading records are kept. A negative count is treated as 0, since the cast would
    // otherwise ask for an enormous list.
    vLods.resize(nLodCount > 0 ? static_cast<size_t>(nLodCount) : 0, SEffectLod::LowerLodDefault());
}

std::pair<std::string, std::string> FaceCullingLabels(int nCulling)
{
    if (nCulling == 0)
        return {"None", "Back"};
    if (nCulling == 2)
        return {"Front", "None"};
    return {"Back", "None"};
}
