#pragma once

#include "Core/Array.h"

#include <cstdint>

// The texels of the wind noise texture: nSize x nSize RGBA bytes, row by
// row, each channel the noise kernel of that size sampled half a texel off
// the texel in its own direction (red (-, -), green (-, +), blue (+, -),
// alpha (+, +)), times 255 and truncated. False, the array untouched, for a
// size outside 5..4096.
bool BuildWindNoiseTexels(int nSize, Verdaxion::CArray<uint8_t>& aTexels);
