#pragma once

#include "model/DrawCategory.h"

struct ZelRgba;
class DrawPlan;

// The GL side of the tree model's scene drawing: the frame state of a draw
// plan, the state around each category's batches and the passes that draw a
// batch again as lines. The model decides what to draw and in which order;
// the renderer only sets state. Begin and End calls nest as pushes and pops.
// The GL library implements it (GlSceneRenderer, installed by
// InstallModelerGlRenderers).
class SceneRenderer
{
public:
    virtual ~SceneRenderer();

    // A picking pass: multisampling and alpha-to-coverage off where
    // multisampling exists.
    virtual void ApplyPickState() = 0;
    // Pushes the enable, line, point and polygon state, then the plan's
    // frame state: overdraw or wireframe state, face culling off, the shadow
    // state or the transparency style.
    virtual void BeginFrame(const DrawPlan& plan) = 0;
    // Pops the frame state; face culling off.
    virtual void EndFrame() = 0;
    // Pushes the state and sets the category's.
    virtual void BeginCategory(const DrawCategory::State& state) = 0;
    virtual void EndCategory() = 0;
    // Pushes the state and draws polygons as lines: for zones (bEdges false)
    // with polygon offset factor 1 and units 2; for "Edges" with blending on,
    // alpha test off and line width 1.
    virtual void BeginLinePass(bool bEdges) = 0;
    virtual void EndLinePass() = 0;
    // Pushes the state for the nodes' own overlays after the batches:
    // lighting, alpha test and 2D texturing off, blending and line smoothing
    // on, line width 1.
    virtual void BeginNodeOverlays() = 0;
    virtual void EndNodeOverlays() = 0;
    // The current colour.
    virtual void SetColor(const ZelRgba& color) = 0;
    // Multiplies the column-major world matrix onto the modelview matrix
    // (pushed) for geometry given in an object's space; PopWorldMatrix undoes it.
    virtual void PushWorldMatrix(const float afWorld[16]) = 0;
    virtual void PopWorldMatrix() = 0;

    static void Install(SceneRenderer* pRenderer);
    static SceneRenderer* Get();
};
