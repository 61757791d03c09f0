#pragma once

#include "gl/CAccumulationBuffer.h"
#include "gl/CFramebuffer.h"

#include <memory>
#include <string>

class QOffscreenSurface;
class QOpenGLContext;
class QSurface;

// Where the tree window renders a shot: a framebuffer object with depth and
// stencil and its accumulation buffer, in the caller's current context or,
// when none is current, in a context of its own that shares the views'
// objects (the application shares all its contexts). The previous context
// is current again after End.
class CShotSurface
{
public:
    CShotSurface();
    ~CShotSurface();
    CShotSurface(const CShotSurface&) = delete;
    CShotSurface& operator=(const CShotSurface&) = delete;

    // False with the reason when no context can be had, the size exceeds
    // what the driver can render off-screen, or the target is refused.
    bool Begin(int nWidth, int nHeight, std::string& strError);
    void End();

    const CFramebuffer& GetFramebuffer() const { return m_framebuffer; }
    // The event loop may run between a shot's passes (its progress) and
    // leave another context current: the shot's own is made current again.
    void Bind() const;
    // Made on first use; null when the driver cannot make one.
    CAccumulationBuffer* GetAccumulation();
    // The largest side the current context renders off-screen.
    static int MaximumSide();

private:
    void MakeShotContextCurrent() const;

    std::unique_ptr<QOffscreenSurface> m_pSurface;
    std::unique_ptr<QOpenGLContext> m_pContext;
    QOpenGLContext* m_pPreviousContext = nullptr;
    QSurface* m_pPreviousSurface = nullptr;
    int m_nPreviousFramebuffer = 0;
    bool m_bBegun = false;
    CFramebuffer m_framebuffer;
    std::unique_ptr<CAccumulationBuffer> m_pAccumulation;
    bool m_bAccumulationFailed = false;
};
