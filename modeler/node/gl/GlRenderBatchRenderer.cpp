/*
 * Loads batch geometry into GL buffer objects and draws it with generic vertex attributes. Upload
 * returns a buffer name that the caller keeps, passes back through a DrawCall and finally gives to
 * DeleteBuffer. Draw chooses between buffer and client memory separately for vertices and indices,
 * so the two can be mixed.
 */
#include "node/gl/GlRenderBatchRenderer.h"

#include "node/RenderBatch.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cstdint>

// Draw hands m_nMode to glDrawElements by a plain cast, so the batch's constants must equal GL's.
static_assert(RenderBatch::kModeLines == GL_LINES, "mode values are GL's");
static_assert(RenderBatch::kModeTriangles == GL_TRIANGLES, "mode values are GL's");
static_assert(RenderBatch::kModeQuads == GL_QUADS, "mode values are GL's");

namespace
{
// A lost context keeps answering GL_CONTEXT_LOST; do not wait on it forever.
constexpr int kMaxDrainedErrors = 64;
}

RenderBatchRenderer::UploadResult GlRenderBatchRenderer::Upload(Target eTarget, unsigned int uiName,
                                                                const void* pBytes, std::size_t nBytes)
{
    const GLenum eBinding = eTarget == Target::Vertices ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
    UploadResult result;
    GLuint uiBuffer = uiName;
    if (uiBuffer == 0)
        glGenBuffers(1, &uiBuffer);
    // Stored before the load, so the caller still learns the name, and can delete the buffer, when
    // the load fails.
    result.m_uiName = uiBuffer;
    glBindBuffer(eBinding, uiBuffer);
    // Only an error of the load itself counts.
    for (int i = 0; i < kMaxDrainedErrors && glGetError() != GL_NO_ERROR; ++i)
    {
    }
    // Replaces the whole contents of the buffer, so an existing name can be reloaded with a
    // different size.
    glBufferData(eBinding, static_cast<GLsizeiptr>(nBytes), pBytes, GL_STATIC_DRAW);
    const GLenum eError = glGetError();
    if (eError == GL_OUT_OF_MEMORY)
    {
        result.m_eError = UploadError::OutOfMemory;
    }
    else if (eError != GL_NO_ERROR)
    {
        result.m_eError = UploadError::Other;
        const GLubyte* pText = gluErrorString(eError);
        result.m_strError = pText != nullptr ? reinterpret_cast<const char*>(pText) : "unknown OpenGL error";
    }
    glBindBuffer(eBinding, 0);
    return result;
}

void GlRenderBatchRenderer::DeleteBuffer(unsigned int uiName)
{
    if (uiName == 0)
        return;
    const GLuint uiBuffer = uiName;
    glDeleteBuffers(1, &uiBuffer);
}

void GlRenderBatchRenderer::Draw(const DrawCall& call)
{
    const bool bVertexBuffer = call.m_uiVertexBuffer != 0;
    const bool bIndexBuffer = call.m_uiIndexBuffer != 0;
    // Each side needs either a buffer name or a client pointer; otherwise, or with no indices to
    // draw, the call returns before touching GL state.
    if ((!bVertexBuffer && call.m_pVertices == nullptr) || (!bIndexBuffer && call.m_puiIndices == nullptr) ||
        call.m_nCount < 1)
        return;

    // Saves the vertex array state, so that the matching pop undoes the attribute arrays enabled
    // and pointed below.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // Offsets into the bound buffer, or addresses in the client array. A
    // buffer left bound by other code would turn client addresses into
    // offsets, so the client path unbinds explicitly.
    glBindBuffer(GL_ARRAY_BUFFER, bVertexBuffer ? call.m_uiVertexBuffer : 0);
    // An attribute at offset 12 gets the pointer value 12 with a buffer bound, and the array's
    // address plus 12 without one.
    const std::uintptr_t uiBase = bVertexBuffer ? 0 : reinterpret_cast<std::uintptr_t>(call.m_pVertices);
    for (const RenderBatch::Attribute& attribute : RenderBatch::s_aAttributes)
    {
        glEnableVertexAttribArray(attribute.m_uiIndex);
        glVertexAttribPointer(attribute.m_uiIndex, attribute.m_nComponents, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(RenderBatch::kVertexSize),
                              reinterpret_cast<const void*>(uiBase + attribute.m_nOffset));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bIndexBuffer ? call.m_uiIndexBuffer : 0);

    // With an index buffer bound, the null pointer means byte offset 0, the first index in that
    // buffer.
    const void* pIndices = bIndexBuffer ? nullptr : call.m_puiIndices;
    glDrawElements(static_cast<GLenum>(call.m_nMode), call.m_nCount, GL_UNSIGNED_INT, pIndices);

    if (bVertexBuffer)
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    glPopClientAttrib();
    // Comes after the pop, because restoring the client state can bring back an earlier element
    // buffer binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
