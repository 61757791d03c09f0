#pragma once

#include <algorithm>
#include <cstdint>

// A count from a single-precision product: truncated towards zero and held
// inside the int32 range (NaN reads 0), so no cast overflows.
inline int32_t TruncateCount(float f)
{
    if (!(f > -2147483520.0f))
        return f != f ? 0 : -2147483647;
    return static_cast<int32_t>(std::min(f, 2147483520.0f));
}
