// The mesh dialog regenerates its cutout card at every pivot move, so one
// Generate on a large texture must stay well inside a frame. Each case
// reports runs per second and, as the limit measured in the same run, how
// many plain passes over every alpha byte of the same image take as long as
// one Generate.

#include "geometry/CutoutGeometry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace
{

constexpr int32_t kSide = 1024;

// A leaf-like blob: an opaque ellipse on a transparent ground.
std::vector<uint8_t> LeafImage()
{
    std::vector<uint8_t> vPixels(static_cast<size_t>(kSide) * kSide * 4u, 90);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
        {
            const double dx = (x - 512.0) / 300.0, dy = (y - 540.0) / 460.0;
            vPixels[(static_cast<size_t>(y) * kSide + static_cast<size_t>(x)) * 4u + 3u] =
                dx * dx + dy * dy < 1.0 ? 255 : 0;
        }
    return vPixels;
}

// Seconds per plain pass counting the opaque alpha bytes.
double AlphaPassSeconds(const std::vector<uint8_t>& vPixels)
{
    constexpr int kPasses = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < kPasses; ++n)
    {
        size_t nOpaque = 0;
        for (size_t i = 3; i < vPixels.size(); i += 4)
            nOpaque += vPixels[i] > 10 ? 1u : 0u;
        benchmark::DoNotOptimize(nOpaque);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kPasses;
}

void Generate(benchmark::State& state, uint32_t eAlgorithm)
{
    const std::vector<uint8_t> vPixels = LeafImage();
    const SCutoutImage sImage{kSide, kSide, 4, vPixels.data(), vPixels.size()};
    CutoutSettings s;
    s.m_eAlgorithm = eAlgorithm;
    s.m_nPoints = 20;
    s.m_nWidthSteps = 20;
    s.m_nHeightSteps = 20;
    s.m_fPivotX = 0.0f;
    s.m_fMinArea = 0.001f;
    CutoutGeometry g;
    g.SetImage(&sImage);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        g.Generate(&s);
        benchmark::DoNotOptimize(g.GetMesh().data());
    }
    const double dSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / state.iterations();
    state.counters["runs/s"] = 1.0 / dSeconds;
    state.counters["alpha_passes_per_run"] = dSeconds / AlphaPassSeconds(vPixels);
}

void BM_CutoutAdaptive20(benchmark::State& state) { Generate(state, 0); }
void BM_CutoutGrid20x20(benchmark::State& state) { Generate(state, 1); }

} // namespace

BENCHMARK(BM_CutoutAdaptive20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutoutGrid20x20)->Unit(benchmark::kMillisecond);
