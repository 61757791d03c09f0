/*
 * Wraps the fixed-function OpenGL steps for drawing a shot, giving it an alpha channel and reading
 * it back. State passes between the functions through the current context: ClearAll zeroes the
 * stencil, MarkStencil sets it where geometry is drawn, and WriteStencilAlpha turns it into alpha.
 * BeginScene and EndScene bracket a scene by pushing and popping attributes, and PushViewMatrix
 * and PopViewMatrix must pair up in the same way.
 */
#include "imagetools/gl/ShotPasses.h"

#include <GL/glew.h>

namespace ShotPasses
{
namespace
{
// Maps the unit square onto the whole viewport, so UnitQuad covers every pixel whatever the shot's
// size.
void UnitOrtho()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void NoProgram()
{
    // glUseProgram exists from OpenGL 2.0 on; on an older context the entry point may be null.
    if (GLEW_VERSION_2_0)
        glUseProgram(0);
}

void UnitQuad(bool bTextured)
{
    const float afCorners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    // White leaves a modulated texture unchanged and gives the untextured quad an alpha of 1.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    for (const auto& corner : afCorners)
    {
        if (bTextured)
            glTexCoord2f(corner[0], corner[1]);
        glVertex2f(corner[0], corner[1]);
    }
    glEnd();
}
} // namespace

bool InitializeExtensions()
{
    // Lets GLEW load entry points that the driver does not advertise in its extension string.
    glewExperimental = GL_TRUE;
    const GLenum eResult = glewInit();
    // GLEW's probe of a compatibility context can leave an error behind.
    glGetError();
    return eResult == GLEW_OK;
}

void BeginScene(int nWidth, int nHeight, float fZoom, float fFrame, double adProjection[16])
{
    // EndScene pops this, which brings back the enables and lighting state changed until then. The
    // matrices are not part of it.
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_NORMALIZE);
    if (GLEW_ARB_vertex_program)
        glDisable(GL_VERTEX_PROGRAM_ARB);
    if (GLEW_ARB_fragment_program)
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glEnable(GL_DEPTH_TEST);
    NoProgram();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_COLOR_MATERIAL);
    glViewport(0, 0, nWidth, nHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The view is centred at height fZoom, which puts the subject's base near the bottom edge.
    // Zoom 2 and frame 1 show x from -2 to 2 and y from 0 to 4; frame 1.05 adds a margin of 0.1 on
    // each side.
    const double dHalf = static_cast<double>(fZoom) * static_cast<double>(fFrame);
    glOrtho(-dHalf, dHalf, fZoom - dHalf, fZoom + dHalf, -10.0 * fZoom, 10.0 * fZoom);
    glGetDoublev(GL_PROJECTION_MATRIX, adProjection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void PushViewMatrix(const float afView[16])
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(afView);
}

void PopViewMatrix()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void DrawAttachDot()
{
    NoProgram();
    // Without the depth test the dot shows through geometry in front of it. The enables changed
    // here stay changed until an enclosing glPopAttrib, such as the one in EndScene.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPointSize(6.0f);
    glColor4f(0.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_POINTS);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glEnd();
    glPointSize(1.0f);
}

void EndScene()
{
    glPopAttrib();
}

void ClearAll(const uint8_t auiColor[3])
{
    // Alpha is cleared to 0, so pixels that nothing covers stay see-through.
    glClearColor(auiColor[0] / 255.0f, auiColor[1] / 255.0f, auiColor[2] / 255.0f, 0.0f);
    glClearStencil(0);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void MarkStencil()
{
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 1);
    // Replacing in all three cases marks a pixel even when its fragment fails the depth test.
    // Fragments dropped by the alpha test never get this far, so cut-out parts of a texture stay
    // unmarked.
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    // Alpha is masked off, so blending cannot disturb the cleared value before WriteStencilAlpha
    // fills it in.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void WriteStencilAlpha()
{
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    // The quad passes only where the stencil holds 1; its alpha of 1 lands there and the colours
    // remain as drawn.
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    NoProgram();
    UnitOrtho();
    UnitQuad(false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
}

void DrawTextureBehind(unsigned int uiTexture)
{
    // The texture's own alpha must not reach the target, since coverage comes from the stencil.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glDisable(GL_LIGHTING);
    // With the depth test off the quad neither tests nor writes depth. It paints over earlier
    // colours, so it belongs before the subject, which can then draw over it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    NoProgram();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, uiTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    UnitOrtho();
    UnitQuad(true);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void FinishPass()
{
    // glClear obeys the colour mask too, so a mask left partly off would spoil the next clear.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glFinish();
}

void DeleteTexture(unsigned int uiTexture)
{
    if (uiTexture != 0)
        glDeleteTextures(1, &uiTexture);
}

void PrepareTarget(int nWidth, int nHeight)
{
    glPixelStorei(GL_UNPACK_LSB_FIRST, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glViewport(0, 0, nWidth, nHeight);
    glDisable(GL_SCISSOR_TEST);
    if (GLEW_ARB_multisample)
    {
        glDisable(GL_MULTISAMPLE);
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
}

void ReadPixels(int nWidth, int nHeight, uint8_t* pBgra)
{
    // Row length, skips and alignment together make GL write rows without gaps, so pBgra must hold
    // nWidth x nHeight x 4 bytes.
    glPixelStorei(GL_PACK_ROW_LENGTH, nWidth);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, nWidth, nHeight, GL_BGRA, GL_UNSIGNED_BYTE, pBgra);
    // Back to 0, the default, so that later reads take the row length from their own width.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

void Finish()
{
    glFinish();
}

void DrawCutoutOverlay(const std::vector<ZelVector3>& vPoints, const std::vector<int32_t>& vIndices, float fFrame)
{
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    NoProgram();
    glColor4f(0.0f, 1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Points are expected in -1 to 1 around the view's centre; a frame above 1 shrinks them by the
    // margin BeginScene applies.
    glOrtho(-fFrame, fFrame, -fFrame, fFrame, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_TRIANGLES);
    for (const int32_t nIndex : vIndices)
    {
        if (nIndex >= 0 && static_cast<size_t>(nIndex) < vPoints.size())
            glVertex2f(vPoints[static_cast<size_t>(nIndex)].x, vPoints[static_cast<size_t>(nIndex)].y);
    }
    glEnd();
    // Brings back filled polygons and the enables; the projection and modelview matrices stay
    // replaced.
    glPopAttrib();
}
} // namespace ShotPasses
