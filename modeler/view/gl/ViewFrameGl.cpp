#include "view/gl/ViewFrameGl.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace ViewFrameGl
{

bool FramebufferIncomplete()
{
    QOpenGLContext* pContext = QOpenGLContext::currentContext();
    return pContext != nullptr &&
           pContext->functions()->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE;
}

void MakeFrameOpaque()
{
    QOpenGLContext* pContext = QOpenGLContext::currentContext();
    if (pContext == nullptr)
        return;
    // Alpha-tested leaves leave their texel alpha in the buffer, and the
    // widget composes its frame as premultiplied colour: every partly
    // transparent texel would show brightened (speckles along leaf edges,
    // streaks over cards seen at a slant). The view is an opaque picture.
    QOpenGLFunctions& gl = *pContext->functions();
    GLboolean abMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLfloat afClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    gl.glGetBooleanv(GL_COLOR_WRITEMASK, abMask);
    gl.glGetFloatv(GL_COLOR_CLEAR_VALUE, afClear);
    const bool bScissor = gl.glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl.glClear(GL_COLOR_BUFFER_BIT);
    gl.glColorMask(abMask[0], abMask[1], abMask[2], abMask[3]);
    gl.glClearColor(afClear[0], afClear[1], afClear[2], afClear[3]);
    if (bScissor)
        gl.glEnable(GL_SCISSOR_TEST);
}

} // namespace ViewFrameGl
