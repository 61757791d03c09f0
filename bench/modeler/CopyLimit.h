#pragma once

// The machine's own limit the modeler benchmarks report their ratios
// against: memcpy of the same byte count, measured in the same run.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

// Seconds to copy the byte count once, one thread, in 64 MB pieces.
inline double CopySeconds(double dBytes)
{
    const std::size_t nPiece = 64u << 20;
    std::vector<char> from(nPiece, 1);
    std::vector<char> to(nPiece, 0);
    std::memcpy(to.data(), from.data(), nPiece); // pages in
    double dLeft = dBytes;
    const auto start = std::chrono::steady_clock::now();
    while (dLeft > 0.0)
    {
        const std::size_t n = static_cast<std::size_t>(std::min(dLeft, static_cast<double>(nPiece)));
        std::memcpy(to.data(), from.data(), n);
        benchmark::DoNotOptimize(to.data());
        dLeft -= static_cast<double>(n);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
