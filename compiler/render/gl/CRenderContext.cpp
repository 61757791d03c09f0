/*
 * Builds the GL context in steps that each depend on the one before, and stops at the first
 * failure with its reason in m_strError. m_bValid is set last, so a true value means that surface,
 * context and GLEW are ready. MakeCurrent relies on that, while DoneCurrent and
 * BindDefaultFramebuffer test the context themselves and can also be called on a half-built
 * object.
 */
#include "render/gl/CRenderContext.h"

#include "gl/ZelGlViewRenderer.h"
#include "gl/ZelOffscreenFormat.h"
#include "render/gl/COffscreenSurfaceCache.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSurfaceFormat>

CRenderContext::CRenderContext()
    : m_pSurfaces(std::make_unique<COffscreenSurfaceCache>())
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
    {
        m_strError = "no Qt application";
        return;
    }

    const QSurfaceFormat format = ZelOffscreenFormat();

    m_pSurface = std::make_unique<QOffscreenSurface>();
    m_pSurface->setFormat(format);
    m_pSurface->create();
    if (!m_pSurface->isValid())
    {
        m_strError = "the off-screen surface could not be created";
        return;
    }

    m_pContext = std::make_unique<QOpenGLContext>();
    m_pContext->setFormat(format);
    // Sharing takes effect only when it is set before create().
    m_pContext->setShareContext(QOpenGLContext::globalShareContext());
    if (!m_pContext->create() || !m_pContext->makeCurrent(m_pSurface.get()))
    {
        m_strError = "the GL context could not be created or made current";
        return;
    }
    ZelGlViewRenderer extensions;
    std::string strGlewError;
    // GLEW loads its entry points from the current context, so this follows makeCurrent. On
    // success the context stays current.
    if (!extensions.InitializeExtensions(strGlewError))
    {
        m_strError = "GLEW: " + strGlewError;
        return;
    }
    m_bValid = true;
}

CRenderContext::~CRenderContext()
{
    // An early failure in the constructor leaves m_pContext null and takes the other branch, where
    // the cache is still empty.
    if (m_pContext && m_pSurface && m_pContext->makeCurrent(m_pSurface.get()))
    {
        m_pSurfaces.reset();
        m_pContext->doneCurrent();
    }
    else
    {
        // Without a current context the GL objects cannot be deleted; they go
        // with the context, the surfaces' memory goes now.
        m_pSurfaces->Abandon();
        m_pSurfaces.reset();
    }
    // The context goes before the surface it was made current on.
    m_pContext.reset();
    m_pSurface.reset();
}

bool CRenderContext::MakeCurrent()
{
    if (!m_bValid || !m_pContext->makeCurrent(m_pSurface.get()))
        return false;
    BindDefaultFramebuffer();
    return true;
}

void CRenderContext::DoneCurrent()
{
    if (m_pContext)
        m_pContext->doneCurrent();
}

void CRenderContext::BindDefaultFramebuffer()
{
    // Framebuffer ids belong to one context, so nothing is bound while another is current. Qt's
    // default framebuffer need not be 0, hence the query.
    if (m_pContext && QOpenGLContext::currentContext() == m_pContext.get())
        m_pContext->functions()->glBindFramebuffer(GL_FRAMEBUFFER, m_pContext->defaultFramebufferObject());
}
