/*
 * Sets fixed-function state directly on the current context and keeps no record of earlier values.
 */
#include "treewindow/gl/TreeWindowFrameGl.h"

#include <GL/glew.h>

namespace TreeWindowFrameGl
{
void ResetClipAndStencil()
{
    // Six is the number of clip planes every OpenGL implementation guarantees.
    for (int i = 0; i < 6; ++i)
        glDisable(static_cast<GLenum>(GL_CLIP_PLANE0 + i));
    glDisable(GL_STENCIL_TEST);
}

void ApplyAlphaToCoverage(bool bEnable, bool bDisable)
{
    if (!GLEW_VERSION_1_3)
        return;
    if (bEnable)
    {
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        glEnable(GL_MULTISAMPLE);
    }
    else if (bDisable)
    {
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
}
} // namespace TreeWindowFrameGl
