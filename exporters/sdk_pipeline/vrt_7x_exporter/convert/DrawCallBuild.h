#pragma once

#include <vector>

#include "Core/RenderState.h"
#include "convert/GeometryWrapper.h"
#include "convert/Lod.h"
#include "run/Vrt70ExporterConfig.h"

namespace Verdaxion
{

// Appends a draw call of render state sState to the LOD and fills its vertex
// streams from the items that have vertices and indices: every other kind
// first, facing leaves last, each item's vertex offset noted in its wrapper.
// The state's branch wind level flags are set anew from these vertices, so a
// state keeps those of the last draw call built with it. A draw call that got
// no vertex is taken out again: false. The indices are not added here.
bool    BuildDrawCall(SLod& sLod, std::vector<SGeometryWrapper>& vItems, SRenderState& sState,
                      const SVrt70ExporterConfig& sConfig);

// Appends every item's indices, in item order, shifted by its vertex offset.
void    AppendDrawCallIndices(SDrawCall& sDrawCall, const std::vector<SGeometryWrapper>& vItems);

} // namespace Verdaxion
