#pragma once

#include "convert/TreeData70.h"

namespace Verdaxion
{

// Orders every LOD's draw calls by render state: first the states in the
// order in which the lowest LOD (the last) draws them, then those that only
// higher LODs draw, in the order met walking from the last LOD to the first.
// Draw calls of one state keep their order. For -merge_materials 6.
void    OrderDrawCallsByLowestLod(STreeData70& sTree);

} // namespace Verdaxion
