/*
 * Keeps a single slot for the display-object renderer and passes the static calls on to it; a
 * renderer being destroyed tells the slot to forget it.
 */
#include "ZelDisplayObjectRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<ZelDisplayObjectRenderer> s_slot("display-object renderer");
} // namespace

ZelDisplayObjectRenderer::~ZelDisplayObjectRenderer()
{
    s_slot.Forget(this);
}

void ZelDisplayObjectRenderer::Install(ZelDisplayObjectRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

ZelDisplayObjectRenderer* ZelDisplayObjectRenderer::Get()
{
    return s_slot.Get();
}

ZelDisplayObjectRenderer* ZelDisplayObjectRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
