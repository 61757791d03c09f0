// Whole trees built through the model's API (trunk, branches, twigs, leaf
// cards), as a user builds them: the full recompute on one thread and on
// every core in the same run, and an interactive edit (one generator
// property changed, then the compute) against the 16 ms of a 60 Hz frame.

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "WholeTree.h"

namespace
{

const double kFrameMs = 16.0;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Each iteration recomputes the whole tree once on one thread and once on
// every core; the speed-up is their ratio within the run.
void WholeTreeRecompute(benchmark::State& state, const TreeShape& shape)
{
    WholeTree tree(shape);
    const int nCores = CoreCount();
    tree.ComputeSeconds(1);
    std::vector<double> vOne, vAll;
    for (auto _ : state)
    {
        vOne.push_back(tree.ComputeSeconds(1));
        vAll.push_back(tree.ComputeSeconds(nCores));
    }
    if (!tree.m_bOk || tree.m_dTriangles <= 0.0)
    {
        state.SkipWithError("the tree did not build or compute");
        return;
    }
    const double dOne = Median(vOne);
    const double dAll = Median(vAll);
    state.counters["triangles"] = tree.m_dTriangles;
    state.counters["nodes"] = static_cast<double>(tree.CountNodes());
    state.counters["threads"] = nCores;
    state.counters["one_thread_ms"] = dOne * 1e3;
    state.counters["all_cores_ms"] = dAll * 1e3;
    state.counters["speed-up"] = dOne / dAll;
    state.counters["tris/s_one"] = tree.m_dTriangles / dOne;
    state.counters["tris/s_all"] = tree.m_dTriangles / dAll;
}
BENCHMARK_CAPTURE(WholeTreeRecompute, small_25k, kSmall)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK_CAPTURE(WholeTreeRecompute, large_400k, kLarge)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(4.0);

// One property edit and the recompute it asks for, on one thread and on
// every core, against a 16 ms frame: the update (all that runs before the
// compute starts) and the whole edit. Leaves' size has the leaves' own
// default (4) and spread (0.5).
enum class EditedProperty
{
    TwigStartAngle,
    LeafSize
};

void WholeTreeEditOf(benchmark::State& state, const TreeShape& shape, EditedProperty eProperty)
{
    WholeTree tree(shape);
    const int nCores = CoreCount();
    auto edit = [&](int nThreads, double& dUpdate, double& dCompute) {
        if (eProperty == EditedProperty::TwigStartAngle)
            tree.EditSeconds(nThreads, dUpdate, dCompute);
        else
            tree.EditSeconds(nThreads, tree.m_pLeaves, "Leaves:Size", 4.0f, 4.2f, 0.5f, dUpdate, dCompute);
    };
    double dUpdate = 0.0;
    double dCompute = 0.0;
    edit(nCores, dUpdate, dCompute); // the first edit settles the caches
    std::vector<double> vUpdateOne, vUpdate, vComputeOne, vComputeAll, vOne, vAll;
    for (auto _ : state)
    {
        edit(1, dUpdate, dCompute);
        vUpdateOne.push_back(dUpdate);
        vComputeOne.push_back(dCompute);
        vOne.push_back(dUpdate + dCompute);
        edit(nCores, dUpdate, dCompute);
        vUpdate.push_back(dUpdate);
        vComputeAll.push_back(dCompute);
        vAll.push_back(dUpdate + dCompute);
    }
    if (!tree.m_bOk || tree.m_dTriangles <= 0.0)
    {
        state.SkipWithError("the tree did not build or compute");
        return;
    }
    const double dAll = Median(vAll);
    state.counters["triangles"] = tree.m_dTriangles;
    state.counters["nodes"] = static_cast<double>(tree.CountNodes());
    state.counters["threads"] = nCores;
    state.counters["update_ms_one"] = Median(vUpdateOne) * 1e3;
    state.counters["update_ms_all"] = Median(vUpdate) * 1e3;
    state.counters["compute_ms_one"] = Median(vComputeOne) * 1e3;
    state.counters["compute_ms_all"] = Median(vComputeAll) * 1e3;
    state.counters["edit_ms_one"] = Median(vOne) * 1e3;
    state.counters["edit_ms_all"] = dAll * 1e3;
    state.counters["frame_ms"] = kFrameMs;
    state.counters["of_frame_all"] = dAll * 1e3 / kFrameMs;
    // More threads must never make the edit slower than one does.
    state.counters["one/all"] = Median(vOne) / dAll;
}

void WholeTreeEdit(benchmark::State& state)
{
    WholeTreeEditOf(state, kEdit, EditedProperty::TwigStartAngle);
}
BENCHMARK(WholeTreeEdit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(WholeTreeEditOf, leaf_size_100k, kEdit, EditedProperty::LeafSize)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK_CAPTURE(WholeTreeEditOf, large_leaf_size, kLarge, EditedProperty::LeafSize)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(4.0);

} // namespace
