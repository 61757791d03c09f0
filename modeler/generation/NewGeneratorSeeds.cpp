/*
 * Turns a construction time in seconds into the starting seeds of a new generator. Each seed
 * function opens its own RandomStream at the time plus a fixed offset, draws from it and scales
 * each draw to a non-negative 32-bit integer. No stream is carried from one function to another,
 * and only the installed clock is kept between calls.
 */
#include "generation/NewGeneratorSeeds.h"

#include "node/RandomStream.h"

#include <cstdint>
#include <ctime>

namespace
{
const float kTwoPow31 = 2147483648.0f;
const uint32_t kGenerationOffset = 1000;
const uint32_t kForcesOffset = 300;

NewGeneratorSeeds::Clock s_pClock = nullptr;
} // namespace

uint32_t NewGeneratorSeeds::Now()
{
    if (s_pClock != nullptr)
        return s_pClock();
    return static_cast<uint32_t>(std::time(nullptr));
}

NewGeneratorSeeds::Clock NewGeneratorSeeds::SetClock(Clock pClock)
{
    const Clock pPrevious = s_pClock;
    s_pClock = pClock;
    return pPrevious;
}

int32_t NewGeneratorSeeds::FromTableValue(float fValue)
{
    // Table values lie in (0, 1); anything else (never from the table) is
    // kept inside the Integer range rather than overflowing the conversion.
    if (!(fValue > 0.0f))
        return 0;
    if (fValue >= 1.0f)
        return INT32_MAX;
    // The factor is a power of two, so the product is exact: 0.5 gives 1073741824, and the largest
    // float below 1 gives 2^31 - 128, which still fits.
    return static_cast<int32_t>(fValue * kTwoPow31);
}

std::vector<int32_t> NewGeneratorSeeds::TemplateSeeds(uint32_t uiTime, size_t nCount)
{
    RandomStream stream(uiTime);
    std::vector<int32_t> seeds;
    seeds.reserve(nCount);
    for (size_t i = 0; i < nCount; ++i)
        seeds.push_back(FromTableValue(stream.Next()));
    return seeds;
}

int32_t NewGeneratorSeeds::GenerationSeed(uint32_t uiTime)
{
    RandomStream stream(uiTime + kGenerationOffset);
    return FromTableValue(stream.Next());
}

int32_t NewGeneratorSeeds::ForcesSeed(uint32_t uiTime)
{
    RandomStream stream(uiTime + kForcesOffset);
    return FromTableValue(stream.Next());
}
