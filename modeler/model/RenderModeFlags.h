#pragma once

#include <cstdint>

// The part of the tree model's draw flags that follows the render mode and
// the shader state, derived anew before every frame.
class RenderModeFlags
{
public:
    static constexpr std::uint32_t kShaderBit = 0x800u;
    static constexpr std::uint32_t kRenderModeMask = 0x7F000u;

    // The render-mode bits of a mode (0 for a mode without any).
    static std::uint32_t BitsOf(int nRenderMode);
    // The flags with the render-mode bits replaced by those of the mode and
    // the shader bit set exactly when shaders can be used.
    static std::uint32_t Derive(std::uint32_t uiFlags, int nRenderMode, bool bShaders);
};
