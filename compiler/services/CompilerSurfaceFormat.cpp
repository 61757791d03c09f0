#include "services/CompilerSurfaceFormat.h"

#include <QByteArray>
#include <QtGlobal>

QSurfaceFormat CompilerSurfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSamples(4);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}

void ApplyCompilerSurfaceFormat(bool bForceSoftware)
{
    // Set again after the shared context exists, Qt warns even when the
    // format is the same.
    if (QSurfaceFormat::defaultFormat() != CompilerSurfaceFormat())
        QSurfaceFormat::setDefaultFormat(CompilerSurfaceFormat());
    if (bForceSoftware)
        qputenv("LIBGL_ALWAYS_SOFTWARE", QByteArray("1"));
}
