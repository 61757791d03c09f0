/*
 * Implements the scene state interface mostly as Begin and End pairs, with the saved values kept
 * on OpenGL's own stacks and not in members.
 */
#pragma once

#include "model/SceneRenderer.h"

// The tree model's scene state on the current OpenGL context.
class GlSceneRenderer : public SceneRenderer
{
public:
    // Has no matching End, unlike the passes below.
    void ApplyPickState() override;
    void BeginFrame(const DrawPlan& plan) override;
    void EndFrame() override;
    void BeginCategory(const DrawCategory::State& state) override;
    void EndCategory() override;
    void BeginLinePass(bool bEdges) override;
    void EndLinePass() override;
    void BeginNodeOverlays() override;
    void EndNodeOverlays() override;
    void SetColor(const ZelRgba& color) override;
    void PushWorldMatrix(const float afWorld[16]) override;
    void PopWorldMatrix() override;
};
