/*
 * Keeps the shared leaf overlay renderer in one file-local slot, to which installing and both
 * kinds of lookup are forwarded. A renderer's destructor reports to the same slot, so that it need
 * not keep a pointer to a destroyed object.
 */
#include "nodes/leaf/LeafOverlayRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<LeafOverlayRenderer> s_slot("leaf overlay renderer");
} // namespace

LeafOverlayRenderer::~LeafOverlayRenderer()
{
    s_slot.Forget(this);
}

void LeafOverlayRenderer::Install(LeafOverlayRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

LeafOverlayRenderer* LeafOverlayRenderer::Get()
{
    return s_slot.Get();
}

LeafOverlayRenderer* LeafOverlayRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
