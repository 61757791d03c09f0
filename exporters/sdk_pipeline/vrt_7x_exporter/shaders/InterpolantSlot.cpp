/*
 * Builds the names and semantics of interpolant slots. Slot 0 has the position semantic, so
 * TEXCOORD numbers run one behind: slot 5 gives "vInterpolant5" and "TEXCOORD4".
 */
#include "shaders/InterpolantSlot.h"

#include <cstdio>

#include "Core/CoreAssert.h"

namespace Verdaxion
{

std::string InterpolantName(int nIndex)
{
    return "vInterpolant" + std::to_string(nIndex);
}

std::string InterpolantSemantic(int nIndex)
{
    if (nIndex >= c_nSlotLimit)
    {
        std::printf("generated too many pixel inputs (%d)\n", nIndex);
        // Flushed so the message is out before the assert stops the program.
        std::fflush(stdout);
        CoreAssertFatal("nIndex < c_nSlotLimit", __FILE__, __LINE__);
    }
    if (nIndex == 0)
        return "KZ_VS_OUT_POS";
    return "TEXCOORD" + std::to_string(nIndex - 1);
}

} // namespace Verdaxion
