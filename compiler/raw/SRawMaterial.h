#pragma once

#include "tree/SCompilerMaterial.h"

#include <cstdint>
#include <string>

// In a namespace of its own: the exporter's raw tree reader has a record of
// the same name, and the pipeline tests link both libraries.
namespace VerdaxionCompiler
{
// The values of one output "Material" element of a raw tree file except its
// ID, its name and ImageAmbient. Two records are the same output material
// when all values are equal except BranchBlendWeight, BranchBlendContrast and
// UseBranchSeamBlending; numbers compare exactly (+0 and -0 alike, a NaN only
// equal to the same NaN), texts by bytes.
struct SRawMaterial
{
    // The effect levels in the order of the "RenderState" attributes.
    enum EEffect
    {
        LIGHTING_MODEL,
        CONTRAST,
        SPECULAR,
        TRANSMISSION,
        DETAIL,
        LOD,
        SHADOW_CAST,
        SHADOW_RECEIVE,
        SHADOW_SMOOTH,
        BRANCH_SEAM_BLENDING,
        HUE_VARIATION,
        EFFECT_COUNT
    };

    // Colour set.
    uint32_t m_uiDiffuse = 0;
    uint32_t m_uiAmbient = 0;
    uint32_t m_uiSpecular = 0;
    uint32_t m_uiTransmission = 0;
    float m_fShininess = 0.0f; // as written: (model shininess - 1) / 126
    float m_fLightScalar = 0.0f;
    float m_fAlphaScalar = 0.0f;
    float m_fContrast = 0.0f;
    float m_fViewDependence = 0.0f;
    float m_fShadowLightness = 0.0f;
    int32_t m_nCulling = 0;
    bool m_bUseSpecular = false;
    bool m_bUseTransmission = false;
    // Effects of the variant.
    int32_t m_anEffects[EFFECT_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1};
    int32_t m_nWindEffect = 3;
    bool m_bOpaque = false;
    bool m_bFadeToBillboard = false;
    bool m_bWindLeafGroup2 = false;
    // Of the model material.
    bool m_bUseBranchSeamBlending = false;
    std::string m_strUserData;
    // Output file names without folder, with extension; empty: no texture.
    std::string m_astrTextures[SCompilerMaterial::LAYER_COUNT];
    float m_fBranchBlendWeight = 0.0f;
    float m_fBranchBlendContrast = 0.0f;

    bool operator==(const SRawMaterial& other) const;
    bool operator!=(const SRawMaterial& other) const { return !(*this == other); }
};

// A strict order of the same values, consistent with ==: the key order of the
// writer's distinct-material map.
struct SRawMaterialLess
{
    bool operator()(const SRawMaterial& a, const SRawMaterial& b) const;
};
} // namespace VerdaxionCompiler
