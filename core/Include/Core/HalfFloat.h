#pragma once

#include <cstdint>

namespace Verdaxion
{

// IEEE 754 binary16 ("half") conversion for compact vertex formats.
// FloatToHalf truncates: the dropped mantissa bits round towards zero, so
// 65504 is the largest finite result; magnitudes of 65536 and above become
// infinity, and a NaN becomes the pattern with every exponent and mantissa bit set.
uint16_t    FloatToHalf(float fValue);

// Exact; a NaN becomes the float with every exponent and mantissa bit set.
float       HalfToFloat(uint16_t uiHalf);

} // namespace Verdaxion
