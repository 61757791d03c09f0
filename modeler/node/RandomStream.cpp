#include "node/RandomStream.h"

#include <cmath>

// Constant-initialised (constexpr constructor), so it is ready before any other
// static initialiser could construct a node.
RandomStream g_rsGlobal(0);

uint32_t RandomStream::PointSeed(float x, float y, float z)
{
    const double scaled = static_cast<double>(x + y + z) * 2147483648.0;
    // Far-off or broken coordinates must not turn into an out-of-range
    // conversion: NaN counts as 0 and huge sums saturate.
    int64_t whole = 0;
    if (std::isnan(scaled))
        whole = 0;
    else if (scaled >= 9223372036854775807.0)
        whole = INT64_MAX;
    else if (scaled <= -9223372036854775808.0)
        whole = INT64_MIN;
    else
        whole = static_cast<int64_t>(scaled);
    return static_cast<uint32_t>(static_cast<uint64_t>(whole));
}

uint32_t RandomStream::SeedFromValue(float fValue, int32_t nEdit)
{
    const double whole = std::trunc(static_cast<double>(fValue));
    if (!(whole > -9223372036854775808.0 && whole < 9223372036854775807.0))
        return 0;
    const uint64_t sum = static_cast<uint64_t>(static_cast<int64_t>(whole)) + static_cast<uint64_t>(int64_t{nEdit});
    return static_cast<uint32_t>(sum);
}
