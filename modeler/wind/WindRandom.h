#pragma once

#include <cstdint>

// The random source of one wind simulation: 15-bit values 0..32767 from a
// linear congruential sequence. Each state owns one, so models never share
// or reseed each other's gusts; a test seeds it to replay a run.
class WindRandom
{
public:
    static constexpr int kMaximum = 32767;

    // Seeded from the calendar time, mixed with a count of the sources made,
    // so that two models opened in the same second gust differently.
    WindRandom();
    explicit WindRandom(uint32_t uiSeed) : m_uiState(uiSeed) {}

    void Seed(uint32_t uiSeed) { m_uiState = uiSeed; }
    // The next value, 0..32767.
    int Next();
    // The next value divided by 32767, in [0, 1].
    float NextUnit() { return static_cast<float>(Next()) / static_cast<float>(kMaximum); }

private:
    uint32_t m_uiState;
};
