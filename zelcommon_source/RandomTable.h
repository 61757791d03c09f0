#pragma once

#include <cstdint>

// The one constant table every random draw of the system reads. It is data of
// the program, never written, so it may be read from any thread.
constexpr uint32_t RandomTableSize = 10000;

extern const float* const RandomTable;

// Advances a table cursor by one and returns the entry it lands on. The cursor
// moves before the read and wraps to 0 past the last entry, so a cursor holding
// any value (also one stored out of range) reads inside the table.
inline float RandomTableNext(uint32_t& index)
{
    index = (index >= RandomTableSize - 1) ? 0 : index + 1;
    return RandomTable[index];
}
