// The first compute of a generated tree, which creates every node, against a
// recompute of the same tree, at about 5,000 to 40,000 nodes on one thread.
// The time per node of a first compute should not grow with the tree. Wall
// time and the computing thread's own CPU time: on a shared machine the
// latter is the steadier.
//
// A first compute takes most of its memory fresh from the system, and on a
// virtual machine the page faults can cost more than the compute itself;
// how many it takes depends on what the cases before it left in the heap
// (the first case runs in a fresh process). So the first compute is also
// measured settled: on a second model of the same size, after the first
// one was freed, which is the compute's own work.

#include <chrono>
#include <ctime>
#include <memory>

#include <benchmark/benchmark.h>

#include "BenchTreeHost.h"
#include "GeneratedTree.h"
#include "model/TreeModel.h"
#include "node/CNode.h"

namespace
{

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Each iteration builds a fresh model, computes it once (creating the
// nodes) and once more after invalidating the whole tree; then the settled
// first compute of a second model of the same size.
void FirstCompute(benchmark::State& state)
{
    BenchTreeHost app;
    app.m_nThreads = 1;
    app.SetMultithreading(true);
    const int nTrunks = static_cast<int>(state.range(0));
    double dFirst = 0.0;
    double dAgain = 0.0;
    double dFirstCpu = 0.0;
    double dAgainCpu = 0.0;
    double dSettled = 0.0;
    double dSettledCpu = 0.0;
    int nNodes = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto pModel = std::make_unique<CTreeModel>();
        BuildGeneratedTree(*pModel, nTrunks);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        double dCpu = ThreadCpuSeconds();
        bool bOk = pModel->GetCompute().Compute();
        dFirstCpu += ThreadCpuSeconds() - dCpu;
        dFirst += Seconds(start);
        state.PauseTiming();
        nNodes = 1;
        for (const CGenerator* pGenerator : pModel->GetGenerators())
            if (pGenerator != pModel->GetTreeGenerator())
                nNodes += static_cast<int>(pGenerator->GetNodeList().GetNodeCount());
        pModel->GetCompute().InvalidateTree();
        start = std::chrono::steady_clock::now();
        dCpu = ThreadCpuSeconds();
        bOk = pModel->GetCompute().Compute() && bOk;
        dAgainCpu += ThreadCpuSeconds() - dCpu;
        dAgain += Seconds(start);
        pModel.reset();
        pModel = std::make_unique<CTreeModel>();
        BuildGeneratedTree(*pModel, nTrunks);
        start = std::chrono::steady_clock::now();
        dCpu = ThreadCpuSeconds();
        bOk = pModel->GetCompute().Compute() && bOk;
        dSettledCpu += ThreadCpuSeconds() - dCpu;
        dSettled += Seconds(start);
        pModel.reset();
        state.ResumeTiming();
        if (!bOk)
        {
            state.SkipWithError("compute failed");
            return;
        }
    }
    const double dIterations = static_cast<double>(state.iterations());
    state.counters["nodes"] = nNodes;
    state.counters["first_us/node"] = dFirst / dIterations / nNodes * 1e6;
    state.counters["again_us/node"] = dAgain / dIterations / nNodes * 1e6;
    state.counters["first/again"] = dFirst / dAgain;
    state.counters["first_cpu_us/node"] = dFirstCpu / dIterations / nNodes * 1e6;
    state.counters["again_cpu_us/node"] = dAgainCpu / dIterations / nNodes * 1e6;
    state.counters["settled_first_us/node"] = dSettled / dIterations / nNodes * 1e6;
    state.counters["settled_first_cpu_us/node"] = dSettledCpu / dIterations / nNodes * 1e6;
}
// About 5,000, 10,000, 20,000 and 40,000 nodes (a trunk carries about 180).
BENCHMARK(FirstCompute)
    ->Arg(28)
    ->Arg(56)
    ->Arg(112)
    ->Arg(224)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
