// Where the meshing of a whole tree spends its time, phase by phase
// (skeleton, resampling, rings, welding, caps, fronds, leaves, subdivision,
// batches), on one thread and on every core. Each phase's time is summed
// over the threads that ran it; its share of the one-thread total and the
// speed-up of the whole compute against the same work on one thread are
// reported beside it. The table is also written as CSV, one row per phase,
// to the file named by VERDAXION_MESH_PHASES_CSV (default
// mesh_phases.csv in the working folder).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "WholeTree.h"
#include "meshing/MeshPhaseClock.h"
#include "meshing/ScopedMeshPhase.h"

namespace
{
const int kPhaseCount = static_cast<int>(MeshPhase::kCount);

struct PhaseTimes
{
    double adMs[kPhaseCount] = {};
    double dWallMs = 0.0;
};

// One full compute and the batches drawn from it on the thread count.
PhaseTimes MeasurePhases(WholeTree& tree, int nThreads)
{
    MeshPhaseClock::Reset();
    MeshPhaseClock::SetEnabled(true);
    const auto start = std::chrono::steady_clock::now();
    TimeFullCompute(tree.m_app, tree.m_model, nThreads, tree.m_bOk);
    {
        ScopedMeshPhase phase(MeshPhase::kBatches);
        tree.m_model.UpdateForDraw(nullptr);
    }
    const auto end = std::chrono::steady_clock::now();
    MeshPhaseClock::SetEnabled(false);
    PhaseTimes times;
    for (int i = 0; i < kPhaseCount; ++i)
        times.adMs[i] = static_cast<double>(MeshPhaseClock::GetNanoseconds(static_cast<MeshPhase>(i))) * 1e-6;
    times.dWallMs = std::chrono::duration<double, std::milli>(end - start).count();
    return times;
}

void WriteCsv(const PhaseTimes& one, const PhaseTimes& all, int nThreads)
{
    const char* pPath = std::getenv("VERDAXION_MESH_PHASES_CSV");
    const std::string strPath = pPath != nullptr && *pPath != '\0' ? pPath : "mesh_phases.csv";
    FILE* pFile = std::fopen(strPath.c_str(), "w");
    if (pFile == nullptr)
    {
        std::fprintf(stderr, "mesh phases: cannot write %s\n", strPath.c_str());
        return;
    }
    double dOneTotal = 0.0;
    for (double d : one.adMs)
        dOneTotal += d;
    std::fprintf(pFile, "phase,one_thread_ms,one_thread_share,all_threads_summed_ms,threads\n");
    for (int i = 0; i < kPhaseCount; ++i)
    {
        std::fprintf(pFile, "%s,%.3f,%.4f,%.3f,%d\n", GetMeshPhaseName(static_cast<MeshPhase>(i)), one.adMs[i],
                     dOneTotal > 0.0 ? one.adMs[i] / dOneTotal : 0.0, all.adMs[i], nThreads);
    }
    std::fclose(pFile);
}

void MeshPhaseTable(benchmark::State& state)
{
    WholeTree tree(kLarge);
    const int nCores = CoreCount();
    PhaseTimes one;
    PhaseTimes all;
    for (auto _ : state)
    {
        one = MeasurePhases(tree, 1);
        all = MeasurePhases(tree, nCores);
    }
    if (!tree.m_bOk || tree.m_dTriangles <= 0.0)
    {
        state.SkipWithError("the tree did not build or compute");
        return;
    }
    double dOneTotal = 0.0;
    for (int i = 0; i < kPhaseCount; ++i)
    {
        const std::string strName = GetMeshPhaseName(static_cast<MeshPhase>(i));
        state.counters[strName + "_ms"] = one.adMs[i];
        dOneTotal += one.adMs[i];
    }
    state.counters["triangles"] = tree.m_dTriangles;
    state.counters["one_thread_ms"] = one.dWallMs;
    state.counters["all_cores_ms"] = all.dWallMs;
    state.counters["speed-up"] = all.dWallMs > 0.0 ? one.dWallMs / all.dWallMs : 0.0;
    // How much of the one-thread run the phases account for.
    state.counters["phases/wall"] = one.dWallMs > 0.0 ? dOneTotal / one.dWallMs : 0.0;
    WriteCsv(one, all, nCores);
}
BENCHMARK(MeshPhaseTable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
} // namespace
