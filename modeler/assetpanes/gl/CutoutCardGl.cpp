/*
 * Paints one frame on the current GL context, back to front: grey clear, checker, image, darkened
 * margins, triangle outlines, pivot. Depth testing is off, so the order of the steps alone decides
 * what covers what. The checker is laid out in pixels; everything after it shares a projection
 * where the image fills -1..1, so the points and the pivot are read in those units.
 */
#include "assetpanes/gl/CutoutCardGl.h"

#include "ZelTexture.h"
#include "assetpanes/PreviewFit.h"
#include "assetpanes/gl/ImageQuad.h"
#include "gl/ZelGlTexture.h"

#include <GL/gl.h>

void DrawCutoutCardView(int w, int h, const ZelTexture& image, const SPreviewFit& sFit,
                        const std::vector<SCutoutPoint>& vPoints, const std::vector<int32_t>& vIndices, float fPivotX,
                        float fPivotY)
{
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT | GL_POINT_BIT);
    const GLenum aeOff[] = {GL_LIGHTING,   GL_CULL_FACE, GL_DEPTH_TEST, GL_NORMALIZE,
                            GL_TEXTURE_2D, GL_ALPHA_TEST, GL_COLOR_MATERIAL};
    for (GLenum e : aeOff)
        glDisable(e);
    glClearColor(0.35f, 0.35f, 0.35f, 1.0f);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, w - 1.0, -1.0, h - 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(0.4f, 0.4f, 0.4f);
    glBegin(GL_QUADS);
    // Cells are 7 pixels and the count is rounded: a width of 100 gives 14 columns, 98 pixels, and
    // the rest keeps the clear colour.
    const int nColumns = static_cast<int>(w / 7.0f + 0.5f), nRows = static_cast<int>(h / 7.0f + 0.5f);
    for (int j = 0; j < nRows; ++j)
        for (int i = (j + 1) % 2; i < nColumns; i += 2)
        {
            glVertex2i(i * 7, j * 7); glVertex2i(i * 7 + 7, j * 7);
            glVertex2i(i * 7 + 7, j * 7 + 7); glVertex2i(i * 7, j * 7 + 7);
        }
    glEnd();

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With sx = 2 the view spans -2..2, so the image takes the middle half of the width.
    glOrtho(-sFit.sx, sFit.sx, -sFit.sy, sFit.sy, -1, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (ZelBindTexture(image))
    {
        glEnable(GL_TEXTURE_2D);
        glColor3f(1, 1, 1);
        DrawImageQuad();
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Darken the margins around the image.
    glColor4f(0, 0, 0, 0.5f);
    // The bottom and top bars take the full width and the side bars only -1..1, so no corner is
    // darkened twice.
    glRectf(-sFit.sx, -sFit.sy, sFit.sx, -1);
    glRectf(-sFit.sx, 1, sFit.sx, sFit.sy);
    glRectf(-sFit.sx, -1, -1, 1);
    glRectf(1, -1, sFit.sx, 1);
    glDisable(GL_BLEND);

    glColor3f(0, 1, 1);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_TRIANGLES);
    for (int32_t n : vIndices)
        if (n >= 0 && static_cast<size_t>(n) < vPoints.size())
            glVertex2f(vPoints[static_cast<size_t>(n)].x, vPoints[static_cast<size_t>(n)].y);
    glEnd();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    glEnable(GL_POINT_SMOOTH);
    glPointSize(11);
    glColor3f(1, 1, 1);
    glBegin(GL_POINTS);
    glVertex2f(fPivotX, fPivotY);
    glEnd();
    glPointSize(7);
    glColor3f(0, 0, 0);
    glBegin(GL_POINTS);
    glVertex2f(fPivotX, fPivotY);
    glEnd();
    glPopAttrib();
}
