#pragma once

#include <cstdint>

// The shader effect choice of one material at one LOD: twelve effect levels
// (1 on, 0 off) and the wind LOD. The wind LOD value is passed on unchanged
// to the raw tree and the exporter, which reads 0 None, 1 Global, 2 Branch,
// 3 Full.
struct SEffectLod
{
    // The effect levels in file order; also the order of the settings file's
    // effect elements.
    enum EEffect
    {
        LIGHTING,
        CONTRAST,
        SPECULAR,
        TRANSMISSION,
        DETAIL,
        LOD,
        SHADOW_CAST,
        SHADOW_RECEIVE,
        SHADOW_SMOOTH,
        FACE_CULLING,
        BRANCH_SEAM_SMOOTHING,
        HUE_VARIATION,
        EFFECT_COUNT
    };

    static const int32_t kWindFull = 3;

    int32_t m_anEffects[EFFECT_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int32_t m_nWindLod = kWindFull;

    // The element name of an effect level ("Lighting" ... "HueVariation");
    // empty text out of range.
    static const char* EffectName(int nEffect);

    // Every effect on, wind LOD 3: the record of a material's first LOD.
    static SEffectLod Default() { return SEffectLod(); }
    // The default with Lighting, Transmission, BranchSeamSmoothing and
    // HueVariation off: what a settings file's lists grow with after the
    // first LOD.
    static SEffectLod LowerLodDefault();

    bool operator==(const SEffectLod& other) const;
    bool operator!=(const SEffectLod& other) const { return !(*this == other); }
};
