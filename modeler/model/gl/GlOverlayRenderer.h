/*
 * Implements the overlay interface with Draw methods that put back the state they change and two
 * setters whose effect stays. It declares no data of its own, so everything it works on is the
 * state of the context current at the call.
 */
#pragma once

#include "node/OverlayRenderer.h"

// The tree model's overlays on the current OpenGL context.
class GlOverlayRenderer : public OverlayRenderer
{
public:
    void DrawSelectionOutline(bool bOutline, const std::function<void()>& fnColor,
                              const std::function<void()>& fnDraw) override;
    void DrawHoverOutline(const std::function<void()>& fnStencilColor, const std::function<void()>& fnDraw) override;
    void DrawLineList(const std::vector<ZelVector3>& points, const ZelRgba& color, float fLineWidth) override;
    void DrawLineLoop(const ZelVector3* pPoints, int nCount, const ZelRgba& color) override;
    void DrawGuides(const ZelRgba& color, const std::function<void()>& fnDraw) override;
    void SetDepthWrites(bool bOn) override;
    void SetColor(const ZelRgba& color) override;
};
