/*
 * Draws a grid and a drag-box overlay from coordinates prepared by the caller. The attribute stack
 * restores colours, line widths and enables after drawing, but projection and model-view matrices
 * loaded here stay in force. When picking, the overlay draws no outline and only sets up the
 * matrices and the colour index.
 */
#include "gl/ZelGlGridRenderer.h"

#include <GL/glew.h>

namespace
{
// Each line takes four floats, x and y of both ends. Ten floats give two lines, and the last two
// are ignored.
void EmitLines(const std::vector<float>& vLines)
{
    if (vLines.size() < 4)
        return;
    glBegin(GL_LINES);
    for (size_t i = 0; i + 3 < vLines.size(); i += 4)
    {
        glVertex2f(vLines[i], vLines[i + 1]);
        glVertex2f(vLines[i + 2], vLines[i + 3]);
    }
    glEnd();
}
}

void ZelGlGridRenderer::DrawGrid(const GridDrawing& drawing)
{
    // The colour buffer bit covers the blend function and alpha test changed below.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT | GL_POINT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    // A planar grid ignores depth; otherwise the depth test stays as the caller set it.
    if (drawing.m_bPlanar)
    {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LINE_SMOOTH);
        glDisable(GL_ALPHA_TEST);
    }
    else
    {
        glDisable(GL_FOG);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (GLEW_VERSION_1_3)
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);

    if (drawing.m_bPlanar)
    {
        // Left loaded: a 2D view draws its content in the grid's projection.
        const float* o = drawing.m_afOrtho;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // A degenerate volume is a GL error; the identity stays instead.
        if (o[0] != o[1] && o[2] != o[3] && o[4] != o[5])
            glOrtho(o[0], o[1], o[2], o[3], o[4], o[5]);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    const ZelRgba& c = drawing.m_color;
    glColor4f(c.r, c.g, c.b, c.a);
    if (!drawing.m_vAxisLines.empty())
    {
        glLineWidth(3.0f);
        EmitLines(drawing.m_vAxisLines);
    }
    glLineWidth(1.0f);
    EmitLines(drawing.m_vGridLines);
    if (drawing.m_vPoints.size() >= 2)
    {
        glPointSize(3.0f);
        glBegin(GL_POINTS);
        // Takes x and y pairs; a single value left at the end is ignored.
        for (size_t i = 0; i + 1 < drawing.m_vPoints.size(); i += 2)
            glVertex2f(drawing.m_vPoints[i], drawing.m_vPoints[i + 1]);
        glEnd();
    }
    glPopAttrib();
}

void ZelGlGridRenderer::DrawOverlay(const OverlayDrawing& drawing)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Maps one unit to one map unit with the origin at the bottom left, the space the corners are
    // given in.
    glOrtho(0.0, drawing.m_nMapWidth, 0.0, drawing.m_nMapHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (drawing.m_bPicking)
    {
        // Returns before the attributes are pushed, so there is nothing to pop and the index stays
        // current for later drawing.
        glIndexi(drawing.m_nColorIndex);
        return;
    }

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    // Two opposite corners as x, y, x, y; the loop combines them into four.
    const float* p = drawing.m_afCorners;
    for (const OverlayDrawing::Outline& outline : drawing.m_vOutlines)
    {
        glLineWidth(outline.m_fWidth);
        if (outline.m_bStipple)
        {
            glEnable(GL_LINE_STIPPLE);
            // GL uses the lowest bit first, so this pattern skips eight pixels and then draws
            // eight.
            glLineStipple(1, 0xFF00);
        }
        else
        {
            // Needed because an earlier outline in the same loop may have enabled stippling.
            glDisable(GL_LINE_STIPPLE);
        }
        glColor4f(outline.m_color.r, outline.m_color.g, outline.m_color.b, outline.m_color.a);
        glBegin(GL_LINE_LOOP);
        glVertex2f(p[0], p[1]);
        glVertex2f(p[2], p[1]);
        glVertex2f(p[2], p[3]);
        glVertex2f(p[0], p[3]);
        glEnd();
    }
    glPopAttrib();
}
