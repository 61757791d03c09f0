// Grey grids of masks and displacement maps: loading a 2048 x 2048 image
// with Smooth 3 (decode, channel, reduction and the two blur passes on every
// core), and bilinear samples of a loaded grid. Each is set against the
// machine's copy rate (memcpy of as many bytes, measured in the same run):
// the load against copying the image's bytes once, the samples against
// copying the 16 bytes of the four texels each sample reads.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "CopyLimit.h"
#include "assets/CAssets.h"
#include "assets/GreyImage.h"

namespace
{

const int kImageSide = 2048;
const float kSmooth = 3.0f;
const int kSamples = 1 << 22;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A 24-bit Targa file of smooth gradients with some grain.
std::string WriteBenchImage()
{
    const std::string strPath =
        (std::filesystem::temp_directory_path() / ("verdaxion_greybench_" + std::to_string(::getpid()) + ".tga"))
            .string();
    uint8_t header[18] = {};
    header[2] = 2;
    header[12] = kImageSide & 0xff;
    header[13] = kImageSide >> 8;
    header[14] = kImageSide & 0xff;
    header[15] = kImageSide >> 8;
    header[16] = 24;
    std::vector<uint8_t> pixels(static_cast<size_t>(kImageSide) * kImageSide * 3);
    uint32_t uiSeed = 12345u;
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        uiSeed = uiSeed * 1664525u + 1013904223u;
        pixels[i] = static_cast<uint8_t>((i / 3 % kImageSide) / 16 + (uiSeed >> 28));
    }
    std::ofstream file(strPath, std::ios::binary);
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    file.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return strPath;
}

void GreyImageSmooth3(benchmark::State& state)
{
    const std::string strPath = WriteBenchImage();
    const double dBytes = static_cast<double>(kImageSide) * kImageSide * 3.0;
    std::vector<double> vLoad, vCopy;
    std::vector<float> grid;
    int nWidth = 0;
    int nHeight = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const bool bLoaded = LoadGreyImage(grid, nWidth, nHeight, strPath, 0, kSmooth);
        vLoad.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!bLoaded)
        {
            state.SkipWithError("the image did not load");
            break;
        }
        vCopy.push_back(CopySeconds(dBytes));
    }
    std::error_code error;
    std::filesystem::remove(strPath, error);
    if (vLoad.empty() || vCopy.empty())
        return;
    const double dLoad = Median(vLoad);
    const double dCopy = Median(vCopy);
    state.counters["grid_width"] = nWidth;
    state.counters["grid_height"] = nHeight;
    state.counters["load_ms"] = dLoad * 1e3;
    state.counters["image_MB/s"] = dBytes / dLoad / 1e6;
    // The image's bytes per second against memcpy's rate.
    state.counters["load/memcpy"] = dCopy / dLoad;
}
BENCHMARK(GreyImageSmooth3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void GreyGridSamples(benchmark::State& state)
{
    const int nWidth = 1024;
    const int nHeight = 1024;
    std::vector<float> grid(static_cast<size_t>(nWidth) * nHeight);
    for (size_t i = 0; i < grid.size(); ++i)
        grid[i] = static_cast<float>(i % 251u) / 251.0f;
    std::vector<float> coords(2 * static_cast<size_t>(kSamples));
    uint32_t uiSeed = 987654321u;
    for (float& f : coords)
    {
        uiSeed = uiSeed * 1664525u + 1013904223u;
        f = static_cast<float>(uiSeed >> 8) / static_cast<float>(1u << 24) * 8.0f - 4.0f;
    }
    std::vector<double> vSample, vCopy;
    for (auto _ : state)
    {
        float fSum = 0.0f;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kSamples; ++i)
            fSum += CAssets::SampleGrid(grid.data(), nWidth, nHeight, coords[2 * static_cast<size_t>(i)],
                                        coords[2 * static_cast<size_t>(i) + 1]);
        vSample.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(fSum);
        vCopy.push_back(CopySeconds(16.0 * kSamples));
    }
    const double dSample = Median(vSample);
    const double dCopy = Median(vCopy);
    state.counters["samples/s"] = kSamples / dSample;
    // Texel bytes read per second against memcpy's rate (random access
    // cannot reach it; the ratio shows how far the lookup stays from it).
    state.counters["texel_read/memcpy"] = dCopy / dSample;
}
BENCHMARK(GreyGridSamples)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace
