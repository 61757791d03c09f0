#pragma once

#include "RandomTable.h"

#include <cstdint>

// A cursor into the shared random table. Starting from a stored seed makes every
// recomputation draw the same values; copying a stream copies its position.
// Not synchronised: one stream is advanced by one thread at a time.
class RandomStream
{
public:
    // Seeds are reduced modulo 9999 (not the table size), so a fresh stream
    // stands at 0..9998 and entry 9999 is only reached by advancing.
    constexpr explicit RandomStream(uint32_t seed = 0) : m_uiIndex(seed % (RandomTableSize - 1)) {}

    float Next() { return RandomTableNext(m_uiIndex); }

    // The index is plain data: owners store it and hand it to routines that
    // draw with the same rule (curve sampling takes it by reference).
    uint32_t GetIndex() const { return m_uiIndex; }
    void SetIndex(uint32_t index) { m_uiIndex = index; }
    uint32_t& Index() { return m_uiIndex; }

    // Seed for a draw keyed on a position instead of a kept stream:
    // (x + y + z) * 2^31 truncated to 64 bits, low 32 bits taken.
    static uint32_t PointSeed(float x, float y, float z);
    // Seed from a seed property: the integer part of its value plus its
    // node edit, as an unsigned 32-bit number (the values reach 2^31 and
    // edits may push them below 0, which wraps). A NaN or a value beyond
    // the 64-bit range gives seed 0.
    static uint32_t SeedFromValue(float fValue, int32_t nEdit);

private:
    uint32_t m_uiIndex;
};

// The process-wide stream, started at seed 0 before any dynamic initialisation
// runs; new nodes take their initial seed from it.
extern RandomStream g_rsGlobal;
