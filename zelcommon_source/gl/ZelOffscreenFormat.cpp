/*
 * Builds the format as a request by value; the context created from it may be granted other
 * values.
 */
#include "gl/ZelOffscreenFormat.h"

QSurfaceFormat ZelOffscreenFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setAlphaBufferSize(8);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}
