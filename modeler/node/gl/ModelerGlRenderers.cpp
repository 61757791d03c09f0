/*
 * Creates the modeler's GL renderers and installs each one through its own interface. They are
 * function-local statics because Install receives only a pointer, and the objects have to outlive
 * this call. A repeated call installs the same objects again instead of making new ones.
 */
#include "node/gl/ModelerGlRenderers.h"

#include "forces/gl/GlCollisionShapeRenderer.h"
#include "forces/gl/GlControlPointRenderer.h"
#include "import/gl/GlCameraProjectionRenderer.h"
#include "node/gl/GlNodeDrawRenderer.h"
#include "node/gl/GlRenderBatchRenderer.h"
#include "nodes/gl/GlCageWireRenderer.h"

void InstallModelerGlRenderers()
{
    static GlRenderBatchRenderer s_batches;
    static GlNodeDrawRenderer s_nodes;
    RenderBatchRenderer::Install(&s_batches);
    NodeDrawRenderer::Install(&s_nodes);
    static GlCameraProjectionRenderer s_cameraProjection;
    CameraProjectionRenderer::Install(&s_cameraProjection);
    static GlCageWireRenderer s_cageWire;
    CageWireRenderer::Install(&s_cageWire);
    static GlCollisionShapeRenderer s_collisionShapes;
    CollisionShapeRenderer::Install(&s_collisionShapes);
    static GlControlPointRenderer s_controlPoints;
    ControlPointRenderer::Install(&s_controlPoints);
}
