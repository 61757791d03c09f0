// The per-pixel passes of one final billboard view between its GL draws
// (coverage into alpha, the diffuse bleed, the normal bleed), on a 1024 x
// 1024 silhouette of leaf clumps, on one thread and on all of them. Reports
// megapixels per second and, as the machine's own limit measured in the same
// run, the ratio of a memcpy of the view's pixels to the passes' time (1.0
// would mean the passes cost one copy of the image). The batch programs run
// their loops with a passive wait; run this the same way
// (OMP_WAIT_POLICY=passive), or the idle workers' spinning is measured too.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <QImage>

#include <benchmark/benchmark.h>
#include <omp.h>

#include "billboards/BillboardImagePasses.h"
#include "billboards/BleedImage.h"

namespace
{
const int kSide = 1024;

// Round clumps of leaves with soft rims: opaque inside, the rim's alpha
// falling over two pixels, transparent between them.
QImage Silhouette(bool bCoverage)
{
    QImage image(kSide, kSide, QImage::Format_RGBA8888);
    image.fill(0);
    struct SClump
    {
        float x, y, r;
    };
    std::vector<SClump> vClumps;
    uint32_t uiState = 2024u;
    auto next = [&uiState]() {
        uiState = uiState * 1664525u + 1013904223u;
        return static_cast<float>(uiState >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 90; ++i)
        vClumps.push_back({kSide * (0.15f + 0.7f * next()), kSide * (0.05f + 0.75f * next()), 20.0f + 60.0f * next()});
    for (int y = 0; y < kSide; ++y)
    {
        uchar* pRow = image.scanLine(y);
        for (int x = 0; x < kSide; ++x)
        {
            float fCover = (x > kSide / 2 - 20 && x < kSide / 2 + 20 && y > kSide * 3 / 4) ? 1.0f : 0.0f;
            for (const SClump& c : vClumps)
            {
                const float d = std::sqrt((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y));
                fCover = std::max(fCover, std::clamp((c.r - d) / 2.0f, 0.0f, 1.0f));
            }
            const uchar uiCover = static_cast<uchar>(255.0f * fCover);
            uchar* p = pRow + 4 * x;
            p[0] = bCoverage ? uiCover : static_cast<uchar>(40 + (x * 7 + y * 3) % 90);
            p[1] = bCoverage ? uiCover : static_cast<uchar>(90 + (x ^ y) % 120);
            p[2] = bCoverage ? uiCover : static_cast<uchar>(30 + (x * y) % 50);
            p[3] = bCoverage ? uiCover : 255;
        }
    }
    return image;
}

// The argument 0 stands for every processor.
int TeamSize(const benchmark::State& state)
{
    return state.range(0) > 0 ? static_cast<int>(state.range(0)) : omp_get_num_procs();
}

// Seconds to copy the view's pixels once, median of 7.
double MedianSecondsOfCopy(const QImage& image)
{
    std::vector<uchar> vTarget(static_cast<size_t>(image.sizeInBytes()));
    std::vector<double> vSeconds;
    for (int nPass = 0; nPass < 7; ++nPass)
    {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(vTarget.data(), image.constBits(), vTarget.size());
        benchmark::DoNotOptimize(vTarget.data());
        benchmark::ClobberMemory();
        vSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(vSeconds.begin(), vSeconds.end());
    return vSeconds[vSeconds.size() / 2];
}

void Report(benchmark::State& state, double dSeconds, const QImage& image)
{
    const double dPixels = static_cast<double>(image.width()) * image.height();
    state.counters["Mpixel/s"] =
        benchmark::Counter(dPixels * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    if (state.iterations() > 0 && dSeconds > 0.0)
        state.counters["vs_memcpy"] = MedianSecondsOfCopy(image) * static_cast<double>(state.iterations()) / dSeconds;
}

// One final view: the diffuse image takes the coverage as alpha and is bled,
// the normal image is bled by the coverage.
void BillboardViewPasses(benchmark::State& state)
{
    const int nThreads = omp_get_max_threads();
    omp_set_num_threads(TeamSize(state));
    const QImage coverage = Silhouette(true);
    const QImage colours = Silhouette(false);
    const int32_t nRadius = BillboardBleedRadius(kSide, kSide);
    double dSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        QImage diffuse = colours.copy();
        CopyRedIntoAlpha(coverage, diffuse);
        const QImage bled = BleedDiffuseColours(diffuse, nRadius);
        QImage normals = colours.copy();
        BleedNormalImage(normals, coverage, nRadius);
        benchmark::DoNotOptimize(bled.constBits());
        benchmark::DoNotOptimize(normals.constBits());
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    omp_set_num_threads(nThreads);
    Report(state, dSeconds, colours);
}
BENCHMARK(BillboardViewPasses)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->ArgName("threads");

// The bleed alone on the diffuse image.
void BleedDiffuseImage(benchmark::State& state)
{
    const int nThreads = omp_get_max_threads();
    omp_set_num_threads(TeamSize(state));
    QImage diffuse = Silhouette(false);
    CopyRedIntoAlpha(Silhouette(true), diffuse);
    const int32_t nRadius = BillboardBleedRadius(kSide, kSide);
    double dSeconds = 0.0;
    for (auto _ : state)
    {
        QImage image = diffuse.copy();
        const auto start = std::chrono::steady_clock::now();
        BleedImage(image, nRadius);
        benchmark::DoNotOptimize(image.constBits());
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    omp_set_num_threads(nThreads);
    Report(state, dSeconds, diffuse);
}
BENCHMARK(BleedDiffuseImage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->ArgName("threads");

// The bleed on one thread and on all of them, one after the other in every
// iteration, so that the machine's other work meets both alike: all the
// threads' speed over one thread's (at least 1.0 wherever it runs; a busy
// machine leaves fewer cores to share, never less than one).
void BleedDiffuseImageAllOverOne(benchmark::State& state)
{
    const int nThreads = omp_get_max_threads();
    QImage diffuse = Silhouette(false);
    CopyRedIntoAlpha(Silhouette(true), diffuse);
    const int32_t nRadius = BillboardBleedRadius(kSide, kSide);
    double adSeconds[2] = {0.0, 0.0}; // one thread, all
    for (auto _ : state)
    {
        for (int nRun = 0; nRun < 2; ++nRun)
        {
            omp_set_num_threads(nRun == 0 ? 1 : omp_get_num_procs());
            QImage image = diffuse.copy();
            const auto start = std::chrono::steady_clock::now();
            BleedImage(image, nRadius);
            benchmark::DoNotOptimize(image.constBits());
            adSeconds[nRun] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    omp_set_num_threads(nThreads);
    if (state.iterations() > 0 && adSeconds[1] > 0.0)
    {
        state.counters["one_thread_ms"] = adSeconds[0] * 1e3 / static_cast<double>(state.iterations());
        state.counters["all_ms"] = adSeconds[1] * 1e3 / static_cast<double>(state.iterations());
        state.counters["all/one_thread"] = adSeconds[0] / adSeconds[1];
    }
}
BENCHMARK(BleedDiffuseImageAllOverOne)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
} // namespace
