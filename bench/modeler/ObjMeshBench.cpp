// The OBJ reader on a file of 100,000 triangles (a rippled grid with texture
// coordinates, no normals, so they are generated), and the whole level load
// on the same file. Each reports triangles per second and its pace against a
// plain parse of the same file measured in the same run: the file's bytes
// read and every number on every line converted, with nothing built.

#include "ZelTextScanner.h"
#include "assets/CAssets.h"
#include "assets/ObjMeshFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const int kColumns = 250;
const int kRows = 200; // 2 x 250 x 200 = 100,000 triangles

// The grid written into the temporary folder for one benchmark run.
class ScopedGridFile
{
public:
    ScopedGridFile()
        : m_strPath((std::filesystem::temp_directory_path() /
                     ("verdaxion_bench_grid_" + std::to_string(::getpid()) + ".obj"))
                        .string())
    {
        std::ofstream out(m_strPath, std::ios::binary);
        char acLine[128];
        for (int y = 0; y <= kRows; ++y)
            for (int x = 0; x <= kColumns; ++x)
            {
                const float fx = static_cast<float>(x) * 0.1f;
                const float fy = static_cast<float>(y) * 0.1f;
                std::snprintf(acLine, sizeof(acLine), "v %.5f %.5f %.5f\n", fx, fy,
                              0.05f * std::sin(fx * 3.0f) * std::cos(fy * 2.0f));
                out << acLine;
            }
        for (int y = 0; y <= kRows; ++y)
            for (int x = 0; x <= kColumns; ++x)
            {
                std::snprintf(acLine, sizeof(acLine), "vt %.5f %.5f\n", static_cast<float>(x) / kColumns,
                              static_cast<float>(y) / kRows);
                out << acLine;
            }
        auto at = [](int x, int y) { return y * (kColumns + 1) + x + 1; };
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x)
            {
                std::snprintf(acLine, sizeof(acLine), "f %d/%d %d/%d %d/%d\nf %d/%d %d/%d %d/%d\n", at(x, y),
                              at(x, y), at(x + 1, y), at(x + 1, y), at(x + 1, y + 1), at(x + 1, y + 1), at(x, y),
                              at(x, y), at(x + 1, y + 1), at(x + 1, y + 1), at(x, y + 1), at(x, y + 1));
                out << acLine;
            }
    }
    ~ScopedGridFile()
    {
        std::error_code error;
        std::filesystem::remove(m_strPath, error);
    }
    ScopedGridFile(const ScopedGridFile&) = delete;
    ScopedGridFile& operator=(const ScopedGridFile&) = delete;

    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
};

// Seconds of the plain parse of the file, the median of five: read it in
// chunks and convert every number (floats, and the integers of face corners).
double MedianSecondsOfPlainParse(const std::string& strPath)
{
    std::vector<double> vSeconds;
    std::vector<char> buffer(1 << 16);
    for (int nPass = 0; nPass < 5; ++nPass)
    {
        const auto start = std::chrono::steady_clock::now();
        FILE* pFile = std::fopen(strPath.c_str(), "rb");
        if (pFile == nullptr)
            return 0.0;
        double dSum = 0.0;
        std::string carry;
        size_t nRead = 0;
        while ((nRead = std::fread(buffer.data(), 1, buffer.size(), pFile)) > 0)
        {
            carry.append(buffer.data(), nRead);
            const size_t nEnd = carry.rfind('\n');
            if (nEnd == std::string::npos)
                continue;
            const char* p = carry.data();
            const char* const pEnd = carry.data() + nEnd;
            while (p < pEnd)
            {
                if ((*p >= '0' && *p <= '9') || *p == '-')
                {
                    float f = 0.0f;
                    const std::from_chars_result r = std::from_chars(p, pEnd, f);
                    dSum += f;
                    p = r.ptr == p ? p + 1 : r.ptr;
                }
                else
                    ++p;
            }
            carry.erase(0, nEnd + 1);
        }
        std::fclose(pFile);
        benchmark::DoNotOptimize(dSum);
        vSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(vSeconds.begin(), vSeconds.end());
    return vSeconds[vSeconds.size() / 2];
}

void SetCounters(benchmark::State& state, const std::string& strPath, size_t nTriangles, double dSeconds)
{
    const double dIterations = static_cast<double>(state.iterations());
    state.counters["triangles"] = static_cast<double>(nTriangles);
    state.counters["triangles/s"] =
        benchmark::Counter(static_cast<double>(nTriangles) * dIterations, benchmark::Counter::kIsRate);
    // The plain parse's time over this pass's: the goal is at least 1/10.
    if (dSeconds > 0.0)
        state.counters["plain_parse/pass"] = MedianSecondsOfPlainParse(strPath) * dIterations / dSeconds;
}

void ReadObj100k(benchmark::State& state)
{
    const ScopedGridFile grid;
    const std::string& strPath = grid.Path();
    size_t nTriangles = 0;
    double dSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        SMeshAsset mesh;
        ZelTextScanner scanner;
        scanner.SetNumbersAsReals(true);
        scanner.SetSpaceSeparates(true);
        scanner.SetQuotedStrings(true);
        if (!scanner.Open(strPath.c_str()))
        {
            state.SkipWithError("the grid file did not open");
            return;
        }
        ReadObjMeshLod(scanner, mesh, 0, strPath.c_str());
        scanner.Close();
        nTriangles = mesh.Lods[0].Indices.size() / 3;
        benchmark::DoNotOptimize(mesh.Lods[0].Vertices.data());
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (nTriangles != static_cast<size_t>(2 * kColumns * kRows))
        state.SkipWithError("the grid did not read whole");
    SetCounters(state, strPath, nTriangles, dSeconds);
}
BENCHMARK(ReadObj100k)->Unit(benchmark::kMillisecond);

// Reading, finishing, quads, radii and the unwrap check of one level.
void LoadObjLevel100k(benchmark::State& state)
{
    const ScopedGridFile grid;
    CAssets assets(nullptr);
    SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh("Grid", -1));
    mesh.Lods[0].FileName = grid.Path();
    double dSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        assets.LoadMeshLod(mesh, 0);
        benchmark::DoNotOptimize(mesh.Lods[0].Vertices.data());
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (mesh.Lods[0].Indices.size() / 3 != static_cast<size_t>(2 * kColumns * kRows))
        state.SkipWithError("the grid did not load whole");
    SetCounters(state, grid.Path(), mesh.Lods[0].Indices.size() / 3, dSeconds);
}
BENCHMARK(LoadObjLevel100k)->Unit(benchmark::kMillisecond);
} // namespace
