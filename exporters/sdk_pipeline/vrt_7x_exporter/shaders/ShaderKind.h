#pragma once

#include <cstdint>

// The twelve kinds of shader job. A kind fixes the geometry (3D or
// billboard), the stage (vertex or pixel) and the render pass (0 main,
// 1 depth prepass, 2 shadow cast): kind = 6 * billboard + 2 * pass + pixel.
enum ShaderKind : int32_t
{
    SHADER_KIND_3D_VERTEX = 0,
    SHADER_KIND_3D_PIXEL = 1,
    SHADER_KIND_3D_DEPTH_VERTEX = 2,
    SHADER_KIND_3D_DEPTH_PIXEL = 3,
    SHADER_KIND_3D_SHADOW_VERTEX = 4,
    SHADER_KIND_3D_SHADOW_PIXEL = 5,
    SHADER_KIND_BILLBOARD_VERTEX = 6,
    SHADER_KIND_BILLBOARD_PIXEL = 7,
    SHADER_KIND_BILLBOARD_DEPTH_VERTEX = 8,
    SHADER_KIND_BILLBOARD_DEPTH_PIXEL = 9,
    SHADER_KIND_BILLBOARD_SHADOW_VERTEX = 10,
    SHADER_KIND_BILLBOARD_SHADOW_PIXEL = 11,
    SHADER_KIND_NONE = 12
};

// The kind of a stage of a render pass.
inline ShaderKind ShaderKindOf(bool bBillboard, int nPass, bool bPixelStage)
{
    return ShaderKind((bBillboard ? 6 : 0) + 2 * nPass + (bPixelStage ? 1 : 0));
}

// True for the kinds 0 to 11.
inline bool IsShaderKind(int32_t nKind)
{
    return nKind >= SHADER_KIND_3D_VERTEX && nKind < SHADER_KIND_NONE;
}

// For the kinds 0 to 11.
inline bool IsBillboardShaderKind(ShaderKind eKind) { return eKind >= SHADER_KIND_BILLBOARD_VERTEX; }
inline int  ShaderKindPass(ShaderKind eKind)        { return (eKind % 6) / 2; }
