// Throughput of the lightmap layout packer.

#include "geometry/LightmapLayoutPacker.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{

// Packs a layout of random piece sizes into a 1024 texel square, the whole
// search included (exponent search, growth and refinement).
void PackLightmapLayout(benchmark::State& cState)
{
    const int nEntries = static_cast<int>(cState.range(0));
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> side(1.0f, 40.0f);
    std::vector<LightmapPackEntry> vRequests(static_cast<size_t>(nEntries));
    for (LightmapPackEntry& e : vRequests)
    {
        e.m_fWidth = side(rng);
        e.m_fHeight = side(rng);
    }

    std::vector<LightmapPackEntry> vEntries;
    std::vector<LightmapPackEntry*> vPointers(vRequests.size());
    for (auto _ : cState)
    {
        cState.PauseTiming();
        vEntries = vRequests;
        for (size_t i = 0; i < vEntries.size(); ++i)
            vPointers[i] = &vEntries[i];
        float afSize[2] = {1024.0f, 1024.0f};
        cState.ResumeTiming();

        const bool bPacked = LightmapLayoutPacker::ComputeLightmapLayout(vPointers, afSize);
        benchmark::DoNotOptimize(bPacked);
        benchmark::DoNotOptimize(vEntries.data());
    }
    cState.counters["entries/s"] =
        benchmark::Counter(static_cast<double>(nEntries), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(PackLightmapLayout)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
