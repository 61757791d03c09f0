#include "tree/SCompilerLod.h"

namespace
{
const char* const kGeometryKindNames[SCompilerLod::GEOMETRY_MAP_COUNT] = {
    "Branch", "Branch", "Frond", "Cap", "Leaf", "Leaf", "FacingLeaf", "FacingLeaf", "Mesh",
};
} // namespace

const char* SCompilerLod::GeometryKindName(int nMap)
{
    return nMap >= 0 && nMap < GEOMETRY_MAP_COUNT ? kGeometryKindNames[nMap] : "";
}
