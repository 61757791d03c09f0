#pragma once

#include <cfloat>

namespace Verdaxion
{

// Axis-aligned bounds; empty (minimum above maximum) until something is added.
struct SExtents
{
    float   m_afMin[3];
    float   m_afMax[3];

            SExtents(void)
                : m_afMin{ FLT_MAX, FLT_MAX, FLT_MAX }, m_afMax{ -FLT_MAX, -FLT_MAX, -FLT_MAX } { }
};

} // namespace Verdaxion
