/*
 * Wraps the GL limit query and the framebuffer binding as plain ints, so that callers need no GL
 * types.
 */
#include "treewindow/gl/ShotSurfaceGl.h"

#include <GL/glew.h>

#include <algorithm>

namespace ShotSurfaceGl
{
int MaximumSide()
{
    GLint nRenderbuffer = 0;
    GLint nTexture = 0;
    GLint anViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &nRenderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &nTexture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, anViewport);
    // The smallest limit wins: 16384, 8192 and a 16384 by 16384 viewport give 8192.
    return std::min({nRenderbuffer, nTexture, anViewport[0], anViewport[1]});
}

int CurrentFramebuffer()
{
    GLint nFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &nFramebuffer);
    return nFramebuffer;
}

void BindFramebuffer(int nFramebuffer)
{
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(nFramebuffer));
}
} // namespace ShotSurfaceGl
