/*
 * Draws outlines, lines and guides over the scene with the fixed pipeline. Each Draw method pushes
 * the overlay state, changes it, draws and pops it, so the caller's settings return. Outlines take
 * two passes: the filled shape marks the stencil, then wide wireframe lines are drawn where it is
 * unmarked. The geometry comes from callbacks, which must not undo the masks, stencil or polygon
 * mode set around them.
 */
#include "model/gl/GlOverlayRenderer.h"

#include <GL/glew.h>

namespace
{
// A group of state changed by a Draw method must be listed here, or the change leaks into later
// drawing.
const GLbitfield kOverlayState = GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT |
                                 GL_LINE_BIT | GL_POINT_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT;

// Blending, alpha test, lighting, 2D texturing and alpha-to-coverage off;
// depth writes off, depth function LEQUAL.
void PlainOverlayState()
{
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    if (GLEW_ARB_multisample || GLEW_VERSION_1_3)
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
}

// Fills the stencil with 1 wherever fnDraw draws, without touching colours or depth.
void StencilPass(const std::function<void()>& fnDraw)
{
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Without the depth test the whole silhouette is marked, including parts behind other
    // geometry.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 1, 1);
    // With the depth test off, the third operation applies to each fragment and writes the
    // reference value 1.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    fnDraw();
}

// Wide lines where the stencil is clear: an outline outside the shape.
void OutlinePass(float fWidth)
{
    // A line is centred on its edge: at width 3 about 1.5 pixels fall inside the shape, where the
    // stencil is 1, and are rejected, leaving about 1.5 outside.
    glStencilFunc(GL_NOTEQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glLineWidth(fWidth);
}
} // namespace

// With bOutline, fnDraw runs twice, first for the stencil and then for the lines; without it, once
// as a plain wireframe one pixel wide. fnColor runs just before the visible pass.
void GlOverlayRenderer::DrawSelectionOutline(bool bOutline, const std::function<void()>& fnColor,
                                             const std::function<void()>& fnDraw)
{
    glPushAttrib(kOverlayState);
    PlainOverlayState();
    if (bOutline)
    {
        StencilPass(fnDraw);
        OutlinePass(3.0f);
    }
    else
    {
        glLineWidth(1.0f);
        glDisable(GL_STENCIL_TEST);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    fnColor();
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    // Switched off again because the callbacks that ran before may have turned it on.
    glDisable(GL_LIGHTING);
    // StencilPass turned the test off; with it on, nearer geometry covers the lines.
    glEnable(GL_DEPTH_TEST);
    fnDraw();
    glDepthMask(GL_TRUE);
    glPopAttrib();
}

void GlOverlayRenderer::DrawHoverOutline(const std::function<void()>& fnStencilColor,
                                         const std::function<void()>& fnDraw)
{
    glPushAttrib(kOverlayState);
    PlainOverlayState();
    // This colour is current only for the pass with colour writes off; the visible lines start
    // from the white set after it.
    fnStencilColor();
    StencilPass(fnDraw);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    OutlinePass(4.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    fnDraw();
    glDepthMask(GL_TRUE);
    glPopAttrib();
}

// Points are taken in pairs, so 5 points give 2 lines and the last is ignored. The depth test
// stays as the caller set it.
void GlOverlayRenderer::DrawLineList(const std::vector<ZelVector3>& points, const ZelRgba& color, float fLineWidth)
{
    glPushAttrib(kOverlayState);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    if (GLEW_ARB_multisample || GLEW_VERSION_1_3)
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glLineWidth(fLineWidth);
    glColor4f(color.r, color.g, color.b, color.a);
    glBegin(GL_LINES);
    for (const ZelVector3& v : points)
        glVertex3f(v.x, v.y, v.z);
    glEnd();
    glPopAttrib();
}

// OpenGL joins the last point back to the first, so the first need not be repeated. The line width
// is the caller's.
void GlOverlayRenderer::DrawLineLoop(const ZelVector3* pPoints, int nCount, const ZelRgba& color)
{
    glPushAttrib(kOverlayState);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_ALPHA_TEST);
    glColor4f(color.r, color.g, color.b, color.a);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < nCount; ++i)
        glVertex3f(pPoints[i].x, pPoints[i].y, pPoints[i].z);
    glEnd();
    glPopAttrib();
}

void GlOverlayRenderer::DrawGuides(const ZelRgba& color, const std::function<void()>& fnDraw)
{
    glPushAttrib(kOverlayState);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // Guides show through whatever stands in front of them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLineWidth(2.0f);
    glPointSize(8.0f);
    glColor4f(color.r, color.g, color.b, color.a);
    fnDraw();
    glDepthMask(GL_TRUE);
    glPopAttrib();
}

// Pushes nothing, so the change lasts; inside a draw callback it lasts until that Draw method pops
// its state. SetColor behaves alike.
void GlOverlayRenderer::SetDepthWrites(bool bOn)
{
    glDepthMask(bOn ? GL_TRUE : GL_FALSE);
}

void GlOverlayRenderer::SetColor(const ZelRgba& color)
{
    glColor4f(color.r, color.g, color.b, color.a);
}
