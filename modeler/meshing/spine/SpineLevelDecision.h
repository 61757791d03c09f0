#pragma once

#include <cstdint>

// What one level of detail of a spine keeps: its branch surface, cap and
// fronds, and how many fronds it makes.
struct SpineLevelDecision
{
    bool m_bNoBranch = false;
    bool m_bNoCap = false;
    bool m_bNoFronds = false;
    int32_t m_nFrondCount = 1;
};
