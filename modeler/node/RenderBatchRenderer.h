#pragma once

#include "ZelGeometryBufferRenderer.h"

#include <cstddef>
#include <cstdint>

// The GL side of RenderBatch: buffer objects and the indexed draw through the
// ten generic vertex attributes. The GL library implements it
// (GlRenderBatchRenderer, installed by InstallModelerGlRenderers once the GL
// context exists); until then batches collect their geometry, and drawing
// them draws nothing and reports that once.
class RenderBatchRenderer
{
public:
    using Target = ZelGeometryBufferRenderer::Target;
    using UploadError = ZelGeometryBufferRenderer::UploadError;
    using UploadResult = ZelGeometryBufferRenderer::UploadResult;

    // One glDrawElements over 32-bit indices. A buffer name of 0 means the
    // matching client array is used instead.
    struct DrawCall
    {
        unsigned int m_uiVertexBuffer = 0;
        unsigned int m_uiIndexBuffer = 0;
        const void* m_pVertices = nullptr;          // 140-byte records, when no vertex buffer
        const std::uint32_t* m_puiIndices = nullptr; // when no index buffer
        int m_nMode = 0;                             // GL primitive mode value
        int m_nCount = 0;
    };

    virtual ~RenderBatchRenderer();

    // Loads the bytes into the named buffer object of the target with static
    // usage, first making a name when uiName is 0, and leaves the target
    // unbound. The result carries the name (also after a failure) and the
    // error raised by the load itself; errors pending before it are drained.
    virtual UploadResult Upload(Target eTarget, unsigned int uiName, const void* pBytes, std::size_t nBytes) = 0;
    virtual void DeleteBuffer(unsigned int uiName) = 0;
    virtual void Draw(const DrawCall& call) = 0;

    static void Install(RenderBatchRenderer* pRenderer);
    // The installed renderer, or null.
    static RenderBatchRenderer* Get();
    // The installed renderer for drawing; null, reported once, when none is.
    static RenderBatchRenderer* ForDrawing();
};
