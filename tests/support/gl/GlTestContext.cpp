#include "gl/GlTestContext.h"
#include "gl/GlewLoader.h"

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>

#include <cstdlib>

// Mesa's and Qt's threads keep allocations alive until exit, and the leak
// checker's exit scan can crash among them; leaks are checked in the GL-free
// test programs instead.
extern "C" int __lsan_is_turned_off()
{
    return 1;
}

namespace
{
// Qt needs one application object per process; tests share it.
QGuiApplication* EnsureApplication()
{
    if (QGuiApplication* pApp = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return pApp;
    // Debian's GLEW only initialises on GLX, so keep Qt's xcb platform on its GLX integration.
    setenv("QT_QPA_PLATFORM", "xcb", 0);
    setenv("QT_XCB_GL_INTEGRATION", "xcb_glx", 0);
    // As in the programs: contexts that ask for it share through Qt's global
    // share context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    static int s_nArgc = 1;
    static char s_szName[] = "gl_tests";
    static char* s_apArgv[] = {s_szName, nullptr};
    // A widget application, so GL widgets can be tested too.
    return new QApplication(s_nArgc, s_apArgv);
}
}

bool EnsureGlTestApplication()
{
    return EnsureApplication() != nullptr;
}

GlTestContext::GlTestContext(int width, int height)
    : m_nWidth(width), m_nHeight(height)
{
    if (!EnsureApplication())
    {
        m_strError = "no Qt application";
        return;
    }

    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);

    m_pSurface = std::make_unique<QOffscreenSurface>();
    m_pSurface->setFormat(format);
    m_pSurface->create();
    if (!m_pSurface->isValid())
    {
        m_strError = "off-screen surface could not be created";
        return;
    }

    m_pContext = std::make_unique<QOpenGLContext>();
    m_pContext->setFormat(format);
    // As the programs' views do: what process-wide state holds (the text
    // font, cached programs and textures) stays valid after the test that
    // made it.
    m_pContext->setShareContext(QOpenGLContext::globalShareContext());
    if (!m_pContext->create() || !m_pContext->makeCurrent(m_pSurface.get()))
    {
        m_strError = "GL context could not be created or made current";
        return;
    }

    if (!LoadGlewOnCurrentContext(m_strError))
        return;

    QOpenGLFramebufferObjectFormat fboFormat;
    fboFormat.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    m_pFbo = std::make_unique<QOpenGLFramebufferObject>(m_nWidth, m_nHeight, fboFormat);
    if (!m_pFbo->isValid() || !m_pFbo->bind())
    {
        m_strError = "framebuffer object could not be bound";
        return;
    }
    glViewport(0, 0, m_nWidth, m_nHeight);
    m_bValid = true;
}

GlTestContext::~GlTestContext()
{
    if (m_pContext && m_pSurface)
        m_pContext->makeCurrent(m_pSurface.get());
    m_pFbo.reset();
    if (m_pContext)
        m_pContext->doneCurrent();
    m_pContext.reset();
    m_pSurface.reset();
}

void GlTestContext::makeCurrent()
{
    if (m_pContext && m_pSurface)
        m_pContext->makeCurrent(m_pSurface.get());
    if (m_pFbo)
        m_pFbo->bind();
}

unsigned int GlTestContext::readPixel(int x, int y) const
{
    unsigned char rgba[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return (unsigned(rgba[0]) << 24) | (unsigned(rgba[1]) << 16) | (unsigned(rgba[2]) << 8) | unsigned(rgba[3]);
}
