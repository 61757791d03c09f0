/*
 * Prepares GLEW for the current context and starts each frame by placing the viewport and
 * optionally clearing it.
 */
#include "gl/ZelGlViewRenderer.h"

#include "gl/ZelGlViewport.h"

#include <GL/glew.h>

bool ZelGlViewRenderer::InitializeExtensions(std::string& strError)
{
    // Has to be set before glewInit, which then looks up entry points even where the driver does
    // not advertise the extension.
    glewExperimental = GL_TRUE;
    const GLenum eResult = glewInit();
    if (eResult != GLEW_OK)
    {
        strError = reinterpret_cast<const char*>(glewGetErrorString(eResult));
        return false;
    }
    // Some drivers leave GL_INVALID_ENUM behind after glewInit.
    glGetError();
    return true;
}

void ZelGlViewRenderer::StartFrame(const FrameStart& frame)
{
    ZelSetViewport(frame.m_nX, frame.m_nY, frame.m_nWidth, frame.m_nHeight);
    if (!frame.m_bClear)
        return;
    const ZelRgba& color = frame.m_clearColor;
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(static_cast<GLbitfield>(frame.m_uiClearMask));
    // glClear obeys the scissor test, so it is switched off only after the clear.
    glDisable(GL_SCISSOR_TEST);
}
