/*
 * Keeps the installed cage wire renderer in one file-local slot, which the static functions
 * forward to and the destructor tells to forget the object.
 */
#include "nodes/CageWireRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<CageWireRenderer> s_slot("cage wire renderer");
} // namespace

CageWireRenderer::~CageWireRenderer()
{
    s_slot.Forget(this);
}

void CageWireRenderer::Install(CageWireRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

CageWireRenderer* CageWireRenderer::Get()
{
    return s_slot.Get();
}

CageWireRenderer* CageWireRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
