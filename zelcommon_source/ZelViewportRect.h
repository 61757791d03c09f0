#pragma once

#include <cstdint>

// A viewport record a view keeps for its users: a flag and six integers,
// stored and returned whole.
struct ZelViewportRect
{
    int32_t m_nFlag = 0; // a bool held in a 32-bit cell
    int32_t m_anValues[6] = {0, 0, 0, 0, 0, 0};
};
