/*
 * Routes Install, ForDrawing and Get through one file-wide slot, which a renderer's destructor
 * tells to forget it before the object is gone.
 */
#include "model/OcclusionQueryRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<OcclusionQueryRenderer> s_slot("occlusion query renderer");
} // namespace

OcclusionQueryRenderer::~OcclusionQueryRenderer()
{
    s_slot.Forget(this);
}

void OcclusionQueryRenderer::Install(OcclusionQueryRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

OcclusionQueryRenderer* OcclusionQueryRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}

OcclusionQueryRenderer* OcclusionQueryRenderer::Get()
{
    return s_slot.Get();
}
