#pragma once

#include <cstdint>

// Where a child sits on its parent's spine, as the parent's placement fills
// it and its surface query reads it back: the parent part (0 the spine,
// 1 and 2 the forks), the index of the spine point before the attachment and
// the distance from that point along the spine. A welding node owns one,
// zeroed when it is made.
class PlacementContext
{
public:
    int32_t m_nPart = 0;
    int32_t m_nPointIndex = 0;
    float m_fDistance = 0.0f;
};
