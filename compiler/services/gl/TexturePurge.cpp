/*
 * Runs the texture cache's purge only while a GL context is current.
 */
#include "services/gl/TexturePurge.h"

#include "gl/ZelGlTexture.h"

#include <QOpenGLContext>

void PurgeUnheldTextures()
{
    if (QOpenGLContext::currentContext() == nullptr)
        return;
    ZelTextureCachePurge(false);
}
