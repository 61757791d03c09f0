// Ray casts and closest-point queries on a dense node skin: through the
// triangle octree against a loop over every triangle of the same skin.

#include "node/COctree.h"
#include "HostServices.h"
#include "UnownedHostServices.h"
#include "node/NodeSkin.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
constexpr int kRings = 250;
constexpr int kSegments = 250; // 2 x 250 x 250 = 125,000 triangles

// A bumpy closed sphere of radius about 5 with outward normals.
void BumpySphere(NodeSkin& skin)
{
    const float fPi = 3.14159265f;
    std::vector<float> vPositions;
    // Rings run from 0 to kRings inclusive, 251 rows of 250 vertices or 62,750 in all. The first
    // and last rows gather at the poles, so one triangle of each quad touching a pole has next to
    // no area, and the 125,000 include 500 such slivers.
    for (int i = 0; i <= kRings; ++i)
    {
        const float fTheta = fPi * static_cast<float>(i) / kRings;
        for (int j = 0; j < kSegments; ++j)
        {
            const float fPhi = 2.0f * fPi * static_cast<float>(j) / kSegments;
            // The radius stays between 4.7 and 5.3, and the second sine brings the bump to zero at
            // both poles, so a pole row meets in one point.
            const float r = 5.0f + 0.3f * std::sin(7.0f * fPhi) * std::sin(5.0f * fTheta);
            vPositions.insert(vPositions.end(), {r * std::sin(fTheta) * std::cos(fPhi),
                                                 r * std::sin(fTheta) * std::sin(fPhi), r * std::cos(fTheta)});
        }
    }
    const std::uint32_t uiVertices = static_cast<std::uint32_t>(vPositions.size() / 3);
    skin.ResizeVertices(uiVertices);
    for (std::uint32_t k = 0; k < uiVertices; ++k)
    {
        NodeSkinVertex& v = skin.GetVertices()[k];
        v.InitComplete();
        std::memcpy(v.m_afPosition, &vPositions[3 * k], 3 * sizeof(float));
        // The normal is the direction from the centre, not the slope of the bumps.
        Normalised(ZelVector3::Load(v.m_afPosition)).Store(v.m_afNormal);
        skin.GetExtras()[k] = NodeSkinVertexExtra();
    }
    std::vector<std::uint32_t> vIndices;
    // The column wraps, so the last segment joins the first without a duplicate seam vertex: at(1,
    // 250) gives 250, the same as at(1, 0). The row does not wrap, which is why the loops below
    // stop at kRings - 1.
    auto at = [](int i, int j) { return static_cast<std::uint32_t>(i * kSegments + (j % kSegments)); };
    for (int i = 0; i < kRings; ++i)
        for (int j = 0; j < kSegments; ++j)
        {
            vIndices.insert(vIndices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            vIndices.insert(vIndices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    skin.ResizeIndices(static_cast<std::uint32_t>(vIndices.size()));
    std::memcpy(skin.GetIndices(), vIndices.data(), 4 * vIndices.size());
    // Positions and indices must both be in place by now, as the planes come from the triangles.
    skin.BuildPlaneCache();
}

ZelBox Bounds(const NodeSkin& skin)
{
    ZelBox box;
    skin.ExpandBounds(box);
    return box;
}

struct Ray
{
    ZelVector3 o, d;
};

// Rays from a shell of radius 12 towards random points near the surface;
// most hit, some miss.
std::vector<Ray> Rays(int n)
{
    // The fixed seed gives the same rays on each run, so timings can be compared.
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<Ray> vRays;
    for (int i = 0; i < n; ++i)
    {
        ZelVector3 o{u(rng), u(rng), u(rng)}; // braces: drawn left to right
        // Scales the point out to the shell: (0.3, 0, 0.4) has length 0.5, so a factor of about 24
        // makes it (7.2, 0, 9.6). The small term avoids a division by zero.
        o *= 12.0f / (Length(o) + 1e-6f);
        const ZelVector3 target{6 * u(rng), 6 * u(rng), 6 * u(rng)};
        // The direction keeps its full length from origin to target; it is not normalised.
        vRays.push_back({o, target - o});
    }
    return vRays;
}

// The skin with its octree and the 4096 rays that the benchmarks share. The octree is built last,
// since it needs the finished triangles and their bounds.
struct Scene
{
    NodeSkin m_skin;
    std::vector<Ray> m_vRays = Rays(4096);
    Scene()
    {
        BumpySphere(m_skin);
        m_skin.BuildOctree(UnownedHostServices(), Bounds(m_skin));
    }
};

Scene& TheScene()
{
    // Built on the first call and kept, because the library may call a benchmark function several
    // times while it settles the iteration count. Callers fetch it before their timed loop, so the
    // setup is not measured.
    static Scene scene;
    return scene;
}

void BM_RayCastOctree(benchmark::State& state)
{
    Scene& scene = TheScene();
    NodeSkinVertex v;
    NodeSkinVertexExtra e;
    std::size_t i = 0;
    std::int64_t nHits = 0;
    for (auto _ : state)
    {
        // Cycles through the rays. A run of 1,000 iterations uses only the first 1,000, so the hit
        // shares of the fast and slow benchmarks can differ a little just because they sample
        // different numbers of rays.
        const Ray& r = scene.m_vRays[i++ % scene.m_vRays.size()];
        float t;
        nHits += scene.m_skin.RayCastOctree(r.o, r.d, v, e, t) ? 1 : 0;
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["triangles"] = static_cast<double>(scene.m_skin.GetTriangleCount());
    state.counters["hit share"] = static_cast<double>(nHits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayCastOctree);

void BM_RayCastEveryTriangle(benchmark::State& state)
{
    Scene& scene = TheScene();
    NodeSkinVertex v;
    NodeSkinVertexExtra e;
    std::size_t i = 0;
    std::int64_t nHits = 0;
    for (auto _ : state)
    {
        const Ray& r = scene.m_vRays[i++ % scene.m_vRays.size()];
        float t;
        nHits += scene.m_skin.RayCast(r.o, r.d, v, e, t, 3.4e38f, 0, false, false, 1.0f) ? 1 : 0;
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["triangles"] = static_cast<double>(scene.m_skin.GetTriangleCount());
    state.counters["hit share"] = static_cast<double>(nHits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RayCastEveryTriangle);

void BM_ClosestPointOctree(benchmark::State& state)
{
    Scene& scene = TheScene();
    std::size_t i = 0;
    for (auto _ : state)
    {
        // Only the ray's origin is used. It lies on the shell of radius 12, so the queries start
        // at least about 6.7 outside the surface.
        const Ray& r = scene.m_vRays[i++ % scene.m_vRays.size()];
        ZelVector3 c;
        float d;
        benchmark::DoNotOptimize(scene.m_skin.FindClosestPoint(UnownedHostServices(), r.o, c, d));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClosestPointOctree);

void BM_ClosestPointEveryTriangle(benchmark::State& state)
{
    // A separate skin, filled once and kept across calls. The query below is the same call as in
    // the octree benchmark, so giving this skin an octree would spoil the comparison.
    static NodeSkin plain;
    if (plain.GetTriangleCount() == 0)
    {
        BumpySphere(plain); // the same triangles, no octree
    }
    Scene& scene = TheScene();
    std::size_t i = 0;
    for (auto _ : state)
    {
        const Ray& r = scene.m_vRays[i++ % scene.m_vRays.size()];
        ZelVector3 c;
        float d;
        benchmark::DoNotOptimize(plain.FindClosestPoint(UnownedHostServices(), r.o, c, d));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClosestPointEveryTriangle);

void BM_BuildOctree(benchmark::State& state)
{
    Scene& scene = TheScene();
    // Taken once before the loop, so that only the build is timed.
    const ZelBox box = Bounds(scene.m_skin);
    // This is the shared scene's own skin, so the rebuilds must keep to the same triangles and box
    // for the query benchmarks to stay comparable.
    NodeSkin& skin = scene.m_skin;
    for (auto _ : state)
        skin.BuildOctree(UnownedHostServices(), box);
    // Items are triangles here, not builds: at 2 M per second one build of 125,000 takes 62.5 ms.
    state.SetItemsProcessed(state.iterations() * skin.GetTriangleCount());
    // One core's build rate; the goal is at least 2 M triangles per second.
    state.counters["triangles/s"] = benchmark::Counter(
        static_cast<double>(skin.GetTriangleCount()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["leaves"] = static_cast<double>(skin.GetOctree()->GetLeafCount());
}
BENCHMARK(BM_BuildOctree)->Unit(benchmark::kMillisecond);
} // namespace
