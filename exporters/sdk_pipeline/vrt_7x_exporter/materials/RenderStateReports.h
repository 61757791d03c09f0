#pragma once

#include <string>

#include "Core/RenderState.h"
#include "Core/VertexDecl.h"

namespace Verdaxion
{

// Human-readable descriptions of a run-time render state and its vertex
// declaration for the very detailed export report, printed to standard output
// between "<t+>" and "<t->". Stored values outside the name tables print as
// "unknown".

// The render state's lighting, detail, specular, transmission, LOD, culling,
// fog, shadow and wind lines.
void    PrintRenderStateReport(const SRenderState& sState);
// Appends one line per attribute with at least one used slot:
// "  ATTRn [ code.component(offset) ... ] (format)\n".
void    FormatVertexDeclaration(const SVertexDecl& sDecl, std::string& strText);
// "<t+>", the declaration's lines, a line feed and "<t->".
void    PrintVertexDeclarationReport(const SVertexDecl& sDecl);

} // namespace Verdaxion
