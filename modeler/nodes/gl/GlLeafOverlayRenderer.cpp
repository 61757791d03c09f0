/*
 * Draws a leaf's vertex normals as blue lines, and crosses that mark single points. Both methods
 * switch lighting and texturing off inside a push and pop of the attributes, so the caller's state
 * returns afterwards. They draw through the current matrices, which the caller has to set up
 * first.
 */
#include "nodes/gl/GlLeafOverlayRenderer.h"

#include "node/NodeSkin.h"

#include <GL/glew.h>

void GlLeafOverlayRenderer::DrawSkinNormals(const NodeSkin& skin, float fLength, bool bFacing)
{
    const NodeSkinVertex* pVertices = skin.GetVertices();
    const uint32_t uiVertices = skin.GetVertexCount();
    if (pVertices == nullptr || uiVertices == 0)
        return;
    // The camera's right, up and out axes are the rows of the modelview's
    // rotation.
    ZelVector3 aAxes[3] = {ZelVector3(1.0f, 0.0f, 0.0f), ZelVector3(0.0f, 1.0f, 0.0f), ZelVector3(0.0f, 0.0f, 1.0f)};
    if (bFacing)
    {
        float afModelView[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, afModelView);
        // OpenGL stores matrices by column, so row i is found at i, 4 + i and 8 + i; row 0 is
        // elements 0, 4 and 8.
        for (int i = 0; i < 3; ++i)
            aAxes[i] = ZelVector3(afModelView[i], afModelView[4 + i], afModelView[8 + i]);
    }
    // Positions of facing and relative skins are offsets from the anchor. Other skins hold final
    // positions, so they get a zero anchor.
    const ZelVector3 vAnchor = bFacing || skin.IsRelative() ? skin.GetAnchor() : ZelVector3();

    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(1.0f);
    glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
    glBegin(GL_LINES);
    for (uint32_t i = 0; i < uiVertices; ++i)
    {
        const NodeSkinVertex& v = pVertices[i];
        const ZelVector3 p =
            vAnchor + v.m_afPosition[0] * aAxes[0] + v.m_afPosition[1] * aAxes[1] + v.m_afPosition[2] * aAxes[2];
        const ZelVector3 q = p + fLength * ZelVector3::Load(v.m_afNormal);
        glVertex3f(p.x, p.y, p.z);
        glVertex3f(q.x, q.y, q.z);
    }
    glEnd();
    glPopAttrib();
}

void GlLeafOverlayRenderer::DrawAnchorCross(const ZelVector3& vPoint, float fHalfSize, const ZelRgba& color)
{
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_VIEWPORT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Squeezing the depth range to 0 puts the cross at the nearest depth, so geometry doesn't hide
    // it.
    glDepthRange(0.0, 0.0);
    glColor4f(color.r, color.g, color.b, color.a);
    glPointSize(8.0f);
    glBegin(GL_POINTS);
    glVertex3f(vPoint.x, vPoint.y, vPoint.z);
    glEnd();
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    const ZelVector3 aOffsets[3] = {ZelVector3(fHalfSize, 0.0f, 0.0f), ZelVector3(0.0f, fHalfSize, 0.0f),
                                    ZelVector3(0.0f, 0.0f, fHalfSize)};
    for (const ZelVector3& vOffset : aOffsets)
    {
        // Each arm reaches fHalfSize to both sides: 0.5 draws a line of length 1.
        const ZelVector3 a = vPoint - vOffset;
        const ZelVector3 b = vPoint + vOffset;
        glVertex3f(a.x, a.y, a.z);
        glVertex3f(b.x, b.y, b.z);
    }
    glEnd();
    glDepthRange(0.0, 1.0);
    glPopAttrib();
}
