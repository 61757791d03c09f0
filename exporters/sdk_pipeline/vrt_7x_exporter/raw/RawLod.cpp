/*
 * Maps a geometry kind to its list in one level, so that callers can loop over kinds instead of
 * naming six members.
 */
#include "raw/RawLod.h"

std::vector<VerdaxionExporter::SGeometry>* SRawLod::GeometryList(int32_t nKind)
{
    switch (nKind)
    {
    case RAW_GEOMETRY_BRANCH:
        return &m_vBranches;
    case RAW_GEOMETRY_FROND:
        return &m_vFronds;
    case RAW_GEOMETRY_CAP:
        return &m_vCaps;
    case RAW_GEOMETRY_FACING_LEAF:
        return &m_vFacingLeaves;
    case RAW_GEOMETRY_LEAF:
        return &m_vLeaves;
    case RAW_GEOMETRY_MESH:
        return &m_vMeshes;
    default:
        return nullptr;
    }
}

const std::vector<VerdaxionExporter::SGeometry>* SRawLod::GeometryList(int32_t nKind) const
{
    // The cast lets both overloads share one switch; nothing is modified, and the result is const
    // again.
    return const_cast<SRawLod*>(this)->GeometryList(nKind);
}
