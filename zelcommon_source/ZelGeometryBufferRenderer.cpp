/*
 * Keeps one file-local slot through which the static methods install or fetch the renderer, and
 * which the destructor tells to forget the object being destroyed.
 */
#include "ZelGeometryBufferRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<ZelGeometryBufferRenderer> s_slot("geometry-buffer renderer");
} // namespace

ZelGeometryBufferRenderer::~ZelGeometryBufferRenderer()
{
    s_slot.Forget(this);
}

void ZelGeometryBufferRenderer::Install(ZelGeometryBufferRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

ZelGeometryBufferRenderer* ZelGeometryBufferRenderer::Get()
{
    return s_slot.Get();
}

ZelGeometryBufferRenderer* ZelGeometryBufferRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
