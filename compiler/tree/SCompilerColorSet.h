#pragma once

#include <cstdint>

// The lighting values that materials of a loaded tree share. Colours are
// packed alpha << 24 | blue << 16 | green << 8 | red, as the model file
// holds them.
struct SCompilerColorSet
{
    uint32_t m_uiAmbient = 0xff4c4c4cu;
    uint32_t m_uiDiffuse = 0xffffffffu;
    uint32_t m_uiSpecular = 0xff191919u;
    uint32_t m_uiTransmission = 0xffffffffu;
    float m_fShininess = 13.6f;
    float m_fLightScalar = 1.0f;
    float m_fDiffuseAlphaScalar = 1.5f;
    float m_fContrast = 0.25f;
    float m_fTransmissionViewDependence = 0.75f;
    float m_fTransmissionShadowLightness = 0.5f;
    int32_t m_nCulling = 0; // 0 none, 1 back faces, 2 front faces
    bool m_bUseSpecular = true;
    bool m_bUseTransmission = true;

    // Equal in every field: a tree keeps no two equal colour sets.
    bool operator==(const SCompilerColorSet& other) const;
    bool operator!=(const SCompilerColorSet& other) const { return !(*this == other); }
};
