#pragma once

#include "raw/RawTree.h"
#include "convert/TreeData70.h"
#include "run/Vrt70ExporterConfig.h"

namespace Verdaxion
{

// Converts one loaded, coordinate-converted raw tree into its run-time form:
// takes out the billboard material, prepares the materials for the
// -merge_materials mode, then builds render states, LODs and draw calls,
// billboards, wind, tree-wide values, vertex declarations, the billboard
// state and the depth and shadow copies. The tree's name, shader path and
// coordinate system are set by the caller beforehand; the raw tree's
// materials and geometry are changed on the way.
//
// False when the raw tree has no "Billboards" material or no material at
// all; every step runs all the same, and the tree can still be written.
bool    BuildTreeData70(STreeData70& sTree, SRawTree& sRawTree, const SVrt70ExporterConfig& sConfig);

} // namespace Verdaxion
