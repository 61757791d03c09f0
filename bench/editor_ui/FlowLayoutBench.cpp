// A flow layout measuring many items for a width, against the machine's own
// limit for the same walk: reading every item's size hint once and summing.
// The counter "ratio" is the layout's time over that walk's time.

#include "CFlowLayout.h"

#include <benchmark/benchmark.h>

#include <QSpacerItem>

#include <chrono>

namespace
{
void FillLayout(CFlowLayout& layout, int nItems)
{
    for (int i = 0; i < nItems; ++i)
        layout.addItem(new QSpacerItem(20 + i % 17, 10 + i % 5, QSizePolicy::Fixed, QSizePolicy::Fixed));
}

double SecondsPerWalk(const CFlowLayout& layout, int nRepeats)
{
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < nRepeats; ++r)
    {
        int nSum = 0;
        for (int i = 0; i < layout.count(); ++i)
            nSum += layout.itemAt(i)->sizeHint().width();
        benchmark::DoNotOptimize(nSum);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / nRepeats;
}

void BM_FlowLayoutHeightForWidth(benchmark::State& state)
{
    CFlowLayout layout(0, 2, 2);
    FillLayout(layout, static_cast<int>(state.range(0)));
    const double dWalk = SecondsPerWalk(layout, 50);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.heightForWidth(400));
    const double dEach =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / state.iterations();
    state.counters["ratio"] = dWalk > 0.0 ? dEach / dWalk : 0.0;
}
BENCHMARK(BM_FlowLayoutHeightForWidth)->Arg(100)->Arg(10000);
} // namespace
