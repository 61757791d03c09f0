#include "node/gl/ModelerGlRenderers.h"

#include "forces/gl/GlForceRenderer.h"
#include "import/gl/GlCameraProjectionRenderer.h"
#include "node/gl/GlNodeDrawRenderer.h"
#include "node/gl/GlRenderBatchRenderer.h"
#include "nodes/gl/GlCageWireRenderer.h"
#include "wind/gl/GlFanRenderer.h"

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
    static GlFanRenderer s_fan;
    FanRenderer::Install(&s_fan);
    static GlForceRenderer s_forces;
    ForceRenderer::Install(&s_forces);
}
