#pragma once

#include "ZelVector2.h"
#include "ZelVector3.h"

#include <cstddef>
#include <cstdint>

// One vertex of a loaded tree: 38 four-byte components whose order the raw
// tree writer relies on (component k lies at byte 4k).
struct SCompilerVertex
{
    ZelVector3 m_vAnchor;                                   // 0-2
    ZelVector3 m_vPosition;                                 // 3-5, relative to the anchor
    ZelVector3 m_vLodPosition;                              // 6-8
    ZelVector3 m_vNormal;                                   // 9-11
    ZelVector3 m_vTangent;                                  // 12-14
    ZelVector3 m_vBinormal;                                 // 15-17
    ZelVector2 m_vTexCoord;                                 // 18-19
    ZelVector2 m_vDetailTexCoord;                           // 20-21
    ZelVector2 m_vLightmapTexCoord;                         // 22-23
    float m_afWindData[4] = {0.0f, 0.0f, 0.0f, 0.0f};       // 24-27
    ZelVector3 m_vWindExtra;                                // 28-30
    float m_fAmbientOcclusion = 1.0f;                       // 31
    int32_t m_nBoneIndex = -1;                              // 32, -1: no bone
    ZelVector3 m_vBlendTexCoord{0.0f, 0.0f, 1.0f};          // 33-35, blended index set only
    ZelVector2 m_vBlendDetailTexCoord;                      // 36-37, blended index set only

    static const size_t kComponentCount = 38;
};

static_assert(sizeof(SCompilerVertex) == SCompilerVertex::kComponentCount * 4,
              "SCompilerVertex holds 38 four-byte components");
static_assert(offsetof(SCompilerVertex, m_afWindData) == 24 * 4, "wind data starts at component 24");
static_assert(offsetof(SCompilerVertex, m_nBoneIndex) == 32 * 4, "the bone index is component 32");
static_assert(offsetof(SCompilerVertex, m_vBlendDetailTexCoord) == 36 * 4,
              "the blend detail coordinates are components 36-37");
