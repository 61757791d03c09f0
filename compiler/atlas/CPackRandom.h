#pragma once

#include <cstdint>

// The packer's draws: a linear congruential sequence of its own, seeded per
// pack, drawing 0 to 32767. Layouts come out the same on every platform and
// no process-wide random state is touched.
class CPackRandom
{
public:
    static const uint32_t kLargestDraw = 0x7fff;

    explicit CPackRandom(int nSeed) : m_uiState(static_cast<uint32_t>(nSeed)) {}

    // The next draw, 0 to kLargestDraw.
    uint32_t Next()
    {
        m_uiState = m_uiState * 214013u + 2531011u;
        return (m_uiState >> 16) & kLargestDraw;
    }

private:
    uint32_t m_uiState;
};
