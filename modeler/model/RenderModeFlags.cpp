/*
 * Maps a render mode to its draw-flag bits and swaps them into existing flags.
 */
#include "model/RenderModeFlags.h"

std::uint32_t RenderModeFlags::BitsOf(int nRenderMode)
{
    switch (nRenderMode)
    {
    case 0:
        return 0x1000u; // wireframe
    case 1:
        return 0x48000u;
    case 3:
        return 0x4000u;
    case 4:
    case 5:
        return 0xC000u;
    case 6:
        return 0x20000u; // overdraw
    case 7:
        return 0x4A000u;
    case 8:
    case 12:
        return 0x2000u;
    case 9:
        return 0x6000u;
    case 10:
    case 11:
        return 0xE000u;
    default:
        return 0u;
    }
}

std::uint32_t RenderModeFlags::Derive(std::uint32_t uiFlags, int nRenderMode, bool bShaders)
{
    // Clearing first keeps bits of the previous mode from mixing in: 0x21801 with mode 3 and no
    // shaders becomes 0x4001.
    uiFlags &= ~(kRenderModeMask | kShaderBit);
    if (bShaders)
        uiFlags |= kShaderBit;
    return uiFlags | BitsOf(nRenderMode);
}
