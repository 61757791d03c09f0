#pragma once

#include <cfloat>
#include <cstdint>

// One triangle of a zone's finest mesh skin as a place for children: where
// its indices start, how well it scores for placement and its area. An entry
// made by growing a list holds the unfilled marks below until it is filled.
struct ZoneCandidate
{
    int32_t m_nFirstIndex = 0xFFFF; // 3 x triangle number in the skin's index list
    float m_fScore = -FLT_MAX;
    float m_fArea = 0.0f;
};
