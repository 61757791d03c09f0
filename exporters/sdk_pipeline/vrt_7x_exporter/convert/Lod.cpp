/*
 * Totals a level of detail's draw calls afresh on each request, with nothing cached.
 */
#include "convert/Lod.h"

namespace Verdaxion
{

int SLod::NumTriangles(void) const
{
    int nTriangles = 0;
    for (const SDrawCall& sDrawCall : m_vDrawCalls)
        nTriangles += static_cast<int>(sDrawCall.m_vIndices.size( ) / 3);
    return nTriangles;
}

int SLod::NumVertices(void) const
{
    int nVertices = 0;
    for (const SDrawCall& sDrawCall : m_vDrawCalls)
        nVertices += sDrawCall.NumVertices( );
    return nVertices;
}

int SLod::IndexSizeKind(void) const
{
    int nKind = 0;
    // The values combine as bits: one 16-bit and one 32-bit call give 1 | 2 = 3.
    for (const SDrawCall& sDrawCall : m_vDrawCalls)
        nKind |= sDrawCall.m_b32BitIndices ? 2 : 1;
    return nKind;
}

} // namespace Verdaxion
