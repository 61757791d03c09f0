// The console's tag reader over 10 MB of tagged text, against the machine's
// own limit for the same bytes: one memcpy of them, timed in the same run.
// The counter "ratio" is the reader's time over the copy's.

#include "ConsoleTagReader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace
{
std::string TaggedText(std::size_t nBytes)
{
    const char* const apLines[] = {
        "<t+>Computing generator 12 of 40: <b>Branches<b>\n",
        "<warning>The mesh asset is missing, a < b holds\n",
        "<fc00ff00>coloured<fc> text with &amp; entities\n",
        "<t->plain progress line with some length to it, as most lines are\n",
        "<error>Unable to set property <ul>Radius<ul>\n",
    };
    std::string str;
    str.reserve(nBytes + 128);
    for (std::size_t i = 0; str.size() < nBytes; ++i)
        str += apLines[i % 5];
    return str;
}

double CopySeconds(const std::string& strText, int nRepeats)
{
    std::vector<char> to(strText.size());
    std::memcpy(to.data(), strText.data(), strText.size()); // pages in
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < nRepeats; ++r)
    {
        std::memcpy(to.data(), strText.data(), strText.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / nRepeats;
}

void BM_ConsoleTagReader(benchmark::State& state)
{
    const std::string strText = TaggedText(10u << 20);
    const double dCopy = CopySeconds(strText, 20);
    double dRead = 0.0;
    std::int64_t nRuns = 0;
    for (auto _ : state)
    {
        CConsoleTagReader reader;
        const auto start = std::chrono::steady_clock::now();
        reader.Feed(strText);
        dRead += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(reader.GetHtml().data());
        ++nRuns;
    }
    state.SetBytesProcessed(nRuns * static_cast<std::int64_t>(strText.size()));
    state.counters["chars_per_s"] = static_cast<double>(strText.size()) * nRuns / dRead;
    state.counters["ratio"] = dRead / nRuns / dCopy;
}
BENCHMARK(BM_ConsoleTagReader)->Unit(benchmark::kMillisecond);
} // namespace
