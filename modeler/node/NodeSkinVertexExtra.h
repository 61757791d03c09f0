#pragma once

#include <cstdint>

// Per-vertex side record of a node skin, kept parallel to the vertices and
// never sent to the graphics card: 16 four-byte values.
struct NodeSkinVertexExtra
{
    float m_afDetailSource[2];      // 0-1, set by generators; ray casts interpolate them
    float m_afAmbientOcclusion[4];  // 2-5, three direction values and the occlusion factor (1 = unoccluded)
    std::int32_t m_nBoneId;         // 6
    float m_afBaseUSpan[2];         // 7-8, 7 is the UOffset; interpolated by ray casts
    float m_afDetailUSpan[2];       // 9-10, interpolated by ray casts
    float m_afGrowthVelocity[3];    // 11-13, carried by the raw export
    float m_afUnwrappedUv[2];       // 14-15, lightmap texture coordinates

    // Ambient occlusion (1, 0, 0, 1), everything else 0.
    NodeSkinVertexExtra();

    // Values 0-13 to 0 except the occlusion record, which becomes (0, 0, 1, 1);
    // the unwrapped coordinates stay.
    void ResetKeepingUnwrappedUv();
};

static_assert(sizeof(NodeSkinVertexExtra) == 64, "16 four-byte values");
