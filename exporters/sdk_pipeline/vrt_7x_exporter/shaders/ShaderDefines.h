#pragma once

#include <string>

#include "Core/RenderState.h"
#include "shaders/PixelAttribs.h"
#include "shaders/ShaderPlatform.h"
#include "run/TextSink.h"
#include "convert/TreeData70.h"
#include "run/Vrt70ExporterConfig.h"

namespace Verdaxion
{

// The macro block that replaces a shader template's "$DEFINES$" line: the
// platform, the stage, the coordinate system, the run's options, the geometry,
// the vertex and pixel properties, the effect levels and the wind of the
// render state. In the unified mode (material merging 5) the effect and wind
// macros read flags from uniform arrays instead of carrying constants, since
// one shader then serves every state of a geometry kind.
//
// pPixelAttribs is null for billboard shaders: no pixel property is present.
void WriteDefines(ITextSink& cSink, const STreeData70& sTree, const SVrt70ExporterConfig& sConfig, ShaderPlatform ePlatform,
                  const SRenderState& sState, const CPixelAttribs* pPixelAttribs, bool bPixelStage);

// The text behind "#define " of one wind macro. Unified: the name padded to
// 45 columns and a test of element nCounter / 4, component nCounter % 4 of
// u_avWindLodFlags (or u_avWindConfigFlags); the counter then moves on.
// Otherwise the name and " true" or " false"; the counter stays.
std::string WindLodFlagMacro(const std::string& strName, bool bValue, int& nCounter, bool bUnified);
std::string WindConfigFlagMacro(const std::string& strName, bool bValue, int& nCounter, bool bUnified);

} // namespace Verdaxion
