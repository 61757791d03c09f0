/*
 * Builds an offscreen render target and owns the GL names behind it. A name of 0 marks an absent
 * object, so deletion can run at any point, even on a half-built target. Create puts back the
 * framebuffer and 2D texture that were bound before it, while Bind leaves restoring to the caller.
 */
#include "gl/CFramebuffer.h"

#include <GL/glew.h>

CFramebuffer::~CFramebuffer()
{
    Delete();
}

bool CFramebuffer::Create(int nWidth, int nHeight, EColorFormat eFormat, bool bDepthStencil)
{
    // Frees the earlier target first, so a refused size also leaves the object empty.
    Delete();
    // GLEW leaves this function pointer null when framebuffer objects are unavailable.
    if (nWidth <= 0 || nHeight <= 0 || glGenFramebuffers == nullptr)
        return false;

    GLint nPreviousFramebuffer = 0;
    GLint nPreviousTexture = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &nPreviousFramebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &nPreviousTexture);

    const bool bFloat = eFormat == COLOR_RGBA32F;
    glGenTextures(1, &m_uiColorTexture);
    glBindTexture(GL_TEXTURE_2D, m_uiColorTexture);
    // Only level 0 is allocated. GL's default minification filter expects mip maps and would make
    // the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, bFloat ? GL_RGBA32F : GL_RGBA8, nWidth, nHeight, 0, GL_RGBA,
                 bFloat ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);

    glGenFramebuffers(1, &m_uiFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_uiColorTexture, 0);
    if (bDepthStencil)
    {
        glGenRenderbuffers(1, &m_uiDepthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, m_uiDepthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, nWidth, nHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_uiDepthStencil);
    }
    // Checked before the old binding returns, because the query looks at the bound framebuffer.
    const bool bComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(nPreviousFramebuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(nPreviousTexture));
    if (!bComplete)
    {
        // An allocation the driver refused leaves its error behind.
        while (glGetError() != GL_NO_ERROR)
        {
        }
        Delete();
        return false;
    }
    // Stored only on success; after a failure both sizes are 0.
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    return true;
}

void CFramebuffer::Abandon()
{
    m_uiFramebuffer = 0;
    m_uiDepthStencil = 0;
    m_uiColorTexture = 0;
    m_nWidth = 0;
    m_nHeight = 0;
}

void CFramebuffer::Delete()
{
    if (m_uiFramebuffer != 0)
        glDeleteFramebuffers(1, &m_uiFramebuffer);
    if (m_uiDepthStencil != 0)
        glDeleteRenderbuffers(1, &m_uiDepthStencil);
    if (m_uiColorTexture != 0)
        glDeleteTextures(1, &m_uiColorTexture);
    // Clearing the names makes a second Delete, or the destructor after it, do nothing.
    Abandon();
}

void CFramebuffer::Bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
}
