#pragma once

#include "Core/RenderState.h"
#include "raw/RawTree.h"
#include "convert/TreeData70.h"
#include "run/Vrt70ExporterConfig.h"

namespace Verdaxion
{

// The tree's 3D render states, one per raw material (index = material index).
// Also sets the tree's grass flag, texture-V flag and shadow map count. False
// for a raw tree without materials (no render state then).
bool    BuildRenderStates(STreeData70& sTree, const SRawTree& sRawTree, const SVrt70ExporterConfig& sConfig);

// sState made anew from the material: the exporter's starting state with the
// material's values, the run's lighting, fog, wind and merging choices, and
// the material's usage bits as geometry presence. sTextOwner keeps the
// state's texture paths, name and user data.
void    RenderStateFromMaterial(SRenderState& sState, const SRawMaterial& sMaterial, const SRawTree& sRawTree,
                                const SVrt70ExporterConfig& sConfig, STreeData70& sTextOwner);

} // namespace Verdaxion
