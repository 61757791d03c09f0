#pragma once

#include <cstdint>
#include <string>

#include "Core/RenderState.h"
#include "shaders/InstructionCountTable.h"
#include "convert/Lod.h"
#include "shaders/ShaderPlatform.h"
#include "convert/TreeData70.h"

class CVrt70Exporter;

namespace Verdaxion
{

// The export run's report on each written .vrt file. How much it prints
// depends on the run's report level: 0 or below only the "written
// successfully" line, above 0 the size, every LOD and every draw call with
// its shader labels, exactly 2 also each draw call's render state and vertex
// declaration.

// The count with its thousands grouped by ',' ("12,345,678"); negative
// counts keep their sign.
std::string GroupDigits(int32_t nCount);
// The shader file a render state needs on the platform, "name_vs.ext" or
// "name_ps.ext", followed by ", N instrs" when the table holds its count.
std::string ShaderReportLabel(const SRenderState& sState, const STreeData70& sTree,
                              const CInstructionCountTable& tInstructionCounts, ShaderPlatform ePlatform,
                              bool bVertex);
// The report of one .vrt file; nothing for nWrittenBytes -1 (the writer has
// said why).
void PrintTreeReport(const CVrt70Exporter& cExporter, const STreeData70& sTree, const std::string& strOutputPath,
                     ShaderPlatform ePlatform, int nWrittenBytes, const CInstructionCountTable& tInstructionCounts);
// The lines of every draw call of one LOD.
void PrintDrawCallReport(const CVrt70Exporter& cExporter, const STreeData70& sTree, ShaderPlatform ePlatform,
                         const SLod& sLod, const CInstructionCountTable& tInstructionCounts);

} // namespace Verdaxion
