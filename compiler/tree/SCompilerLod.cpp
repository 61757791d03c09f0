/*
 * Turns a geometry map number into the raw tree's word for its kind, through a table indexed by
 * EGeometryMap.
 */
#include "tree/SCompilerLod.h"

#include "Formats/RawTreeSchema.h"

namespace
{
// Must follow EGeometryMap entry by entry; maps 0 and 1 share one kind.
const ERawGeometryKind kGeometryKinds[SCompilerLod::GEOMETRY_MAP_COUNT] = {
    RAW_GEOMETRY_BRANCH, RAW_GEOMETRY_BRANCH,      RAW_GEOMETRY_FROND,       RAW_GEOMETRY_CAP,
    RAW_GEOMETRY_LEAF,   RAW_GEOMETRY_LEAF,        RAW_GEOMETRY_FACING_LEAF, RAW_GEOMETRY_FACING_LEAF,
    RAW_GEOMETRY_MESH,
};
} // namespace

const char* SCompilerLod::GeometryKindName(int nMap)
{
    return nMap >= 0 && nMap < GEOMETRY_MAP_COUNT ? RawGeometryKindWord(kGeometryKinds[nMap]) : "";
}
