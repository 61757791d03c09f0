#pragma once

#include "ZelRgba.h"
#include "ZelVector3.h"

#include <functional>
#include <vector>

// The GL side of the tree model's overlays (selection highlight, hover
// outline, node guides, billboard plane, box brackets). The model works out
// what to draw and hands the drawing over as callbacks; the renderer owns the
// GL state around them. The GL library implements it (GlOverlayRenderer,
// installed by InstallModelerGlRenderers).
class OverlayRenderer
{
public:
    virtual ~OverlayRenderer();

    // Styles 1 "Outline" and 2 "Wireframe": blending, alpha test, lighting,
    // texturing and alpha-to-coverage off, depth writes off, depth function
    // LEQUAL. Outline: fnDraw fills the stencil with colour writes and depth
    // test off, then draws again 3 pixels wide where the stencil is clear.
    // Wireframe: one 1-pixel pass. The second pass draws polygons as lines in
    // the colour (fnColor sets it), lighting off, depth test on.
    virtual void DrawSelectionOutline(bool bOutline, const std::function<void()>& fnColor,
                                      const std::function<void()>& fnDraw) = 0;
    // The hover outline: fnDraw into the stencil with colour writes and depth
    // test off, then again as 4-pixel lines in white where the stencil is
    // clear. fnStencilColor sets the colour of the first pass.
    virtual void DrawHoverOutline(const std::function<void()>& fnStencilColor, const std::function<void()>& fnDraw) = 0;
    // Line segments (pairs of points) in the colour and width, with blending
    // on and alpha test, lighting, texturing and alpha-to-coverage off.
    virtual void DrawLineList(const std::vector<ZelVector3>& points, const ZelRgba& color, float fLineWidth) = 0;
    // A closed loop of lines, texturing and lighting off, blending on.
    virtual void DrawLineLoop(const ZelVector3* pPoints, int nCount, const ZelRgba& color) = 0;
    // The guide state (lighting, texturing, depth test and alpha test off,
    // depth writes off, blending on, line width 2, point size 8, the colour)
    // around fnDraw.
    virtual void DrawGuides(const ZelRgba& color, const std::function<void()>& fnDraw) = 0;
    // Depth writes on or off (inside one of the drawings above).
    virtual void SetDepthWrites(bool bOn) = 0;
    // The current colour.
    virtual void SetColor(const ZelRgba& color) = 0;

    static void Install(OverlayRenderer* pRenderer);
    static OverlayRenderer* Get();
};
