/*
 * Creates an off-screen surface and context on the first MakeCurrent and reuses them afterwards. A
 * failed creation or extension setup sets a flag that makes later calls return at once.
 */
#include "imagetools/gl/ShotContext.h"

#include "gl/ZelOffscreenFormat.h"
#include "imagetools/gl/ShotPasses.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

ShotContext::ShotContext() = default;

ShotContext::~ShotContext()
{
    // The context is released while its surface still exists. The members are then destroyed in
    // reverse order, context before surface.
    if (m_pContext && m_pSurface)
        m_pContext->doneCurrent();
}

bool ShotContext::MakeCurrent(QOpenGLContext* pFallbackShare)
{
    if (m_bFailed)
        return false;
    if (!m_pContext)
    {
        QSurfaceFormat format = ZelOffscreenFormat();
        format.setSamples(0);
        auto pSurface = std::make_unique<QOffscreenSurface>();
        pSurface->setFormat(format);
        pSurface->create();
        auto pContext = std::make_unique<QOpenGLContext>();
        pContext->setFormat(format);
        // Textures, buffers and programs of the model are the application's.
        QOpenGLContext* pShare = QOpenGLContext::globalShareContext();
        pContext->setShareContext(pShare != nullptr ? pShare : pFallbackShare);
        // Both objects are still locals here, so a failure destroys them and the members stay
        // empty.
        if (!pSurface->isValid() || !pContext->create())
        {
            m_bFailed = true;
            return false;
        }
        m_pSurface = std::move(pSurface);
        m_pContext = std::move(pContext);
        if (!m_pContext->makeCurrent(m_pSurface.get()))
            return false;
        // GLEW looks up its entry points through the current context, so this has to follow
        // makeCurrent.
        if (!ShotPasses::InitializeExtensions())
        {
            m_bFailed = true;
            return false;
        }
        return true;
    }
    return m_pContext->makeCurrent(m_pSurface.get());
}

void ShotContext::Release()
{
    if (m_pContext)
        m_pContext->doneCurrent();
}
