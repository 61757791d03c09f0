#pragma once

#include <cstddef>

#include "Core/RecordSlot.h"

namespace Verdaxion
{

// A collision object of a loaded tree (36 bytes, kept in the file bytes): a
// capsule from one point to another with a radius, and a user text.
struct SCollisionObjectRecord
{
    SRecordSlot     m_sName;            // text once loaded
    float           m_afPosition[3];
    float           m_afPosition2[3];
    float           m_fRadius;

    const char*     GetName(void) const { return m_sName.GetPointer<const char>( ); }
};

static_assert(sizeof(SCollisionObjectRecord) == 36 && alignof(SCollisionObjectRecord) == 4, "collision object layout");

} // namespace Verdaxion
