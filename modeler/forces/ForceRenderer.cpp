/*
 * Keeps the installed force renderer in one file-local slot, which the static functions read and
 * write and the destructor notifies.
 */
#include "forces/ForceRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<ForceRenderer> s_slot("force renderer");
} // namespace

ForceRenderer::~ForceRenderer()
{
    s_slot.Forget(this);
}

void ForceRenderer::Install(ForceRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

ForceRenderer* ForceRenderer::Get()
{
    return s_slot.Get();
}

ForceRenderer* ForceRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
