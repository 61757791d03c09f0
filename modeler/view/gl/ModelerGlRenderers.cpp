/*
 * Creates the GL implementation of each drawing interface the Modeler uses and hands its address
 * to that interface's Install. Callers can then draw through the interfaces without including GL
 * code. The instances are function-local statics, so they are built when the function first runs
 * and last until the program exits.
 */
#include "view/gl/ModelerGlRenderers.h"

#include "assets/gl/GlAssetTextureBackend.h"
#include "assets/gl/GlMaterialStateRenderer.h"
#include "forces/gl/GlCollisionShapeRenderer.h"
#include "forces/gl/GlControlPointRenderer.h"
#include "forces/gl/GlForceRenderer.h"
#include "import/gl/GlCameraProjectionRenderer.h"
#include "model/gl/GlAxisRenderer.h"
#include "model/gl/GlOcclusionQueryRenderer.h"
#include "model/gl/GlOverlayRenderer.h"
#include "model/gl/GlSceneRenderer.h"
#include "node/gl/GlNodeDrawRenderer.h"
#include "node/gl/GlRenderBatchRenderer.h"
#include "nodes/gl/GlCageWireRenderer.h"
#include "nodes/gl/GlGeneratorIconBinder.h"
#include "nodes/gl/GlLeafOverlayRenderer.h"
#include "nodes/gl/GlSkinFrameRenderer.h"
#include "nodes/gl/GlSpineOverlayRenderer.h"
#include "shaders/gl/GlShaderBackend.h"
#include "view/gl/ViewReaders.h"
#include "wind/gl/GlFanRenderer.h"

// A repeated call builds nothing new and installs the same instances again.
void InstallModelerGlRenderers()
{
    // They have to be static: Install is given only an address, and an automatic object would be
    // gone as soon as this function returned. Being local, they are not constructed during program
    // start-up, before main. A new renderer follows the same pattern of one static and one Install
    // call.
    static GlRenderBatchRenderer s_batches;
    static GlNodeDrawRenderer s_nodes;
    RenderBatchRenderer::Install(&s_batches);
    NodeDrawRenderer::Install(&s_nodes);
    static GlCameraProjectionRenderer s_cameraProjection;
    CameraProjectionRenderer::Install(&s_cameraProjection);
    static GlCageWireRenderer s_cageWire;
    CageWireRenderer::Install(&s_cageWire);
    static GlSkinFrameRenderer s_skinFrames;
    SkinFrameRenderer::Install(&s_skinFrames);
    static GlShaderBackend s_shaders;
    ShaderBackend::Install(&s_shaders);
    static GlMaterialStateRenderer s_materialState;
    MaterialStateRenderer::Install(&s_materialState);
    static GlOverlayRenderer s_overlays;
    OverlayRenderer::Install(&s_overlays);
    static GlSceneRenderer s_scene;
    SceneRenderer::Install(&s_scene);
    static GlOcclusionQueryRenderer s_occlusionQueries;
    OcclusionQueryRenderer::Install(&s_occlusionQueries);
    // Takes no instance, unlike the calls around it.
    ViewReaders::Install();
    static GlAxisRenderer s_axis;
    AxisRenderer::Install(&s_axis);
    static GlFanRenderer s_fan;
    FanRenderer::Install(&s_fan);
    static GlForceRenderer s_forces;
    ForceRenderer::Install(&s_forces);
    static GlCollisionShapeRenderer s_collisionShapes;
    CollisionShapeRenderer::Install(&s_collisionShapes);
    static GlControlPointRenderer s_controlPoints;
    ControlPointRenderer::Install(&s_controlPoints);
    static GlSpineOverlayRenderer s_spineOverlays;
    SpineOverlayRenderer::Install(&s_spineOverlays);
    static GlGeneratorIconBinder s_generatorIcons;
    GeneratorIconBinder::Install(&s_generatorIcons);
    static GlLeafOverlayRenderer s_leafOverlays;
    LeafOverlayRenderer::Install(&s_leafOverlays);
    // The asset library's textures.
    static GlAssetTextureBackend s_assetTextures;
    AssetTextureBackend::Install(&s_assetTextures);
}
