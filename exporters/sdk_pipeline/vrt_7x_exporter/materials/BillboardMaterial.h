#pragma once

#include <string>

#include "raw/RawTree.h"

namespace Verdaxion
{

// Takes the first material named exactly "Billboards" out of the raw tree's
// list into sBillboardMaterial; false, with sBillboardMaterial unchanged, when
// there is none. The geometry and spines that named materials behind it are
// renumbered, so they keep their materials; geometry items that named the
// billboard material itself are dropped with a warning naming the tree, and
// spines that named it are pointed at material 0, as the reader points an
// unknown material ID.
bool    ExtractBillboardMaterial(SRawTree& sRawTree, SRawMaterial& sBillboardMaterial, const std::string& strTreeName);

// Drops, with one warning naming the tree, every geometry item whose material
// index names no material (all of them in a tree without materials), so that
// every later step finds a material and a render state for each item.
void    DropGeometryWithoutMaterial(SRawTree& sRawTree, const std::string& strTreeName);

} // namespace Verdaxion
