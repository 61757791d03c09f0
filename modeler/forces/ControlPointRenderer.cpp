/*
 * Keeps the installed control point renderer in a file-local slot that serves the static calls; a
 * renderer being destroyed has the slot forget it.
 */
#include "forces/ControlPointRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<ControlPointRenderer> s_slot("control point renderer");
} // namespace

ControlPointRenderer::~ControlPointRenderer()
{
    s_slot.Forget(this);
}

void ControlPointRenderer::Install(ControlPointRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

ControlPointRenderer* ControlPointRenderer::Get()
{
    return s_slot.Get();
}

ControlPointRenderer* ControlPointRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
