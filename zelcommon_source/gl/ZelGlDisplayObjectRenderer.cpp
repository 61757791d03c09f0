/*
 * Draws three default shapes in immediate mode under the current matrices: a cube, the corner
 * marks of a box and a coloured square. The cube and the square leave their last colour current,
 * while the box marks save and restore the attributes they change.
 */
#include "gl/ZelGlDisplayObjectRenderer.h"

#include "ZelBox.h"

#include <GL/glew.h>

void ZelGlDisplayObjectRenderer::DrawCube()
{
    // Corners wind counter-clockwise seen from outside the face.
    static const float s_aFaces[6][4][3] = {
        {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
        {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},
        {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
    };
    // Entry f belongs to face f above, so both tables must keep the same order: face 0 lies at x =
    // 1 and has normal (1, 0, 0).
    static const float s_aNormals[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

    glColor4f(0.2f, 1.0f, 0.5f, 1.0f);
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f)
    {
        glNormal3fv(s_aNormals[f]);
        for (int v = 0; v < 4; ++v)
            glVertex3fv(s_aFaces[f][v]);
    }
    glEnd();
}

// Draws three short lines inward from each of the 8 corners, 24 in all.
void ZelGlDisplayObjectRenderer::DrawBoxCorners(const ZelBox& box)
{
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    // An enabled ARB program would replace the fixed-function colouring; the saved enable bits
    // bring it back.
    if (GLEW_ARB_vertex_program)
        glDisable(GL_VERTEX_PROGRAM_ARB);
    if (GLEW_ARB_fragment_program)
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glLineWidth(2.0f);
    glColor4f(1.0f, 1.0f, 0.0f, 1.0f);

    const float aMin[3] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z};
    const float aMax[3] = {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
    float aMark[3];
    // A mark is a tenth of the edge: 10 units give 1, a flat axis gives 0.
    for (int a = 0; a < 3; ++a)
        aMark[a] = (aMax[a] - aMin[a]) * 0.1f;

    glBegin(GL_LINES);
    for (int nCorner = 0; nCorner < 8; ++nCorner)
    {
        float aCorner[3];
        float aInward[3];
        for (int a = 0; a < 3; ++a)
        {
            // Bit a of the corner number picks the maximum on axis a. Corner 5 (binary 101) is at
            // maximum x, minimum y and maximum z, and its marks run towards -x, +y and -z.
            const bool bMax = (nCorner >> a) & 1;
            aCorner[a] = bMax ? aMax[a] : aMin[a];
            aInward[a] = bMax ? -aMark[a] : aMark[a];
        }
        for (int a = 0; a < 3; ++a)
        {
            float aEnd[3] = {aCorner[0], aCorner[1], aCorner[2]};
            aEnd[a] += aInward[a];
            glVertex3fv(aCorner);
            glVertex3fv(aEnd);
        }
    }
    glEnd();
    glPopAttrib();
}

void ZelGlDisplayObjectRenderer::DrawUnitSquare2D()
{
    glBegin(GL_TRIANGLE_STRIP);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    glVertex2f(0.0f, 0.0f);
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    glVertex2f(0.0f, 1.0f);
    glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
    glVertex2f(1.0f, 0.0f);
    glColor4f(0.0f, 1.0f, 1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glEnd();
}
