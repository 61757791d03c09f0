/*
 * Draws one control-point marker as a camera-facing textured quad, with an optional line from its
 * centre. The points are taken through the marker's own view matrix, which replaces the modelview
 * matrix for the draw, and the marker texture is shared by all markers.
 */
#include "forces/gl/GlControlPointRenderer.h"

#include "HostPaths.h"
#include "ZelTexture.h"
#include "forces/CControlPoint.h"
#include "gl/ZelGlTexture.h"

#include <GL/glew.h>

#include <string>

namespace
{
// The shared marker texture, loaded on first use (a failure is reported once).
const ZelTexture& MarkerTexture(HostPaths* pPaths)
{
    static ZelTexture s_texture;
    static bool s_bTried = false;
    if (!s_bTried)
    {
        // Set before the load, so that a failure is not retried for each marker. The first call's
        // paths decide the file; later ones are not read.
        s_bTried = true;
        const std::string strPath =
            (pPaths != nullptr ? pPaths->GetAppDirectory() : std::string()) + CControlPoint::kMarkerTexture;
        ZelLoadTexture(s_texture, strPath.c_str(), true);
    }
    return s_texture;
}

void Vertex(const ZelVector3& v)
{
    glVertex3f(v.x, v.y, v.z);
}
} // namespace

void GlControlPointRenderer::DrawMarker(const Marker& marker)
{
    if (glUseProgram != nullptr)
        glUseProgram(0);
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT |
                 GL_TEXTURE_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Near and far both 0 give every fragment depth 0, in front of the scene. The attribute push
    // leaves out the viewport group, so the range is set back by hand below.
    if (marker.m_bOnTop)
        glDepthRange(0.0, 0.0);
    glDisable(GL_LIGHTING);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    if (GLEW_ARB_multisample)
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(marker.m_matView.Data());

    if (marker.m_bSimplified)
    {
        glEnable(GL_ALPHA_TEST);
    }
    else
    {
        // The full marker leaves depth unwritten, so its transparent parts do not hide what is
        // drawn later.
        glDepthMask(GL_FALSE);
        if (marker.m_bLine)
        {
            glDisable(GL_TEXTURE_2D);
            glLineWidth(2.0f);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            glBegin(GL_LINES);
            Vertex(marker.m_vCentre);
            Vertex(marker.m_vLineEnd);
            glEnd();
        }
    }

    if (marker.m_bQuad)
    {
        glEnable(GL_TEXTURE_2D);
        ZelBindTexture(MarkerTexture(marker.m_pPaths));
        // The axes are scaled to half the size: unit axes and a half size of 2 give a quad 4 wide.
        const ZelVector3 vRight = marker.m_vRight * marker.m_fHalfSize;
        const ZelVector3 vUp = marker.m_vUp * marker.m_fHalfSize;
        const ZelVector3& c = marker.m_vCentre;
        glColor4f(marker.m_color.r, marker.m_color.g, marker.m_color.b, marker.m_color.a);
        glBegin(GL_QUADS);
        glTexCoord2f(1.0f, 1.0f);
        Vertex(c + vRight + vUp);
        glTexCoord2f(0.0f, 1.0f);
        Vertex(c - vRight + vUp);
        glTexCoord2f(0.0f, 0.0f);
        Vertex(c - vRight - vUp);
        glTexCoord2f(1.0f, 0.0f);
        Vertex(c + vRight - vUp);
        glEnd();
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    glPopMatrix();
    if (marker.m_bOnTop)
        glDepthRange(0.0, 1.0);
    glDepthMask(GL_TRUE);
    glPopAttrib();
}
