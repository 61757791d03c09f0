/*
 * Holds the installed collision shape renderer in one file-local slot: the static calls go through
 * it, and a renderer's destructor tells it to forget that object.
 */
#include "forces/CollisionShapeRenderer.h"

#include "ZelRendererSlot.h"

namespace
{
ZelRendererSlot<CollisionShapeRenderer> s_slot("collision shape renderer");
} // namespace

CollisionShapeRenderer::~CollisionShapeRenderer()
{
    s_slot.Forget(this);
}

void CollisionShapeRenderer::Install(CollisionShapeRenderer* pRenderer)
{
    s_slot.Install(pRenderer);
}

CollisionShapeRenderer* CollisionShapeRenderer::Get()
{
    return s_slot.Get();
}

CollisionShapeRenderer* CollisionShapeRenderer::ForDrawing()
{
    return s_slot.ForDrawing();
}
