#pragma once

#include <cstdint>

// Where one ring of a branch surface sits in its skin's vertex list: the
// ring's first vertex and its vertex count (the seam vertex counted twice).
struct RingSpan
{
    uint32_t m_uiFirstVertex = 0;
    int32_t m_nVertexCount = 0;
};
