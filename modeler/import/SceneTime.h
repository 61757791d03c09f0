#pragma once

#include <cstdint>

// Times of an imported scene are signed 64-bit ticks, 46186158000 to the
// second; frames count at 30 per second. Keys and curves hold seconds.
namespace SceneTime
{
constexpr int64_t kTicksPerSecond = 46186158000LL;
constexpr int64_t kFramesPerSecond = 30;
constexpr int64_t kTicksPerFrame = kTicksPerSecond / kFramesPerSecond;
// The infinite times that open an empty range.
constexpr int64_t kInfinite = INT64_MAX;
constexpr int64_t kMinusInfinite = -INT64_MAX;

inline double ToSeconds(int64_t llTicks)
{
    return static_cast<double>(llTicks) / static_cast<double>(kTicksPerSecond);
}
} // namespace SceneTime
