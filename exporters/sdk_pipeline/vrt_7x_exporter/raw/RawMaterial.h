#pragma once

#include "Formats/RawTreeSchema.h"

#include <cstdint>
#include <string>

// Bits of a raw material's flag word. Bits 0 to 6 come from the raw file;
// the usage marks above them are written by later steps.
enum ERawMaterialFlag : uint32_t
{
    RAW_MATERIAL_OPAQUE = 1u << 0,
    RAW_MATERIAL_USE_SPECULAR = 1u << 1,
    RAW_MATERIAL_USE_TRANSMISSION = 1u << 2,
    RAW_MATERIAL_USE_BRANCH_SEAM_BLENDING = 1u << 3,
    RAW_MATERIAL_FADE_TO_BILLBOARD = 1u << 4,
    RAW_MATERIAL_WIND_LEAF_GROUP2 = 1u << 5,
    RAW_MATERIAL_FLIP_NORMAL_GREEN = 1u << 6,
    // Usage marks: geometry of the first LOD, then one bit per geometry kind.
    RAW_MATERIAL_USED_BY_FIRST_LOD = 1u << 7,
    RAW_MATERIAL_USED_BY_BRANCH = 1u << 8,
    RAW_MATERIAL_USED_BY_CAP = 1u << 9,
    RAW_MATERIAL_USED_BY_LEAF = 1u << 10,
    RAW_MATERIAL_USED_BY_FACING_LEAF = 1u << 11,
    RAW_MATERIAL_USED_BY_FROND = 1u << 12,
    RAW_MATERIAL_USED_BY_MESH = 1u << 13
};

// The name of the blank material the reader appends after the file's own.
const char* const RAW_BLANK_MATERIAL_NAME = "__Blank__";

struct SRawMaterial
{
    int32_t     m_nID = -1;
    std::string m_strName;
    std::string m_strUserData;
    uint32_t    m_uiDiffuse = 0xFFFFFFFFu;
    uint32_t    m_uiAmbient = 0xFF808080u;
    uint32_t    m_uiSpecular = 0xFF191919u;
    uint32_t    m_uiTransmission = 0xFF545454u;
    float       m_fShininess = 0.1f;
    float       m_fLightScalar = 1.0f;
    float       m_fAlphaScalar = 1.5f;
    float       m_fContrast = 0.5f;
    float       m_fViewDependence = 0.75f;
    float       m_fShadowLightness = 0.5f;
    int32_t     m_nCulling = 0;
    float       m_fBranchBlendWeight = 2.0f;
    float       m_fBranchBlendContrast = 0.0f;
    uint32_t    m_uiDiffuseColor = 0;
    float       m_fDiffuseAmount = 0.0f;
    uint32_t    m_uiDetailColor = 0;
    float       m_fDetailAmount = 0.0f;
    std::string m_astrTextures[RAW_TEXTURE_LAYER_COUNT];
    // Filled only by texture copying.
    std::string m_astrAlphaTextures[RAW_TEXTURE_LAYER_COUNT];
    int32_t     m_anRenderStates[RAW_RENDER_STATE_VALUE_COUNT] = {1, 1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 0, 0};
    uint32_t    m_uiFlags = RAW_MATERIAL_USE_SPECULAR | RAW_MATERIAL_USE_TRANSMISSION;
};
