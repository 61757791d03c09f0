/*
 * Provides the off-screen target of a shot and the context it lives in. Begin borrows the current
 * context, or creates one when none is current, and makes the framebuffer there; Bind returns to
 * that context and framebuffer between passes, and End frees the GL objects and restores what was
 * bound. m_pContext tells the two cases apart: it is set only when the surface made its own
 * context. m_bBegun marks that there is something to undo, so End may be called at any time and
 * more than once.
 */
#include "treewindow/gl/CShotSurface.h"

#include "treewindow/gl/ShotSurfaceGl.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>


// Defined here, like the destructor, because the header only forward-declares the Qt classes that
// the unique_ptr members must be able to delete.
CShotSurface::CShotSurface() = default;

CShotSurface::~CShotSurface()
{
    End();
}

// Asks the current context, so one must be current; Begin calls it after it has made sure of that.
int CShotSurface::MaximumSide()
{
    return ShotSurfaceGl::MaximumSide();
}

bool CShotSurface::Begin(int nWidth, int nHeight, std::string& strError)
{
    // A second Begin first gives up the target of the one before.
    End();
    m_pPreviousContext = QOpenGLContext::currentContext();
    m_pPreviousSurface = m_pPreviousContext != nullptr ? m_pPreviousContext->surface() : nullptr;
    if (m_pPreviousContext == nullptr)
    {
        // Qt has a global share context only when the application enabled context sharing, so null
        // is a normal outcome here.
        QOpenGLContext* pShare = QOpenGLContext::globalShareContext();
        if (pShare == nullptr)
        {
            strError = "no OpenGL context shares the view's objects";
            return false;
        }
        m_pContext = std::make_unique<QOpenGLContext>();
        m_pContext->setFormat(pShare->format());
        m_pContext->setShareContext(pShare);
        m_pSurface = std::make_unique<QOffscreenSurface>();
        m_pSurface->setFormat(pShare->format());
        m_pSurface->create();
        // m_bBegun is still false at this point and End would do nothing, so the half-made objects
        // are dropped by hand.
        if (!m_pContext->create() || !m_pContext->makeCurrent(m_pSurface.get()))
        {
            m_pContext.reset();
            m_pSurface.reset();
            strError = "no OpenGL context for the off-screen image";
            return false;
        }
    }
    // Set once a context is current, so that the failures below can clean up through End.
    m_bBegun = true;
    // Noted before Create, while the caller's framebuffer is still the one bound.
    m_nPreviousFramebuffer = ShotSurfaceGl::CurrentFramebuffer();
    const int nMaximum = MaximumSide();
    // One side over the limit is enough to refuse: with a limit of 16384, an image of 20000 x 1000
    // fails.
    if (nWidth > nMaximum || nHeight > nMaximum)
    {
        strError = "the image of " + std::to_string(nWidth) + " x " + std::to_string(nHeight) +
                   " pixels is larger than the largest off-screen image of " + std::to_string(nMaximum) + " x " +
                   std::to_string(nMaximum) + " pixels";
        End();
        return false;
    }
    if (!m_framebuffer.Create(nWidth, nHeight, CFramebuffer::COLOR_RGBA8, true))
    {
        strError = "the driver refused an off-screen image of " + std::to_string(nWidth) + " x " +
                   std::to_string(nHeight) + " pixels";
        End();
        return false;
    }
    m_framebuffer.Bind();
    return true;
}

void CShotSurface::MakeShotContextCurrent() const
{
    // The surface's own context when it made one, otherwise the one that was current at Begin. The
    // switch is skipped when that context is already current.
    QOpenGLContext* pContext = m_pContext ? m_pContext.get() : m_pPreviousContext;
    QSurface* pSurface = m_pContext ? static_cast<QSurface*>(m_pSurface.get()) : m_pPreviousSurface;
    if (pContext != nullptr && pSurface != nullptr && QOpenGLContext::currentContext() != pContext)
        pContext->makeCurrent(pSurface);
}

void CShotSurface::Bind() const
{
    MakeShotContextCurrent();
    m_framebuffer.Bind();
}

void CShotSurface::End()
{
    if (!m_bBegun)
        return;
    // The targets belong to the shot's context.
    MakeShotContextCurrent();
    // GL objects can be deleted only while their context is current, so both targets go before the
    // context is released below.
    m_pAccumulation.reset();
    m_bAccumulationFailed = false;
    m_framebuffer.Delete();
    ShotSurfaceGl::BindFramebuffer(m_nPreviousFramebuffer);
    m_bBegun = false;
    // An own context exists only when none was current at Begin, so leaving none current restores
    // the earlier state. The context goes before the surface it was current on.
    if (m_pContext)
    {
        m_pContext->doneCurrent();
        m_pContext.reset();
        m_pSurface.reset();
    }
    m_pPreviousContext = nullptr;
    m_pPreviousSurface = nullptr;
}

// The surface owns the buffer, and the pointer is valid until End.
CAccumulationBuffer* CShotSurface::GetAccumulation()
{
    if (m_pAccumulation || m_bAccumulationFailed || !m_framebuffer.IsValid())
        return m_pAccumulation.get();
    auto pAccumulation = std::make_unique<CAccumulationBuffer>();
    if (!pAccumulation->Create(m_framebuffer))
    {
        // Remembers the failure so that later calls return null without trying again; End clears
        // it for the next shot.
        m_bAccumulationFailed = true;
        return nullptr;
    }
    m_pAccumulation = std::move(pAccumulation);
    // Making the buffer may leave another framebuffer bound, so the shot's own is bound again.
    m_framebuffer.Bind();
    return m_pAccumulation.get();
}
