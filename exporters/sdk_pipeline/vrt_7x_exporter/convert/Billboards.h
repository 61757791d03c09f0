#pragma once

#include "raw/RawTree.h"
#include "convert/TreeData70.h"
#include "run/Vrt70ExporterConfig.h"

namespace Verdaxion
{

// The tree's billboard set from the raw billboards and the billboard
// material's textures: the vertical billboards' atlas rectangles, the cutout
// polygon (the unit square without a usable cutout, with a warning for a
// damaged one) and the horizontal billboard's corners in the core library's
// current coordinate system. Always true.
bool    BuildBillboards(STreeData70& sTree, const SRawTree& sRawTree, const SRawMaterial& sBillboardMaterial,
                        const SVrt70ExporterConfig& sConfig);

} // namespace Verdaxion
