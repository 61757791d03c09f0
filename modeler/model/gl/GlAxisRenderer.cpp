/*
 * Draws three coloured axis lines and their letters into a small square of the window, turned the
 * way the camera is turned but at a fixed distance, so the size does not follow the scene. Draw
 * sets the state, viewport and matrices, draws the lines and hands the camera's orientation to
 * DrawLetters. It needs a current context with the fixed pipeline.
 */
#include "model/gl/GlAxisRenderer.h"

#include "wind/gl/CornerIndicatorGl.h"

#include <GL/glew.h>
#include <GL/glu.h>

namespace
{
const float kLineLength = 0.28f;
const float kEyeDistance = 3.1f;
const float kAlpha = 0.7f;
const float kLetterDistance = 0.36f;
const float kLetterScale = 0.016f;
} // namespace

void GlAxisRenderer::Draw(const AxisDrawing& drawing)
{
    // The pointer is null where the driver has no shader support. A program still bound would
    // replace the fixed pipeline used below.
    if (glUseProgram != nullptr)
        glUseProgram(0);
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);

    int32_t aiSquare[4];
    drawing.GetSquare(aiSquare);
    glViewport(aiSquare[0], aiSquare[1], aiSquare[2], aiSquare[3]);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The fallback keeps the division below from dividing by zero. With near 1 and far 100 the far
    // plane lies at 200; the near plane stays at 2, in front of the gizmo, whose nearest letter
    // origin is 3.1 - 0.36 = 2.74 away.
    const float fNear = drawing.m_fNear > 0.0f ? drawing.m_fNear : 0.1f;
    gluPerspective(20.0, 1.0, 2.0, 2.0 * drawing.m_fFar / fNear);

    // The inverse of the camera's rotation followed by a step back: the
    // origin seen from 3.1 units against the viewing direction.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -kEyeDistance);
    GLfloat afView[16] = {};
    // The camera's orientation: columns right, up and backwards.
    GLfloat afOrientation[16] = {};
    // OpenGL stores matrices by column, so afView gets the camera axes as rows and afOrientation
    // gets them as columns. Each is the other's transpose, which for perpendicular unit axes is
    // also its inverse.
    for (int c = 0; c < 3; ++c)
    {
        afView[c * 4 + 0] = drawing.m_afRight[c];
        afView[c * 4 + 1] = drawing.m_afUp[c];
        afView[c * 4 + 2] = -drawing.m_afDirection[c];
        afOrientation[0 + c] = drawing.m_afRight[c];
        afOrientation[4 + c] = drawing.m_afUp[c];
        afOrientation[8 + c] = -drawing.m_afDirection[c];
    }
    afView[15] = 1.0f;
    afOrientation[15] = 1.0f;
    glMultMatrixf(afView);

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_LINES);
    glColor4f(1.0f, 0.0f, 0.0f, kAlpha);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(kLineLength, 0.0f, 0.0f);
    glColor4f(0.0f, 1.0f, 0.0f, kAlpha);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, kLineLength, 0.0f);
    glColor4f(0.0f, 0.0f, 1.0f, kAlpha);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 0.0f, kLineLength);
    glEnd();
    DrawLetters(afOrientation);
    // Draw itself pops only the outer attributes, so the inner attribute push and both matrix
    // pushes rely on this call for their balance.
    EndCornerIndicator();
    // The viewport is not part of GL_ENABLE_BIT, so the pop below would not bring it back.
    glViewport(drawing.m_aiViewport[0], drawing.m_aiViewport[1], drawing.m_aiViewport[2], drawing.m_aiViewport[3]);
    glPopAttrib();
}

// Without a loaded font it returns before changing any state, and the gizmo shows its lines alone.
void GlAxisRenderer::DrawLetters(const float afOrientation[16])
{
    if (!ZelTextureText::IsFontLoaded())
        return;
    static const char* const kapLetters[3] = {"X", "Y", "Z"};
    m_cText.SetScale(10.0f);
    m_cText.SetAlignment(4);
    ZelTextureText::BeginDraw(true);
    for (int i = 0; i < 3; ++i)
    {
        float afEnd[3] = {0.0f, 0.0f, 0.0f};
        afEnd[i] = kLetterDistance;
        glColor4f(i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f, kAlpha);
        glPushMatrix();
        glTranslatef(afEnd[0], afEnd[1], afEnd[2]);
        // Cancels the rotation in the view matrix, so the letter faces the viewer while its
        // position still turns with the axis.
        glMultMatrixf(afOrientation);
        glScalef(kLetterScale, kLetterScale, kLetterScale);
        m_cText.DrawText(kapLetters[i], 0.0f);
        glPopMatrix();
    }
}
