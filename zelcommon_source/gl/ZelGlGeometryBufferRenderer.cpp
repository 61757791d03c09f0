/*
 * Uploads vertex and index bytes into GL buffer objects and draws indexed geometry from them. A
 * draw call carries separate bind, draw and unbind flags, so several draws can share one binding.
 * Vertices reach GL as generic attributes for shaders (0 position, 2 normal, 3 colour, 8 and up
 * texture coordinates) or as fixed-function arrays. A second path sends staged vertices one at a
 * time, without buffer objects, under the same attribute numbers.
 */
#include "gl/ZelGlGeometryBufferRenderer.h"

#include "ZelGeometryBufferDef.h"
#include "ZelImmediateModeBufferDef.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cstdint>

namespace
{
// The primitive number is the position in this table, so its order must not change: 6 is
// GL_TRIANGLES, which also answers numbers outside 0 to 8.
GLenum PrimitiveMode(int nPrimitive)
{
    static const GLenum s_aeModes[] = {GL_POINTS,         GL_LINE_STRIP,   GL_LINE_LOOP,  GL_LINES, GL_TRIANGLE_STRIP,
                                       GL_TRIANGLE_FAN,   GL_TRIANGLES,    GL_QUAD_STRIP, GL_QUADS};
    if (nPrimitive < 0 || nPrimitive >= static_cast<int>(sizeof(s_aeModes) / sizeof(s_aeModes[0])))
        return GL_TRIANGLES;
    return s_aeModes[nPrimitive];
}

// Must match the width of the stored indices; anything but 0 and 1 means 32 bits.
GLenum IndexType(int nIndexType)
{
    switch (nIndexType)
    {
    case 0: return GL_UNSIGNED_BYTE;
    case 1: return GL_UNSIGNED_SHORT;
    default: return GL_UNSIGNED_INT;
    }
}

// While a buffer is bound, GL reads its pointer arguments as byte offsets into that buffer.
const void* BufferOffset(std::size_t nOffset)
{
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(nOffset));
}

// Sizes other than 1 to 3 read four floats, so pValues must hold that many.
void VertexAttrib(GLuint uiIndex, int nSize, const float* pValues)
{
    switch (nSize)
    {
    case 1: glVertexAttrib1fv(uiIndex, pValues); break;
    case 2: glVertexAttrib2fv(uiIndex, pValues); break;
    case 3: glVertexAttrib3fv(uiIndex, pValues); break;
    default: glVertexAttrib4fv(uiIndex, pValues); break;
    }
}
} // namespace

// The new name is returned even when the upload fails, so it remains the caller's to delete.
ZelGeometryBufferRenderer::UploadResult ZelGlGeometryBufferRenderer::Upload(Target eTarget, const void* pBytes,
                                                                            std::size_t nBytes)
{
    const GLenum eBinding = eTarget == Target::Vertices ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
    UploadResult result;
    GLuint uiName = 0;
    glGenBuffers(1, &uiName);
    result.m_uiName = uiName;
    glBindBuffer(eBinding, uiName);
    // Takes an error that was already pending, so that it is not blamed on the upload; eAfter
    // counts only when it differs.
    const GLenum eBefore = glGetError();
    glBufferData(eBinding, static_cast<GLsizeiptr>(nBytes), pBytes, GL_STATIC_DRAW);
    const GLenum eAfter = glGetError();
    if (eAfter != GL_NO_ERROR && eAfter != eBefore)
    {
        if (eAfter == GL_OUT_OF_MEMORY)
        {
            result.m_eError = UploadError::OutOfMemory;
        }
        else
        {
            result.m_eError = UploadError::Other;
            const GLubyte* pText = gluErrorString(eAfter);
            result.m_strError = pText != nullptr ? reinterpret_cast<const char*>(pText) : "unknown OpenGL error";
        }
    }
    // A buffer left bound would turn later client pointers into offsets.
    glBindBuffer(eBinding, 0);
    return result;
}

void ZelGlGeometryBufferRenderer::DeleteBuffers(unsigned int& uiVertexBuffer, unsigned int& uiIndexBuffer, bool bUnbindIndices)
{
    if (bUnbindIndices)
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Names GL does not know as buffers are not deleted. Both references end as 0, so a repeated
    // call deletes nothing.
    for (unsigned int* pName : {&uiVertexBuffer, &uiIndexBuffer})
    {
        if (*pName != 0 && (glIsBuffer == nullptr || glIsBuffer(*pName)))
        {
            const GLuint uiName = *pName;
            glDeleteBuffers(1, &uiName);
        }
        *pName = 0;
    }
}

