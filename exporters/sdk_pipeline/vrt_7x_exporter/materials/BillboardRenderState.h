#pragma once

#include <vector>

#include "Core/RenderState.h"
#include "raw/RawTree.h"
#include "convert/TreeData70.h"
#include "run/Vrt70ExporterConfig.h"

namespace Verdaxion
{

// The billboards' render state, made anew from the billboard material (a
// material with the raw defaults when the tree has none): its two textures
// and wind, the run's lighting and fog, hue variation when the last LOD's
// states vary hue and image lighting when any 3D state uses it, and a fixed
// declaration of 4 position and 2 texture coordinate floats. Also sets the
// tree's billboard wind flag. Run after the 3D states and LODs are built.
// Always true.
bool    BuildBillboardRenderState(STreeData70& sTree, const SRawTree& sRawTree, const SRawMaterial& sBillboardMaterial,
                                  const SVrt70ExporterConfig& sConfig);

// Copies of the 3D render states the last LOD's draw calls use, each once, in
// the order of first use; empty without LODs. A draw call whose state index
// names no state is an internal error and is passed over.
void    CollectLastLodRenderStates(const STreeData70& sTree, std::vector<SRenderState>& vStates);

} // namespace Verdaxion
