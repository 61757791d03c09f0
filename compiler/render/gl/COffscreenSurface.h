#pragma once

#include "gl/CAccumulationBuffer.h"
#include "gl/CFramebuffer.h"

#include <memory>

// One cached square surface that off-screen targets draw into: an RGBA8
// colour texture with depth and stencil, and the accumulation buffer,
// made on its first use.
class COffscreenSurface
{
public:
    // False when the driver refuses the framebuffer.
    bool Create(int nSide);

    const CFramebuffer& GetFramebuffer() const { return m_framebuffer; }
    int GetSide() const { return m_framebuffer.GetWidth(); }
    void Bind() const { m_framebuffer.Bind(); }

    // The accumulation buffer, made (cleared) on the first call; null, with an
    // error printed once per surface, when the driver cannot make one.
    CAccumulationBuffer* GetAccumulation();
    // Clears the accumulation buffer when it exists (a missing one holds
    // nothing yet).
    void ClearAccumulationIfMade();
    // Forgets the GL objects without deleting them (CFramebuffer::Abandon).
    void Abandon();

private:
    CFramebuffer m_framebuffer;
    std::unique_ptr<CAccumulationBuffer> m_pAccumulation;
    bool m_bAccumulationFailed = false;
};
