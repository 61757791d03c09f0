/*
 * Keeps the installed renderer in one file-local slot behind the static functions; a renderer
 * being destroyed tells the slot to forget it.
 */
#include "node/NodeDrawRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<NodeDrawRenderer> s_slot("node drawing renderer");
} // namespace

NodeDrawRenderer::~NodeDrawRenderer()
{
    s_slot.Forget(this);
}

void NodeDrawRenderer::Install(NodeDrawRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

NodeDrawRenderer* NodeDrawRenderer::Get()
{
    return s_slot.Get();
}

NodeDrawRenderer* NodeDrawRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
