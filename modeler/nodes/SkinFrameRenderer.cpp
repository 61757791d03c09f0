/*
 * Keeps the installed skin frame renderer in one file-local slot, which the static methods use.
 */
#include "nodes/SkinFrameRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<SkinFrameRenderer> s_slot("skin frame renderer");
} // namespace

SkinFrameRenderer::~SkinFrameRenderer()
{
    // Unregisters the renderer so the slot does not outlive it with a stale pointer.
    s_slot.Forget(this);
}

void SkinFrameRenderer::Install(SkinFrameRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

SkinFrameRenderer* SkinFrameRenderer::Get()
{
    return s_slot.Get();
}

SkinFrameRenderer* SkinFrameRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
