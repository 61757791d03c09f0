/*
 * Names the effect levels, builds the reduced record for lower LODs and compares two records.
 */
#include "tree/SEffectLod.h"

#include <initializer_list>

namespace
{
// Indexed by EEffect, so a new effect needs its name at the same position.
const char* const kEffectNames[SEffectLod::EFFECT_COUNT] = {
    "Lighting",     "Contrast",      "Specular",      "Transmission", "Detail",              "Lod",
    "ShadowCast",   "ShadowReceive", "ShadowSmooth",  "FaceCulling",  "BranchSeamSmoothing", "HueVariation",
};
} // namespace

const char* SEffectLod::EffectName(int nEffect)
{
    return nEffect >= 0 && nEffect < EFFECT_COUNT ? kEffectNames[nEffect] : "";
}

SEffectLod SEffectLod::LowerLodDefault()
{
    // Starts with all twelve levels at 1 and clears four; the wind LOD stays 3.
    SEffectLod effectLod;
    for (int nEffect : {LIGHTING, TRANSMISSION, BRANCH_SEAM_SMOOTHING, HUE_VARIATION})
        effectLod.m_anEffects[nEffect] = 0;
    return effectLod;
}

bool SEffectLod::operator==(const SEffectLod& other) const
{
    for (int i = 0; i < EFFECT_COUNT; ++i)
    {
        if (m_anEffects[i] != other.m_anEffects[i])
            return false;
    }
    return m_nWindLod == other.m_nWindLod;
}
