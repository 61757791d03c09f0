/*
 * Keeps the installed wind renderer in one file-local slot; the static functions forward to it,
 * and a dying renderer withdraws itself.
 */
#include "wind/FanRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<FanRenderer> s_slot("wind fan renderer");
} // namespace

FanRenderer::~FanRenderer()
{
    s_slot.Forget(this);
}

void FanRenderer::Install(FanRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

FanRenderer* FanRenderer::Get()
{
    return s_slot.Get();
}

FanRenderer* FanRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
