#pragma once

#include "raw/RawTree.h"
#include "convert/TreeData70.h"
#include "run/Vrt70ExporterConfig.h"

namespace Verdaxion
{

// The tree's levels of detail (all of the raw tree's when LodEnabled is set,
// else only the first, and none for a raw tree without LODs), then its
// billboards; marks the draw calls that need 32-bit indices. Runs after the
// render states are built. The result is that of BuildBillboards.
bool    BuildLodsAndBillboards(STreeData70& sTree, const SRawTree& sRawTree, const SRawMaterial& sBillboardMaterial,
                               const SVrt70ExporterConfig& sConfig);

// Fills the LODs sized by BuildLodsAndBillboards with draw calls: the items of
// each material in ascending material order, one draw call per material, or
// one per item with -merge_materials 0. Sets the render states' geometry
// presence and branch wind flags. Always true.
bool    BuildLods(STreeData70& sTree, const SRawTree& sRawTree, const SVrt70ExporterConfig& sConfig);

// The LOD's bones anew from the raw LOD's (without generator and node names).
void    CopyLodBones(SLod& sLod, const SRawLod& sRawLod);

} // namespace Verdaxion
