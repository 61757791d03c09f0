// Throughput of the core containers.

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "Core/Array.h"
#include "Core/Map.h"

using namespace Verdaxion;

namespace
{

// The array is built and destroyed inside the timed loop with no reserve, so each iteration pays
// for growth from empty as well as for nCount appends.
void ArrayPushBack(benchmark::State& cState)
{
    const int64_t nCount = cState.range(0);
    for (auto _ : cState)
    {
        CArray<float> aValues;
        for (int64_t i = 0; i < nCount; ++i)
            aValues.push_back(float(i));
        benchmark::DoNotOptimize(aValues.data());
    }
    cState.SetItemsProcessed(cState.iterations() * nCount);
}
BENCHMARK(ArrayPushBack)->Arg(1000)->Arg(100000);

std::vector<unsigned int> ShuffledKeys(int64_t nCount)
{
    std::vector<unsigned int> aKeys(static_cast<size_t>(nCount));
    // The product is taken in size_t and cut to 32 bits; with 64-bit size_t, i = 2 gives
    // 5308871522 - 4294967296 = 1013904226. The multiplier is odd, so no two indices below 2^32
    // share a key.
    for (size_t i = 0; i < aKeys.size(); ++i)
        aKeys[i] = static_cast<unsigned int>(i * 2654435761u);
    // The fixed seed keeps the key order the same from run to run.
    std::shuffle(aKeys.begin(), aKeys.end(), std::mt19937(42));
    return aKeys;
}

void MapInsert(benchmark::State& cState)
{
    const std::vector<unsigned int> aKeys = ShuffledKeys(cState.range(0));
    for (auto _ : cState)
    {
        CMap<unsigned int, unsigned int> cMap(10);
        for (unsigned int uiKey : aKeys)
            cMap[uiKey] = uiKey;
        benchmark::DoNotOptimize(cMap.size());
    }
    cState.SetItemsProcessed(cState.iterations() * cState.range(0));
}
BENCHMARK(MapInsert)->Arg(1000)->Arg(100000);

void MapFind(benchmark::State& cState)
{
    const std::vector<unsigned int> aKeys = ShuffledKeys(cState.range(0));
    // Filled once before timing, so only lookups are measured, and every lookup is for a key that
    // was inserted.
    CMap<unsigned int, unsigned int> cMap(10);
    for (unsigned int uiKey : aKeys)
        cMap[uiKey] = uiKey;

    size_t uiNext = 0;
    for (auto _ : cState)
    {
        benchmark::DoNotOptimize(cMap.find(aKeys[uiNext]));
        // Wraps at the end of the keys; the count must not be zero, or the modulo divides by zero.
        uiNext = (uiNext + 1) % aKeys.size();
    }
    cState.SetItemsProcessed(cState.iterations());
}
BENCHMARK(MapFind)->Arg(1000)->Arg(100000);

} // namespace
