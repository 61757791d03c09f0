/*
 * Forwards installation and both lookups to a single slot shared by the whole program, which each
 * renderer's destructor tells to forget it.
 */
#include "ZelGridRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<ZelGridRenderer> s_slot("grid renderer");
} // namespace

ZelGridRenderer::~ZelGridRenderer()
{
    s_slot.Forget(this);
}

void ZelGridRenderer::Install(ZelGridRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

ZelGridRenderer* ZelGridRenderer::Get()
{
    return s_slot.Get();
}

ZelGridRenderer* ZelGridRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
