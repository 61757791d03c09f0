#pragma once

#include <cmath>
#include <cstdint>

// The integer part of a value as a 32-bit count or index, defined for every
// value: NaN gives 0 and values beyond the range saturate (a plain cast of
// those is undefined).
inline int32_t TruncateToInt32(double dValue)
{
    if (std::isnan(dValue))
        return 0;
    if (dValue >= 2147483647.0)
        return INT32_MAX;
    if (dValue <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(dValue);
}
