/*
 * Keeps a running weighted sum of rendered surfaces on the GPU by drawing one texture over another
 * framebuffer through a small fragment program that multiplies by a scale. Create must succeed
 * first, since the other operations return at once while the target or the program is absent.
 * Accumulate and Return share DrawScaled and differ in direction: the first blends the surface
 * into the float target, the second overwrites the surface with the scaled sum. Both save the
 * bindings before binding a framebuffer and restore them after the draw, while DrawScaled itself
 * keeps attributes and matrices.
 */
#include "gl/CAccumulationBuffer.h"

#include "gl/ZelGlClipQuad.h"

#include <GL/glew.h>

#include <cstring>

namespace
{
// The texel times program.local[0], unclamped into a float target.
const char* const kScaleProgram = "!!ARBfp1.0\n"
                                  "TEMP texel;\n"
                                  "TEX texel, fragment.texcoord[0], texture[0], 2D;\n"
                                  "MUL result.color, texel, program.local[0];\n"
                                  "END\n";

// What the draw below changes and GL's attribute stack does not keep.
struct SSavedBindings
{
    GLint m_nDrawFramebuffer = 0;
    // Saved apart from the draw binding because binding GL_FRAMEBUFFER replaces both.
    GLint m_nReadFramebuffer = 0;
    GLint m_nFragmentProgram = 0;
    GLint m_nShaderProgram = 0;
    GLint m_nActiveTexture = 0;
    GLint m_nClampFragmentColor = 0;
};

SSavedBindings SaveBindings()
{
    SSavedBindings saved;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &saved.m_nDrawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &saved.m_nReadFramebuffer);
    glGetProgramivARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_BINDING_ARB, &saved.m_nFragmentProgram);
    glGetIntegerv(GL_CURRENT_PROGRAM, &saved.m_nShaderProgram);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &saved.m_nActiveTexture);
    // Without the entry point the field stays 0, and RestoreBindings makes the same test, so that
    // 0 is never handed to GL.
    if (glClampColor != nullptr)
        glGetIntegerv(GL_CLAMP_FRAGMENT_COLOR, &saved.m_nClampFragmentColor);
    return saved;
}

void RestoreBindings(const SSavedBindings& saved)
{
    if (glClampColor != nullptr)
        glClampColor(GL_CLAMP_FRAGMENT_COLOR, static_cast<GLenum>(saved.m_nClampFragmentColor));
    glActiveTexture(static_cast<GLenum>(saved.m_nActiveTexture));
    glUseProgram(static_cast<GLuint>(saved.m_nShaderProgram));
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, static_cast<GLuint>(saved.m_nFragmentProgram));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(saved.m_nDrawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(saved.m_nReadFramebuffer));
}
} // namespace

CAccumulationBuffer::~CAccumulationBuffer()
{
    // The name is 0 after Abandon or a failed Create, so no GL call is made then. Otherwise the
    // context that owns the program has to be current here.
    if (m_uiProgram != 0 && glDeleteProgramsARB != nullptr)
        glDeleteProgramsARB(1, &m_uiProgram);
}

void CAccumulationBuffer::Abandon()
{
    m_target.Abandon();
    m_uiProgram = 0;
}

bool CAccumulationBuffer::Create(const CFramebuffer& surface)
{
    if (!surface.IsValid() || glGenProgramsARB == nullptr || glBindProgramARB == nullptr)
        return false;
    if (!m_target.Create(surface.GetWidth(), surface.GetHeight(), CFramebuffer::COLOR_RGBA32F, false))
        return false;

    GLint nPreviousProgram = 0;
    glGetProgramivARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_BINDING_ARB, &nPreviousProgram);
    glGenProgramsARB(1, &m_uiProgram);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, m_uiProgram);
    glProgramStringARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB,
                       static_cast<GLsizei>(std::strlen(kScaleProgram)), kScaleProgram);
    // GL reports position -1 when the program string was accepted; any other value is the offset
    // of the error.
    GLint nErrorPosition = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &nErrorPosition);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, static_cast<GLuint>(nPreviousProgram));
    if (nErrorPosition != -1)
    {
        glDeleteProgramsARB(1, &m_uiProgram);
        m_uiProgram = 0;
        m_target.Delete();
        return false;
    }
    // Has to come after the program is made: Clear does nothing until IsValid holds, which needs
    // both target and program.
    Clear();
    return true;
}

void CAccumulationBuffer::Clear()
{
    if (!IsValid())
        return;
    GLint nDrawFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &nDrawFramebuffer);
    // Keeps the caller's colour mask and clear colour, both changed below. The framebuffer binding
    // is not part of the attribute stack, so it is saved by hand.
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_target.GetFramebufferId());
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(nDrawFramebuffer));
}

// The weight is applied before the addition and sums may pass 1. Adding 0.8 twice with weight 1
// stores 1.6, and Return with factor 0.5 then gives 0.8; a sum clamped at 1 would give 0.5.
void CAccumulationBuffer::Accumulate(const CFramebuffer& surface, float fWeight)
{
    if (!IsValid() || !surface.IsValid())
        return;
    const SSavedBindings saved = SaveBindings();
    glBindFramebuffer(GL_FRAMEBUFFER, m_target.GetFramebufferId());
    DrawScaled(surface.GetColorTexture(), m_target.GetWidth(), m_target.GetHeight(), fWeight, true, true);
    RestoreBindings(saved);
}

void CAccumulationBuffer::Return(const CFramebuffer& surface, float fFactor)
{
    if (!IsValid() || !surface.IsValid())
        return;
    const SSavedBindings saved = SaveBindings();
    surface.Bind();
    DrawScaled(m_target.GetColorTexture(), surface.GetWidth(), surface.GetHeight(), fFactor, false, false);
    RestoreBindings(saved);
}

// bAllChannels overrides the caller's colour mask, so a masked channel is still summed; Return
// passes false and leaves that mask in force.
void CAccumulationBuffer::DrawScaled(unsigned int uiTexture, int nWidth, int nHeight, float fScale, bool bAdd,
                                     bool bAllChannels)
{
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glViewport(0, 0, nWidth, nHeight);
    // These tests and stages could drop or alter fragments of the quad. The scissor test is
    // deliberately not among them, so the caller's box still limits the draw.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_MULTISAMPLE);
    glDisable(GL_COLOR_LOGIC_OP);
    glDisable(GL_DITHER);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (bAllChannels)
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (bAdd)
    {
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_ONE, GL_ONE);
    }
    else
        glDisable(GL_BLEND);
    // The sum stays unclamped in the float target; the return clamps as it
    // is stored into bytes.
    if (glClampColor != nullptr)
        glClampColor(GL_CLAMP_FRAGMENT_COLOR, GL_FIXED_ONLY);

    // A GLSL program in use would take precedence over the ARB fragment program.
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    glEnable(GL_FRAGMENT_PROGRAM_ARB);
    glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, m_uiProgram);
    // Local parameters belong to the bound program object, so this follows the bind. Alpha is
    // scaled like the colours.
    glProgramLocalParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, 0, fScale, fScale, fScale, fScale);

    DrawTexturedClipQuad();

    // The matrices are popped before the attributes: texture unit 0 is still active here, and its
    // stack is the one that was pushed. glPopAttrib then brings back the caller's matrix mode.
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
