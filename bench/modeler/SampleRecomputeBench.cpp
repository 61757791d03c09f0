// The shipped sample trees loaded from their model files and recomputed
// whole, as the Modeler does after an edit that invalidates the tree: one
// thread and every core taken in turn in the same run. The ratio
// one ÷ all must never fall below 1: more threads must never lose.

#include <algorithm>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "WholeTree.h"
#include "document/TreeDocument.h"

namespace
{

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void SampleRecompute(benchmark::State& state, const char* pSample)
{
    WholeTreeHost app;
    CTreeDocument document;
    if (!document.Load(std::string(VERDAXION_SOURCE_DIR) + "/samples/" + pSample).Report(&app))
    {
        state.SkipWithError("the sample did not load");
        return;
    }
    CTreeModel& model = document.GetTreeModel();
    bool bOk = true;
    const int nCores = CoreCount();
    TimeFullCompute(app, model, 1, bOk);
    TimeFullCompute(app, model, nCores, bOk);
    std::vector<double> vOne, vAll;
    for (auto _ : state)
    {
        vOne.push_back(TimeFullCompute(app, model, 1, bOk));
        vAll.push_back(TimeFullCompute(app, model, nCores, bOk));
    }
    if (!bOk)
    {
        state.SkipWithError("the compute failed");
        return;
    }
    size_t nNodes = 0;
    for (const CGenerator* pGenerator : model.GetGenerators())
        nNodes += pGenerator->GetNodes().size();
    state.counters["nodes"] = static_cast<double>(nNodes);
    state.counters["threads"] = nCores;
    state.counters["one_thread_ms"] = Median(vOne) * 1e3;
    state.counters["all_cores_ms"] = Median(vAll) * 1e3;
    state.counters["speed-up"] = Median(vOne) / Median(vAll);
}
BENCHMARK_CAPTURE(SampleRecompute, broadleaf, "broadleaf.vpm")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(SampleRecompute, conifer, "conifer.vpm")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
