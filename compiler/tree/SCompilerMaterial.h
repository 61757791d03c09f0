#pragma once

#include "ZelTexture.h"
#include "tree/SEffectLod.h"

#include <cstdint>
#include <string>
#include <vector>

// One material of a loaded tree: its texture layers, its colour set, its
// flags and one effect-LOD record per LOD. Copying copies every field; the
// copied textures share the loaded GL textures.
struct SCompilerMaterial
{
    // The texture layers, in the model file's order.
    enum ELayer
    {
        LAYER_DIFFUSE,
        LAYER_NORMAL,
        LAYER_SPECULAR,
        LAYER_DETAIL,
        LAYER_DETAIL_NORMAL,
        LAYER_COUNT
    };

    // Bits of m_uiFlags.
    static const uint32_t kFlagAtlas = 1u << 0;                   // packed into the atlas
    static const uint32_t kFlagCopy = 1u << 1;                    // copied to the output folder
    static const uint32_t kFlagUsed = 1u << 2;                    // some geometry of the model uses it
    static const uint32_t kFlagInvertGreenChannel = 1u << 4;
    static const uint32_t kFlagBlendBranchIntersections = 1u << 5;

    // The element name of a layer ("Diffuse" ... "DetailNormal"); empty text
    // out of range.
    static const char* LayerName(int nLayer);

    bool HasFlag(uint32_t uiFlag) const { return (m_uiFlags & uiFlag) != 0; }
    void SetFlag(uint32_t uiFlag, bool bOn) { m_uiFlags = bOn ? (m_uiFlags | uiFlag) : (m_uiFlags & ~uiFlag); }

    std::string m_strName;
    int32_t m_nId = -1;            // the model file's material ID
    int32_t m_nColorSetIndex = 0;  // into the tree's colour sets
    std::string m_strUserData;
    std::string m_astrLayerFiles[LAYER_COUNT]; // absolute paths; empty: no file
    ZelTexture m_aLayerTextures[LAYER_COUNT];  // empty until a renderer loads them
    float m_fBlendWeight = 2.0f;
    float m_fBlendContrast = 0.0f;
    uint32_t m_uiFlags = 0;
    std::vector<SEffectLod> m_vEffectLods;
};
