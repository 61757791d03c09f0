#pragma once

#include <cstddef>
#include <string>

struct ZelGeometryBufferDef;
struct ZelImmediateModeBufferDef;

// The GL side of ZelGeometryBuffer: buffer objects, array binding and the
// draw calls. The GL library implements it (ZelGlGeometryBufferRenderer) and
// the host installs it once its GL context exists; until then geometry buffers
// stage their data and draw nothing.
class ZelGeometryBufferRenderer
{
public:
    enum class Target
    {
        Vertices, // GL_ARRAY_BUFFER
        Indices   // GL_ELEMENT_ARRAY_BUFFER
    };

    enum class UploadError
    {
        None,
        OutOfMemory,
        Other // m_strError holds the GL error text
    };

    struct UploadResult
    {
        unsigned int m_uiName = 0; // kept even when the upload failed
        UploadError m_eError = UploadError::None;
        std::string m_strError;
    };

    virtual ~ZelGeometryBufferRenderer();

    // Makes a new buffer object for the target, loads the bytes with static
    // usage and leaves the target unbound. Only an error raised by the load
    // itself (not one pending before it) is reported.
    virtual UploadResult Upload(Target eTarget, const void* pBytes, std::size_t nBytes) = 0;
    // Deletes the named buffer objects that exist (names 0 are skipped) and
    // sets both names to 0; with bUnbindIndices the index target is unbound
    // first.
    virtual void DeleteBuffers(unsigned int& uiVertexBuffer, unsigned int& uiIndexBuffer, bool bUnbindIndices) = 0;
    // Binds the vertex buffer's attributes by the layout (generic attributes
    // with shaders, else fixed-function arrays) and then the index buffer.
    virtual void BindArrays(const ZelGeometryBufferDef& def, bool bUsesShaders) = 0;
    virtual void UnbindArrays() = 0;
    // Primitive and index type are valid codes here; the byte offset is into
    // the bound index buffer.
    virtual void DrawElements(int nPrimitive, int nCount, int nIndexType, std::size_t nByteOffset) = 0;
    // glBegin/glEnd over the staged indices of the buffer.
    virtual void DrawStaged(const ZelImmediateModeBufferDef& def, int nPrimitive) = 0;

    static void Install(ZelGeometryBufferRenderer* pRenderer);
    static ZelGeometryBufferRenderer* Get();
};
