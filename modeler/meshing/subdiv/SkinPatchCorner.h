#pragma once

#include <cstdint>

// One corner of a subdivision branch's control patch: everything the cage's
// refinement carries through to the refined vertex (28 four-byte values).
struct SkinPatchCorner
{
    float m_afPosition[3] = {};
    float m_afNormal[3] = {};        // written only in rim and lip patches
    float m_afTangent[3] = {};       // written only in rim and lip patches
    float m_afDisplacement[3] = {};  // added to the refined surface
    float m_afAuxOffset[3] = {};     // added before relaxing; zero skips it
    float m_fRelaxWeight = 0.0f;
    float m_afBaseTexCoord[2] = {};
    float m_afDetailTexCoord[2] = {};
    float m_afBlendTexCoord[2] = {}; // in the parent's base texture space
    float m_fBlendWeight = 0.0f;     // 1 = the branch's own texture
    float m_afZero[2] = {};
    float m_afWindPair[2] = {};
    uint32_t m_uiBoneId = 0;
};

static_assert(sizeof(SkinPatchCorner) == 28 * 4, "a patch corner is 28 four-byte values");
