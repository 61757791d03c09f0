#pragma once

#include <vector>

#include "Core/RenderState.h"
#include "Core/Wind.h"
#include "convert/TreeData70.h"
#include "run/Vrt70ExporterConfig.h"

namespace Verdaxion
{

// Gives every 3D render state of the tree the declaration of the vertex
// properties its draw calls need. Always true.
bool    BuildVertexDecls(STreeData70& sTree, const SVrt70ExporterConfig& sConfig);

// The vertex properties (EVertexProperty values) the state's draw calls carry,
// decided by its geometry, effects and wind LOD, the tree's wind options and
// the run's options; sorted by property unless -merge_materials is 4, which
// keeps the order in which they were asked for. LeafCardSelfShadowOffset is
// never asked for.
void    RequiredVertexProperties(const SRenderState& sState, std::vector<int>& vProperties,
                                 const unsigned char (&abWindOptions)[WIND_OPTION_COUNT],
                                 const SVrt70ExporterConfig& sConfig);

} // namespace Verdaxion
