#pragma once

#include <cstdint>

// The seed id of a node drawn by hand. A forked spine hangs a child placed
// past its fork on its second arm when the child's seed id is odd and on its
// first arm when it is even, so the id is made to match the arm the stroke
// started on.
class HandDrawnSeed
{
public:
    // One draw from a stream started at the time, as an integer (the value
    // times 2^31); part 1 makes it even and part 2 odd (each by adding 1 when
    // needed), any other part keeps it.
    static uint32_t Make(uint32_t uiTime, int nSpinePart);
};
