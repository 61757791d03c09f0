#pragma once

#include "raw/RawTree.h"
#include "convert/TreeData70.h"
#include "run/Vrt70ExporterConfig.h"

namespace Verdaxion
{

// The tree-wide values: collision objects, extents, the LOD distances and
// switch, and the user data. A tree without LODs is warned about on the
// console (grass wording with -verdaxforest). Always true.
bool    BuildTreeGlobals(STreeData70& sTree, const SRawTree& sRawTree, const SVrt70ExporterConfig& sConfig);

// The tree's collision objects anew from the raw ones; a sphere is a capsule
// whose two positions are equal.
void    BuildCollisionObjects(STreeData70& sTree, const SRawTree& sRawTree);

} // namespace Verdaxion
