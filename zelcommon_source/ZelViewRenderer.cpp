/*
 * Backs the static accessors with one file-local slot shared by all callers; a renderer passes
 * itself to the slot's Forget when destroyed.
 */
#include "ZelViewRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<ZelViewRenderer> s_slot("view renderer");
} // namespace

ZelViewRenderer::~ZelViewRenderer()
{
    s_slot.Forget(this);
}

void ZelViewRenderer::Install(ZelViewRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

ZelViewRenderer* ZelViewRenderer::Get()
{
    return s_slot.Get();
}

ZelViewRenderer* ZelViewRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
