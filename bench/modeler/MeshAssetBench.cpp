// Quad pairing and the unwrap check on a wavy grid of 2,000 and 20,000
// triangles whose texture coordinates are a valid unwrap (so the check runs to
// the end). Each case also reports its pace against a plain pass over the same
// triangles (read three corners, compute the face normal and the texture box),
// measured in the same run: a near-linear pass keeps that ratio at both sizes.

#include "assets/MeshQuads.h"
#include "assets/MeshUnwrapCheck.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace
{
// A grid of columns x rows cells, two triangles each, rippled in z.
SMeshAsset WavyGrid(int nTriangles)
{
    const int nColumns = nTriangles == 2000 ? 40 : 125;
    const int nRows = nTriangles / (2 * nColumns);
    SMeshAsset mesh;
    mesh.Name = "Grid";
    SMeshLod& lod = mesh.Lods[0];
    for (int y = 0; y <= nRows; ++y)
        for (int x = 0; x <= nColumns; ++x)
        {
            SMeshVertex v;
            const float fx = static_cast<float>(x) * 0.1f;
            const float fy = static_cast<float>(y) * 0.1f;
            v.Position = ZelVector3(fx, fy, 0.05f * std::sin(fx * 3.0f) * std::cos(fy * 2.0f));
            v.Normal = ZelVector3(0.0f, 0.0f, 1.0f);
            v.TexCoords[0] = static_cast<float>(x) / nColumns;
            v.TexCoords[1] = static_cast<float>(y) / nRows;
            lod.Vertices.push_back(v);
        }
    auto at = [nColumns](int x, int y) { return static_cast<uint32_t>(y * (nColumns + 1) + x); };
    for (int y = 0; y < nRows; ++y)
        for (int x = 0; x < nColumns; ++x)
            lod.Indices.insert(lod.Indices.end(),
                               {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y), at(x + 1, y + 1), at(x, y + 1)});
    return mesh;
}

// Seconds of the plain pass over the level's triangles, the median of five.
double MedianSecondsOfFacePass(const SMeshLod& lod)
{
    std::vector<double> vSeconds;
    for (int nPass = 0; nPass < 5; ++nPass)
    {
        const auto start = std::chrono::steady_clock::now();
        float afSum[3] = {0.0f, 0.0f, 0.0f};
        float afBox[4] = {1e30f, 1e30f, -1e30f, -1e30f};
        for (size_t i = 0; i + 2 < lod.Indices.size(); i += 3)
        {
            const SMeshVertex& a = lod.Vertices[lod.Indices[i]];
            const SMeshVertex& b = lod.Vertices[lod.Indices[i + 1]];
            const SMeshVertex& c = lod.Vertices[lod.Indices[i + 2]];
            const float e1[3] = {b.Position.x - a.Position.x, b.Position.y - a.Position.y, b.Position.z - a.Position.z};
            const float e2[3] = {c.Position.x - a.Position.x, c.Position.y - a.Position.y, c.Position.z - a.Position.z};
            afSum[0] += e1[1] * e2[2] - e1[2] * e2[1];
            afSum[1] += e1[2] * e2[0] - e1[0] * e2[2];
            afSum[2] += e1[0] * e2[1] - e1[1] * e2[0];
            for (const SMeshVertex* p : {&a, &b, &c})
            {
                afBox[0] = std::min(afBox[0], p->TexCoords[0]);
                afBox[1] = std::min(afBox[1], p->TexCoords[1]);
                afBox[2] = std::max(afBox[2], p->TexCoords[0]);
                afBox[3] = std::max(afBox[3], p->TexCoords[1]);
            }
        }
        benchmark::DoNotOptimize(afSum);
        benchmark::DoNotOptimize(afBox);
        vSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(vSeconds.begin(), vSeconds.end());
    return vSeconds[vSeconds.size() / 2];
}

void SetCounters(benchmark::State& state, const SMeshLod& lod, double dSeconds)
{
    const double dTriangles = static_cast<double>(lod.Indices.size() / 3);
    const double dIterations = static_cast<double>(state.iterations());
    state.counters["triangles"] = dTriangles;
    state.counters["triangles/s"] = benchmark::Counter(dTriangles * dIterations, benchmark::Counter::kIsRate);
    // The pass's time over the plain face pass's: the goal is at least 1/100,
    // the same at both sizes.
    if (dSeconds > 0.0)
        state.counters["face_pass/pass"] = MedianSecondsOfFacePass(lod) * dIterations / dSeconds;
}

void BuildQuads(benchmark::State& state)
{
    SMeshAsset mesh = WavyGrid(static_cast<int>(state.range(0)));
    SMeshLod& lod = mesh.Lods[0];
    double dSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        BuildQuadIndices(lod);
        benchmark::DoNotOptimize(lod.QuadIndices.data());
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Nearly every triangle finds its partner in the rippled grid.
    state.counters["quads"] = static_cast<double>(lod.QuadIndices.size() / 4);
    SetCounters(state, lod, dSeconds);
}
BENCHMARK(BuildQuads)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void CheckUnwrap(benchmark::State& state)
{
    SMeshAsset mesh = WavyGrid(static_cast<int>(state.range(0)));
    double dSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        CheckUnwrappedUVs(mesh, 0);
        benchmark::DoNotOptimize(mesh.Lods[0].Vertices.data());
        dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (!mesh.HasUnwrappedUVs)
        state.SkipWithError("the grid's unwrap was taken as overlapping");
    SetCounters(state, mesh.Lods[0], dSeconds);
}
BENCHMARK(CheckUnwrap)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
} // namespace
