#include "gl/ZelGlViewRenderer.h"

#include "gl/ZelGlViewport.h"

#include <GL/glew.h>

bool ZelGlViewRenderer::InitializeExtensions(std::string& strError)
{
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

void ZelGlViewRenderer::SetViewport(int x, int y, int nWidth, int nHeight)
{
    ZelSetViewport(x, y, nWidth, nHeight);
}

void ZelGlViewRenderer::ClearFrame(const ZelRgba& color, uint32_t uiMask)
{
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(static_cast<GLbitfield>(uiMask));
    glDisable(GL_SCISSOR_TEST);
}

void ZelGlViewRenderer::SetCurrentColor(const ZelRgba& color)
{
    glColor4f(color.r, color.g, color.b, color.a);
}
