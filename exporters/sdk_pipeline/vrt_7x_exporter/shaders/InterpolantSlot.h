#pragma once

#include <cstdint>
#include <string>

namespace Verdaxion
{

// One float4 interpolant between the vertex and the pixel stage.
struct SInterpolantSlot
{
    int32_t     m_nComponentsInUse = 0;     // 0 to 4
    std::string m_strName;
    std::string m_strSemantic;
};

// Interpolants a shader may use; more is a programming error.
const int c_nMaxNumParameters = 16;
const int c_nSlotLimit = 16;

// "vInterpolant%d".
std::string InterpolantName(int nIndex);
// "KZ_VS_OUT_POS" for slot 0, "TEXCOORD%d" with nIndex - 1 for the others.
// An index above 15 prints "generated too many pixel inputs (%d)" and stops
// the program.
std::string InterpolantSemantic(int nIndex);

} // namespace Verdaxion
