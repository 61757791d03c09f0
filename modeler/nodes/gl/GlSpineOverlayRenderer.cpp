/*
 * Draws a spine's bones as triangles and its guides as points and line strips, using small helpers
 * that each wrap one glBegin and glEnd pair. Both methods save and restore the attributes they
 * change.
 */
#include "nodes/gl/GlSpineOverlayRenderer.h"

#include <GL/glew.h>

namespace
{
void Vertex(const ZelVector3& v)
{
    glVertex3f(v.x, v.y, v.z);
}

void Triangles(const std::vector<float>& triangles)
{
    glBegin(GL_TRIANGLES);
    // Three floats make a vertex, and an incomplete one at the end is left out: 10 floats give 3
    // vertices.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        glVertex3fv(&triangles[i]);
    glEnd();
}

// The strip isn't closed, so a ring must repeat its first point at the end.
void Strip(const std::vector<ZelVector3>& points)
{
    glBegin(GL_LINE_STRIP);
    for (const ZelVector3& v : points)
        Vertex(v);
    glEnd();
}
} // namespace

void GlSpineOverlayRenderer::DrawBones(const Bones& bones)
{
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    const ZelRgba& c = bones.m_color;
    // The unlit form is one flat pass that keeps the caller's polygon mode, and it has to pop the
    // attributes itself before returning.
    if (!bones.m_bLit)
    {
        glDisable(GL_LIGHTING);
        glColor4f(c.r, c.g, c.b, c.a);
        Triangles(bones.m_vTriangles);
        glPopAttrib();
        return;
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the faces slightly back in depth so that the edges, drawn later at the same
    // positions, aren't lost in them.
    glPolygonOffset(1.0f, 2.0f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const GLfloat afAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat afDiffuse[4] = {c.r, c.g, c.b, c.a};
    const GLfloat afSpecular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat afEmission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // The material belongs to the state saved by GL_LIGHTING_BIT, so it doesn't leak into later
    // drawing.
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, afAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, afDiffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, afSpecular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, afEmission);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 35.0f);
    glColor4f(c.r, c.g, c.b, c.a);
    Triangles(bones.m_vTriangles);
    // The pyramids' edges in black over the lit faces.
    glDisable(GL_LIGHTING);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    Triangles(bones.m_vTriangles);
    glPopAttrib();
}

void GlSpineOverlayRenderer::DrawGuides(const Guides& guides)
{
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    // Without the depth test the guides show through the geometry around them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    if (guides.m_bWeldPoint)
    {
        glPointSize(18.0f);
        glColor4f(0.5f, 1.0f, 0.5f, 1.0f);
        glBegin(GL_POINTS);
        Vertex(guides.m_vWeldPoint);
        glEnd();
    }
    glLineWidth(2.0f);
    if (!guides.m_vWeldRing.empty())
    {
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        Strip(guides.m_vWeldRing);
    }
    glColor4f(1.0f, 0.5f, 0.0f, 1.0f);
    // Each strip is drawn on its own, or a line would join the end of one to the start of the
    // next.
    for (const std::vector<ZelVector3>& strip : guides.m_vSkeleton)
        Strip(strip);
    if (guides.m_bWind)
    {
        glColor4f(0.0f, 0.5f, 0.25f, 1.0f);
        glBegin(GL_LINES);
        Vertex(guides.m_vWindFrom);
        Vertex(guides.m_vWindTo);
        glEnd();
    }
    glPopAttrib();
}
