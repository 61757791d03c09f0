#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The seed values a new generator starts with. They are read from the shared
// random table at places given by the construction time in seconds, so two
// generators made in the same second start alike and a later second gives
// other seeds.
class NewGeneratorSeeds
{
public:
    // Seconds since the epoch, wrapped to 32 bits.
    using Clock = uint32_t (*)();

    // The construction time: the installed clock, else the system's.
    static uint32_t Now();
    // Installs the clock that Now reads (null: the system's); answers the
    // previous one, so a test can put it back. GUI thread only.
    static Clock SetClock(Clock pClock);

    // Integer part of r x 2^31; never negative for a table value in (0, 1).
    static int32_t FromTableValue(float fValue);
    // One seed per template seed, drawn in order from a stream started at
    // the time.
    static std::vector<int32_t> TemplateSeeds(uint32_t uiTime, size_t nCount);
    // "Random Seeds:Generation": the table entry after (time + 1000) mod 9999.
    static int32_t GenerationSeed(uint32_t uiTime);
    // "Random Seeds:Forces": one draw from a stream started at time + 300.
    static int32_t ForcesSeed(uint32_t uiTime);
};
