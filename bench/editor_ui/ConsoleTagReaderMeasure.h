#pragma once

// The measure both programs' console benchmarks share: the tag reader over
// 10 MB of tagged text against the machine's own limit for the same bytes,
// one memcpy of them, timed in the same run. The counter "ratio" is the
// reader's time over the copy's.

#include "ConsoleTagReader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The lines repeated until the text holds nBytes.
inline std::string TaggedText(const std::vector<const char*>& vLines, std::size_t nBytes)
{
    std::string str;
    str.reserve(nBytes + 256);
    for (std::size_t i = 0; str.size() < nBytes; ++i)
        str += vLines[i % vLines.size()];
    return str;
}

inline double CopySeconds(const std::string& strText, int nRepeats)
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

inline void MeasureTagReader(benchmark::State& state, const std::string& strText, const std::vector<SConsoleTag>& tags,
                             bool bEscapeBackslashes)
{
    const double dCopy = CopySeconds(strText, 20);
    double dRead = 0.0;
    std::int64_t nRuns = 0;
    for (auto _ : state)
    {
        CConsoleTagReader reader(tags, bEscapeBackslashes);
        const auto start = std::chrono::steady_clock::now();
        reader.Feed(strText);
        dRead += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(reader.GetHtml().data());
        ++nRuns;
    }
    state.SetBytesProcessed(nRuns * static_cast<std::int64_t>(strText.size()));
    state.counters["chars_per_s"] = static_cast<double>(strText.size()) * static_cast<double>(nRuns) / dRead;
    state.counters["ratio"] = dRead / static_cast<double>(nRuns) / dCopy;
}
