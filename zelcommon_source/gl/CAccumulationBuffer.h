#pragma once

#include "gl/CFramebuffer.h"

// The accumulation buffer of an off-screen surface. Framebuffer objects have
// none (glAccum fails on them), so it is a floating-point RGBA target of the
// surface's size that the surface's colour texture is added into:
//   Clear:      accumulation := 0
//   Accumulate: accumulation += weight x colour buffer
//   Return:     colour buffer := clamp(factor x accumulation)
// Each operation covers the whole surface (GL's does too, within the scissor
// box), honours the caller's scissor test, and leaves every other piece of GL
// state as it found it; Return also honours the colour write mask, as GL's
// does. Needs ARB fragment programs and float textures.
class CAccumulationBuffer
{
public:
    CAccumulationBuffer() = default;
    ~CAccumulationBuffer();

    CAccumulationBuffer(const CAccumulationBuffer&) = delete;
    CAccumulationBuffer& operator=(const CAccumulationBuffer&) = delete;

    // A cleared buffer for the surface; false when the driver offers no float
    // target or no fragment programs.
    bool Create(const CFramebuffer& surface);
    bool IsValid() const { return m_target.IsValid() && m_uiProgram != 0; }
    // Forgets the GL objects without deleting them (CFramebuffer::Abandon).
    void Abandon();

    void Clear();
    void Accumulate(const CFramebuffer& surface, float fWeight);
    void Return(const CFramebuffer& surface, float fFactor);

private:
    // Draws the texture over the whole of the bound framebuffer, scaled by
    // fScale, with or without additive blending.
    void DrawScaled(unsigned int uiTexture, int nWidth, int nHeight, float fScale, bool bAdd, bool bAllChannels);

    CFramebuffer m_target;
    unsigned int m_uiProgram = 0;
};
