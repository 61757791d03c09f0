/*
 * Passes install and lookup calls to one file-local slot, and a renderer being destroyed hands
 * that slot its own pointer so that the slot can forget it.
 */
#include "import/CameraProjectionRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<CameraProjectionRenderer> s_slot("camera projection renderer");
} // namespace

CameraProjectionRenderer::~CameraProjectionRenderer()
{
    s_slot.Forget(this);
}

void CameraProjectionRenderer::Install(CameraProjectionRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

CameraProjectionRenderer* CameraProjectionRenderer::Get()
{
    return s_slot.Get();
}

CameraProjectionRenderer* CameraProjectionRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
