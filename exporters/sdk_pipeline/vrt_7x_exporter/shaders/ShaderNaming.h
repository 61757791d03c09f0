#pragma once

#include <cstdint>

#include "Core/FixedString.h"
#include "Core/RenderState.h"
#include "Core/Wind.h"

namespace Verdaxion
{

// Shader file names of render states. States whose shader-relevant fields
// agree get the same name and so share one shader file; in the unified
// shader modes (merging modes 4 to 6) the name is the geometry kind.

typedef CBasicFixedString<256> CShaderName;

// "billboard", "grass", "branches", "fronds_and_caps", "leaves",
// "facing_leaves" or "rigid_meshes": the first that applies.
const char*     GetGeometryKindName(const SRenderState& sState);
// The value in base 36, digits 0-9 then a-z, most significant first; 0 gives "0".
CShaderName     ToBase36(uint32_t uiValue);
// Wind LOD 2, 3, 5, 6, 7, 8 or 9 (1 is global wind, 2 branch wind).
bool            UsesBranchWind(const SRenderState& sState);
// Wind LOD 3, 6, 8 or 9.
bool            UsesFullWind(const SRenderState& sState);
// The wind LOD in decimal and, in base 36, the wind options that the state's
// wind LOD and geometry kinds use; empty for wind LOD 0.
CShaderName     GetWindShaderCode(const SRenderState& sState, const SWind& sWind);
CShaderName     GetVertexShaderName(const SRenderState& sState, const SWind& sWind, int nNumShadowMaps);
CShaderName     GetPixelShaderName(const SRenderState& sState, int nNumShadowMaps);

} // namespace Verdaxion
