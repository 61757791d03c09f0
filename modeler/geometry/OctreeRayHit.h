#pragma once

#include <cstdint>

// One hit of a ray against a node-skin triangle, as the all-hits query
// reports it: eight four-byte values.
struct OctreeRayHit
{
    std::uint32_t m_uiFirstIndex; // position of the triangle's first index in the skin's index list
    float m_afNormal[3];          // unit plane normal of the stored positions
    float m_afPosition[3];        // hit point, anchor added for anchored skins
    float m_fDistance;            // t along the ray direction
};

static_assert(sizeof(OctreeRayHit) == 32, "eight four-byte values");