void ZelGlGeometryBufferRenderer::BindArrays(const ZelGeometryBufferDef& def, bool bUsesShaders)
{
    if (def.m_uiVertexBuffer != 0)
    {
        // Saves the array enables and pointers set below, for UnbindArrays to pop.
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        // Must come before the pointer calls, since each of them captures the buffer bound at that
        // moment.
        glBindBuffer(GL_ARRAY_BUFFER, def.m_uiVertexBuffer);
        const GLsizei nStride = def.m_nVertexSize;
        if (bUsesShaders)
        {
            // An offset of -1 marks a component the vertices lack; 0 is a valid offset.
            if (def.m_nCoordOffset != -1)
            {
                glEnableVertexAttribArray(0);
                glVertexAttribPointer(0, def.m_nMaxCoordSize, GL_FLOAT, GL_FALSE, nStride, BufferOffset(def.m_nCoordOffset));
            }
            if (def.m_nColorOffset != -1)
            {
                glEnableVertexAttribArray(3);
                // GL_TRUE scales the four colour bytes to 0 to 1, so 255 arrives as 1.0.
                glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, nStride, BufferOffset(def.m_nColorOffset));
            }
            if (def.m_nNormalOffset != -1)
            {
                glEnableVertexAttribArray(2);
                glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, nStride, BufferOffset(def.m_nNormalOffset));
            }
            for (int i = 0; i < ZelGeometryBufferDef::kNumTexLayers; ++i)
            {
                if (def.m_anTexCoordOffset[i] == -1)
                    continue;
                // Layer 0 goes to attribute 8, layer 1 to 9, matching DrawStaged.
                glEnableVertexAttribArray(8 + i);
                glVertexAttribPointer(8 + i, def.m_anMaxTexCoordSize[i], GL_FLOAT, GL_FALSE, nStride,
                                      BufferOffset(def.m_anTexCoordOffset[i]));
            }
        }
        else
        {
            if (def.m_nCoordOffset != -1)
            {
                glEnableClientState(GL_VERTEX_ARRAY);
                glVertexPointer(def.m_nMaxCoordSize, GL_FLOAT, nStride, BufferOffset(def.m_nCoordOffset));
            }
            if (def.m_nColorOffset != -1)
            {
                glEnableClientState(GL_COLOR_ARRAY);
                glColorPointer(4, GL_UNSIGNED_BYTE, nStride, BufferOffset(def.m_nColorOffset));
            }
            if (def.m_nNormalOffset != -1)
            {
                glEnableClientState(GL_NORMAL_ARRAY);
                glNormalPointer(GL_FLOAT, nStride, BufferOffset(def.m_nNormalOffset));
            }
            // Without multitexturing only layer 0 can be bound.
            if (glClientActiveTextureARB != nullptr)
            {
                for (int i = 0; i < ZelGeometryBufferDef::kNumTexLayers; ++i)
                {
                    if (def.m_anTexCoordOffset[i] == -1)
                        continue;
                    // Selects the unit that the next enable and pointer call apply to; unit 0 is
                    // selected again after the loop.
                    glClientActiveTexture(GL_TEXTURE0 + i);
                    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                    glTexCoordPointer(def.m_anMaxTexCoordSize[i], GL_FLOAT, nStride, BufferOffset(def.m_anTexCoordOffset[i]));
                }
                glClientActiveTexture(GL_TEXTURE0);
            }
            else if (def.m_anTexCoordOffset[0] != -1)
            {
                glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                glTexCoordPointer(def.m_anMaxTexCoordSize[0], GL_FLOAT, nStride, BufferOffset(def.m_anTexCoordOffset[0]));
            }
        }
    }
    if (def.m_uiIndexBuffer != 0)
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, def.m_uiIndexBuffer);
}

void ZelGlGeometryBufferRenderer::UnbindArrays()
{
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glPopClientAttrib();
    // Comes after the pop, which can bring back the element buffer binding saved with the arrays.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// A call with only m_bDraw set relies on arrays bound by an earlier call. A run can be bind and
// draw, then draw, then draw and unbind.
void ZelGlGeometryBufferRenderer::Draw(const DrawCall& call)
{
    if (call.m_bBind && call.m_pDef != nullptr)
        BindArrays(*call.m_pDef, call.m_bUsesShaders);
    if (call.m_bDraw)
    {
        // The offset is in bytes, not indices: starting at the seventh 16-bit index takes 12.
        glDrawElements(PrimitiveMode(call.m_nPrimitive), call.m_nCount, IndexType(call.m_nIndexType),
                       BufferOffset(call.m_nByteOffset));
    }
    if (call.m_bUnbind)
        UnbindArrays();
}

void ZelGlGeometryBufferRenderer::DrawStaged(const ZelImmediateModeBufferDef& def, int nPrimitive)
{
    glBegin(PrimitiveMode(nPrimitive));
    ZelStagedVertex vertex;
    // The indices come from m_pFather, which must be set; the vertex data comes from def.
    for (std::uint32_t uiIndex : def.m_pFather->m_vIndices)
    {
        // Indices that name no staged vertex are skipped rather than read past the arrays.
        if (!def.GetStagedVertex(uiIndex, vertex))
            continue;
        for (int i = 0; i < ZelGeometryBufferDef::kNumTexLayers; ++i)
        {
            // Attributes keep their last value in GL, so a vertex without this layer, a normal or
            // a colour takes the value set before it.
            if (vertex.m_apTexCoords[i] != nullptr)
                VertexAttrib(8 + i, vertex.m_anTexCoordSize[i], vertex.m_apTexCoords[i]);
        }
        if (vertex.m_pNormal != nullptr)
            glVertexAttrib3fv(2, vertex.m_pNormal);
        if (vertex.m_bHasColor)
        {
            // Red sits in the lowest byte and alpha in the highest: 0xFF0000FF gives red 1, green
            // 0, blue 0 and alpha 1.
            const std::uint32_t c = vertex.m_uiColor;
            const float afColor[4] = {static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                                      static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>(c >> 24) / 255.0f};
            glVertexAttrib4fv(3, afColor);
        }
        // Attribute 0 last: it emits the vertex.
        VertexAttrib(0, vertex.m_nPositionSize == 3 ? 3 : 4, vertex.m_pPosition);
    }
    glEnd();
}
