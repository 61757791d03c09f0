/*
 * Keeps the installed batch renderer in one file-local slot: the static functions forward to it,
 * and a dying renderer tells the slot to forget it.
 */
#include "node/RenderBatchRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<RenderBatchRenderer> s_slot("render-batch renderer");
} // namespace

RenderBatchRenderer::~RenderBatchRenderer()
{
    s_slot.Forget(this);
}

void RenderBatchRenderer::Install(RenderBatchRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

RenderBatchRenderer* RenderBatchRenderer::Get()
{
    return s_slot.Get();
}

RenderBatchRenderer* RenderBatchRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
