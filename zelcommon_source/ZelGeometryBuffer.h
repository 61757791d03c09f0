#pragma once

#include "ZelGeometryBufferRenderer.h"

#include <cstddef>

struct ZelGeometryBufferDef;

// One indexed piece of geometry for GL drawing: an interleaved vertex buffer
// object, an index buffer object, the vertex layout and an indexed draw.
// Whether buffer objects are used is asked of ZelSysApp::UseVertexBuffers on
// every call; without them the staged data is drawn in immediate mode.
//
// Primitive codes: 0 points, 1 line strip, 2 line loop, 3 lines, 4 triangle
// strip, 5 triangle fan, 6 triangles, 7 quad strip, 8 quads.
// Index type codes: 0 8-bit, 1 16-bit, 2 32-bit.
class ZelGeometryBuffer
{
public:
    ZelGeometryBuffer();
    virtual ~ZelGeometryBuffer();

    ZelGeometryBuffer(const ZelGeometryBuffer&) = delete;
    ZelGeometryBuffer& operator=(const ZelGeometryBuffer&) = delete;

    virtual void FinishVertices() = 0;
    virtual int GetVertexCount() = 0;
    // Draws the staged data in immediate mode; the base has none.
    virtual bool DrawImmediate(int nPrimitive);

    void AddIndex(int nIndex);
    // Uploads the staged indices converted to the type's width.
    void FinishIndices(int nIndexType);
    // nCount -1 draws every uploaded index. With bBind the arrays and the
    // index buffer are bound first, with bUnbind released afterwards.
    bool DrawIndexed(int nPrimitive, int nFirst = 0, int nCount = -1, bool bBind = true, bool bUnbind = true);
    bool IsEmpty() const;

    const ZelGeometryBufferDef& GetDef() const { return *m_pDef; }

    static constexpr int kNumPrimitives = 9;

protected:
    // Buffer objects are used when the application asks for them and a GL
    // renderer is installed.
    static bool VertexBuffersInUse();
    // Uploads through the renderer and hands a failure to
    // ZelSysApp::OnRenderingFailure; returns the buffer name.
    static unsigned int Upload(ZelGeometryBufferRenderer::Target eTarget, const void* pBytes, std::size_t nBytes);

    ZelGeometryBufferDef* m_pDef;
};
