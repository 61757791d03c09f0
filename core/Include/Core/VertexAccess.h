#pragma once

#include <cstdint>

namespace Verdaxion
{

struct SDrawCallRecord;

// Per-vertex access to the data of a loaded draw call, through the vertex
// declaration of its render state. Each returns false (and changes nothing)
// for a property that is absent or of an unknown format, a vertex outside the
// draw call, or a draw call without loaded data. Components past the
// property's count are set to 0.

// Components as floats; half floats are expanded and bytes b read as
// ((b - 0.5) / 255 - 0.5) * 2.
bool    GetVertexProperty(const SDrawCallRecord& sDrawCall, int nProperty, int nVertex, float afValues[4]);

// Components as half floats: halves as stored, other formats converted.
bool    GetVertexPropertyHalf(const SDrawCallRecord& sDrawCall, int nProperty, int nVertex, uint16_t auiValues[4]);

// Writes the components of a 32-bit float property; false for any other format.
bool    SetVertexProperty(const SDrawCallRecord& sDrawCall, int nProperty, int nVertex, const float afValues[4]);

} // namespace Verdaxion
