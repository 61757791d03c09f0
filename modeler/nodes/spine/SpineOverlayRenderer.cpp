/*
 * Keeps the installed overlay renderer in one file-wide slot that the static calls go through; a
 * renderer's destructor tells the slot to forget it.
 */
#include "nodes/spine/SpineOverlayRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<SpineOverlayRenderer> s_slot("spine overlay renderer");
} // namespace

SpineOverlayRenderer::~SpineOverlayRenderer()
{
    s_slot.Forget(this);
}

void SpineOverlayRenderer::Install(SpineOverlayRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

SpineOverlayRenderer* SpineOverlayRenderer::Get()
{
    return s_slot.Get();
}

SpineOverlayRenderer* SpineOverlayRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
