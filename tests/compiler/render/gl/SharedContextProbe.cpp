/*
 * Creates a second context in Qt's global share group, asks it about a texture name, and makes the
 * caller's context current again.
 */
#include "SharedContextProbe.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

bool IsTextureSeenByAnotherContext(unsigned int uiTexture)
{
    // Remembered first, because making the probe current replaces the caller's context on this
    // thread.
    QOpenGLContext* pPrevious = QOpenGLContext::currentContext();
    QSurface* pPreviousSurface = pPrevious != nullptr ? pPrevious->surface() : nullptr;

    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    context.setShareContext(QOpenGLContext::globalShareContext());
    bool bSeen = false;
    if (context.create() && context.makeCurrent(&surface))
    {
        bSeen = context.functions()->glIsTexture(uiTexture) == GL_TRUE;
        context.doneCurrent();
    }
    // Without a previous context and surface there is nothing to go back to.
    if (pPrevious != nullptr && pPreviousSurface != nullptr)
        pPrevious->makeCurrent(pPreviousSurface);
    return bSeen;
}
