#pragma once

#include <cstddef>
#include <string>

struct ZelGeometryBufferDef;
struct ZelImmediateModeBufferDef;

// The GL side of ZelGeometryBuffer: buffer objects, array binding and the
// draw calls. The GL library implements it (ZelGlGeometryBufferRenderer,
// installed by InstallZelGlRenderers once the GL context exists); until then
// geometry buffers stage their data, and drawing them draws nothing and
// reports that once.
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
    // One indexed draw of a geometry buffer's uploaded buffers. With m_bBind
    // the vertex buffer's attributes are bound first by the layout (generic
    // attributes with shaders, else fixed-function arrays) and then the index
    // buffer; with m_bDraw the indices are drawn; with m_bUnbind both are
    // unbound afterwards. Several draws share one binding by binding in the
    // first and unbinding in the last.
    struct DrawCall
    {
        const ZelGeometryBufferDef* m_pDef = nullptr;
        bool m_bUsesShaders = false;
        bool m_bBind = true;
        bool m_bDraw = false;
        // Valid codes when drawing; the byte offset is into the index buffer.
        int m_nPrimitive = 0;
        int m_nCount = 0;
        int m_nIndexType = 0;
        std::size_t m_nByteOffset = 0;
        bool m_bUnbind = true;
    };
    virtual void Draw(const DrawCall& call) = 0;
    // glBegin/glEnd over the staged indices of the buffer.
    virtual void DrawStaged(const ZelImmediateModeBufferDef& def, int nPrimitive) = 0;

    static void Install(ZelGeometryBufferRenderer* pRenderer);
    // The installed renderer, or null.
    static ZelGeometryBufferRenderer* Get();
    // The installed renderer for drawing; null, reported once, when none is.
    static ZelGeometryBufferRenderer* ForDrawing();
};
