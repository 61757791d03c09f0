/*
 * Draws the cage's quads in immediate mode, filled or as lines, between a push and a pop of the
 * attributes. Filled quads take the colour that is current when the call is made.
 */
#include "nodes/gl/GlCageWireRenderer.h"

#include <GL/glew.h>

void GlCageWireRenderer::DrawCageWire(const WireQuads& quads)
{
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT);
    glDisable(GL_LIGHTING);
    glLineWidth(quads.m_fLineWidth);
    glPolygonMode(GL_FRONT_AND_BACK, quads.m_bFilled ? GL_FILL : GL_LINE);
    // The wire sits on the refined surface; the offset keeps it visible.
    if (quads.m_bOffset)
    {
        glEnable(GL_POLYGON_OFFSET_LINE);
        glPolygonOffset(0.0f, -5.0f);
    }
    const size_t nQuads = quads.m_vColors.size();
    // A quad takes 12 floats, so 3 colours need 36; with fewer corners nothing is drawn.
    if (quads.m_vCorners.size() >= nQuads * 12)
    {
        glBegin(GL_QUADS);
        for (size_t i = 0; i < nQuads; ++i)
        {
            const ZelRgba& color = quads.m_vColors[i];
            if (!quads.m_bFilled)
                glColor4f(color.r, color.g, color.b, color.a);
            const float* pCorner = &quads.m_vCorners[i * 12];
            for (int k = 0; k < 4; ++k)
                glVertex3fv(pCorner + 3 * k);
        }
        glEnd();
    }
    glPopAttrib();
}
