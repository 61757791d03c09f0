// A cage of 10,000 control quads (one branch, a 100 x 100 grid on a wavy
// sheet) welded, relaxed, refined and turned into skins at levels 1 to 3,
// on one thread and on every core. The machine's limit is a plain memcpy of
// the bytes the skins end up holding, measured in the same run.

#include "meshing/cage/CageBranchOrder.h"
#include "meshing/cage/CageBranchSkins.h"
#include "meshing/cage/CageControlRefinement.h"
#include "meshing/cage/CagePatchWeld.h"
#include "meshing/cage/CageVertexMoves.h"
#include "meshing/subdiv/SkinPatch.h"
#include "node/NodeSkin.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace
{
constexpr int kSide = 100; // 100 x 100 = 10,000 control quads

// Takes grid indices rather than coordinates, so neighbouring quads compute a shared corner from
// the same integers and get bit-identical positions. With a pitch of 0.1, indices 0 to 100 span 0
// to 10 in x and y, and the height stays within 0.2 of zero.
ZelVector3 GridPoint(int i, int j)
{
    const float x = static_cast<float>(i) * 0.1f;
    const float y = static_cast<float>(j) * 0.1f;
    return ZelVector3(x, y, 0.2f * std::sin(x) * std::cos(y));
}

// Each quad carries its own copy of its four corners: 40,000 corners for the 101 x 101 = 10,201
// distinct grid points, which leaves the weld real merging to do.
void FillGrid(std::vector<SkinPatch>& patches)
{
    patches.clear();
    patches.reserve(kSide * kSide);
    for (int j = 0; j < kSide; ++j)
    {
        for (int i = 0; i < kSide; ++i)
        {
            SkinPatch patch;
            patch.m_bActive = 1;
            // The corners run round the quad in the same sense for every cell, so two neighbours
            // walk their shared edge in opposite directions.
            const ZelVector3 aCorners[4] = {GridPoint(i, j), GridPoint(i + 1, j), GridPoint(i + 1, j + 1),
                                            GridPoint(i, j + 1)};
            for (int k = 0; k < 4; ++k)
            {
                SkinPatchCorner& corner = patch.m_aCorners[k];
                aCorners[k].Store(corner.m_afPosition);
                corner.m_fRelaxWeight = 1.0f;
                corner.m_fBlendWeight = 1.0f;
                // Texture coordinates are the sheet's x and y, so they run from 0 to 10 and agree
                // wherever quads meet.
                corner.m_afBaseTexCoord[0] = aCorners[k].x;
                corner.m_afBaseTexCoord[1] = aCorners[k].y;
            }
            patches.push_back(patch);
        }
    }
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Arguments: level, threads (0 = every core).
void BM_CageSubdivision(benchmark::State& state)
{
    const int nLevel = static_cast<int>(state.range(0));
#ifdef _OPENMP
    // The thread count outlasts this run, so each run sets its own. Without OpenMP the threads
    // argument has no effect.
    const int nThreads = state.range(1) == 0 ? omp_get_num_procs() : static_cast<int>(state.range(1));
    omp_set_num_threads(nThreads);
#endif
    std::vector<SkinPatch> patches;
    FillGrid(patches);
    CageMeshSettings settings;
    settings.m_nLevel = nLevel;
    settings.m_fRelax = 0.25f;
    // These containers and the skin outlive the loop: later stages read what earlier ones filled,
    // and the skin of the last iteration gives the byte count for the copy below.
    std::vector<ZelVector3> vertices;
    std::vector<int32_t> faceVertices;
    std::vector<uint32_t> faceBranch;
    std::vector<const SkinPatch*> facePatch;
    std::vector<CageVertexSums> vertexSums;
    CageControlMesh mesh{vertices, faceVertices, faceBranch, facePatch, vertexSums};
    CageRefinement::Result refinement;
    CageBranchSkin branch;
    NodeSkin skin;

    double dWeld = 0.0, dRelax = 0.0, dRefine = 0.0, dSkins = 0.0;
    size_t nRefinedFaces = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        // The order is not used afterwards; DoNotOptimize keeps the call from being dropped, and
        // its time counts towards the weld.
        benchmark::DoNotOptimize(OrderCageBranches({0}));
        const float fLargest = WeldCagePatches({&patches}, mesh);
        dWeld += Seconds(start);
        start = std::chrono::steady_clock::now();
        // Needs the welded mesh and the value the weld returned, and must come before the
        // refinement, which takes the moved mesh.
        MoveCageVertices(settings, fLargest, mesh);
        dRelax += Seconds(start);
        start = std::chrono::steady_clock::now();
        std::vector<uint32_t> rejected;
        RefineControlMesh(mesh, nLevel, refinement, rejected);
        dRefine += Seconds(start);
        start = std::chrono::steady_clock::now();
        BuildCageBranchSkins(refinement, facePatch, {0.0f, 0.0f, 0.0f, 0.0f}, {&branch});
        WriteCageSkin(branch, 0, false, false, skin);
        dSkins += Seconds(start);
        // Four indices make one face, so 160,000 indices count as 40,000 faces.
        nRefinedFaces = refinement.m_vFaceVertices.size() / 4;
    }

    // The limit: copying the skin's bytes once.
    const size_t nBytes = skin.GetVertexCount() * (sizeof(NodeSkinVertex) + sizeof(NodeSkinVertexExtra)) +
                          skin.GetIndexCount() * sizeof(uint32_t);
    // Filling both buffers here touches their pages before the clock starts, so page faults stay
    // out of the copy time.
    std::vector<unsigned char> source(nBytes, 1), target(nBytes);
    const auto copyStart = std::chrono::steady_clock::now();
    const int nCopies = 20;
    for (int i = 0; i < nCopies; ++i)
    {
        std::memcpy(target.data(), source.data(), nBytes);
        benchmark::DoNotOptimize(target.data());
    }
    // The mean of 20 copies on the calling thread alone, whatever thread count the stages used.
    const double dCopy = Seconds(copyStart) / nCopies;

    // The stage times are sums over the iterations, so dividing by n gives means; a total of 0.05
    // s would report 200,000 control quads per second.
    const double n = static_cast<double>(state.iterations());
    const double dTotal = (dWeld + dRelax + dRefine + dSkins) / n;
    state.counters["control_quads/s"] = kSide * kSide / dTotal;
    state.counters["refined_faces/s"] = static_cast<double>(nRefinedFaces) / dTotal;
    state.counters["weld_ms"] = 1e3 * dWeld / n;
    state.counters["relax_ms"] = 1e3 * dRelax / n;
    state.counters["refine_ms"] = 1e3 * dRefine / n;
    state.counters["skins_ms"] = 1e3 * dSkins / n;
    // How far the whole subdivision is from merely copying its result.
    state.counters["memcpy/total"] = dCopy / dTotal;
}

// Three levels by two thread settings give six cases. Wall time is used because the main thread's
// CPU time would miss work done on other threads.
BENCHMARK(BM_CageSubdivision)
    ->ArgsProduct({{1, 2, 3}, {1, 0}})
    ->ArgNames({"level", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace
