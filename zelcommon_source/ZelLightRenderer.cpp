/*
 * Keeps the installed light renderer in one file-local slot; a renderer being destroyed tells the
 * slot to forget it.
 */
#include "ZelLightRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<ZelLightRenderer> s_slot("light renderer");
} // namespace

ZelLightRenderer::~ZelLightRenderer()
{
    s_slot.Forget(this);
}

void ZelLightRenderer::Install(ZelLightRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

ZelLightRenderer* ZelLightRenderer::Get()
{
    return s_slot.Get();
}

ZelLightRenderer* ZelLightRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
