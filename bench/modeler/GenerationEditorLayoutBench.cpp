// The generation editor's layout of 1,000 generators (a tree of fan-out 10,
// one link each), in layouts per second and against the machine's own limit
// measured in the same run: a plain pass over the generator list that reads
// what the layout reads (level and target) and writes an order value.

#include "BenchTreeHost.h"
#include "GeneratorFan.h"
#include "generation_editor/GenerationEditorLayout.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace
{
double PlainPassSeconds(const std::vector<CGenerator*>& generators, int nPasses)
{
    const auto start = std::chrono::steady_clock::now();
    float fSum = 0.0f;
    for (int n = 0; n < nPasses; ++n)
    {
        for (CGenerator* pGenerator : generators)
        {
            fSum += pGenerator->GetEditorState().GetEditorTarget().x + static_cast<float>(pGenerator->GetLevel());
            pGenerator->GetEditorState().SetOrderValue(pGenerator->GetEditorState().GetOrderValue() + 1);
        }
    }
    benchmark::DoNotOptimize(fSum);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_GenerationEditorLayout(benchmark::State& state)
{
    BenchTreeHost host;
    CTreeModel model;
    BuildGeneratorFan(model, 1000);
    GenerationEditorLayout layout;
    layout.SetModel(&model);
    int nLayouts = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        layout.UpdateLayout();
        ++nLayouts;
    }
    const double dLayoutSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double dPlainSeconds = PlainPassSeconds(model.GetGenerators(), nLayouts);
    state.counters["layouts_per_s"] = nLayouts / dLayoutSeconds;
    state.counters["x_plain_pass"] = dPlainSeconds > 0.0 ? dLayoutSeconds / dPlainSeconds : 0.0;
}
BENCHMARK(BM_GenerationEditorLayout)->Unit(benchmark::kMicrosecond);
} // namespace
