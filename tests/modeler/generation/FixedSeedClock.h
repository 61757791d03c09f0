#pragma once

#include "generation/NewGeneratorSeeds.h"

#include <cstdint>

// Stands in for the seed clock of new generators while it lives, so that
// generators a test makes at different wall-clock seconds start with the
// same seeds.
class FixedSeedClock
{
public:
    explicit FixedSeedClock(uint32_t uiTime) : m_pPrevious(NewGeneratorSeeds::SetClock(&Now)) { Time() = uiTime; }
    ~FixedSeedClock() { NewGeneratorSeeds::SetClock(m_pPrevious); }
    FixedSeedClock(const FixedSeedClock&) = delete;
    FixedSeedClock& operator=(const FixedSeedClock&) = delete;

private:
    static uint32_t& Time()
    {
        static uint32_t s_uiTime = 0;
        return s_uiTime;
    }
    static uint32_t Now() { return Time(); }

    NewGeneratorSeeds::Clock m_pPrevious;
};
