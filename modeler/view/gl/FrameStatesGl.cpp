/*
 * Brings the fixed-function GL state to a known start for each viewport and draws the flat parts
 * of a frame: the letterbox fills, the background image and the splitter bars. SetupRenderStates
 * sends the values that depend on the settings directly and replays the constant ones from a
 * display list kept in the caller's ResetLists. That list turns the scissor test off, so
 * SetViewportRect belongs after it and switches the test on again. DrawSplitters sets no
 * projection of its own and counts on a pixel projection such as the one Begin2D loads. Everything
 * here needs the GL context that owns the lists to be current.
 */
#include "view/gl/FrameStatesGl.h"

#include "view/gl/Projection.h"

#include "ZelTexture.h"
#include "gl/ZelGlClipPlanes.h"
#include "gl/ZelGlLights.h"
#include "gl/ZelGlTexture.h"
#include "gl/ZelGlViewport.h"

#include <GL/glew.h>

#include <algorithm>

namespace
{
void SetEnabled(GLenum eCap, bool bOn)
{
    if (bOn)
        glEnable(eCap);
    else
        glDisable(eCap);
}

// The state every viewport starts from, whatever the drawing before it left.
void CompileResetList()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_NORMALIZE);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glDepthMask(GL_TRUE);
    // Fixed-function GL guarantees at least eight lights and, further down, six clip planes; the
    // loops stay within those minimums.
    for (int i = 0; i < 8; ++i)
        glDisable(static_cast<GLenum>(GL_LIGHT0 + i));
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
    glDisable(GL_TEXTURE_1D);
    // Tested while the list is compiled, not when it is replayed. Without the extension the enum
    // would raise a GL error.
    if (GLEW_EXT_texture3D)
        glDisable(GL_TEXTURE_3D);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_FOG);
    // Linear fog from 0 to 1 is only a neutral start; the density has no effect in this mode.
    glFogi(GL_FOG_MODE, GL_LINEAR);
    const GLfloat afFogColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glFogfv(GL_FOG_COLOR, afFogColor);
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 1.0f);
    glFogf(GL_FOG_DENSITY, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    for (int i = 0; i < 6; ++i)
        glDisable(static_cast<GLenum>(GL_CLIP_PLANE0 + i));
    glStencilFunc(GL_ALWAYS, 0, ~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// Leaves the identity in the modelview matrix even when the headlight is off, so a caller that has
// loaded its own matrix must not come through here.
void SetupHeadlight(const C3dDisplaySystem::RenderSettings& settings)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (!settings.m_bHeadlight)
        return;
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_AMBIENT, settings.m_afLightAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, settings.m_afLightDiffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, settings.m_afLightSpecular);
    glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 0.0f);
    // A cutoff of 180 degrees means no cone, so the light shines in all directions and the spot
    // exponent and direction do not shape it.
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180.0f);
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1.0f);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.0f);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.0f);
    // In camera space: the identity modelview is loaded above.
    const GLfloat afPosition[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    // The w of 0 in the position makes the light directional, shining from the viewer along -z. GL
    // transforms the position by the modelview matrix current at the call, which is why the
    // identity has to be loaded first.
    const GLfloat afDirection[3] = {0.0f, 0.0f, -1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, afPosition);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, afDirection);
}

void Quad(float fX0, float fY0, float fX1, float fY1)
{
    glVertex2f(fX0, fY0);
    glVertex2f(fX1, fY0);
    glVertex2f(fX1, fY1);
    glVertex2f(fX0, fY1);
}

void Line(float fX0, float fY0, float fX1, float fY1)
{
    glVertex2f(fX0, fY0);
    glVertex2f(fX1, fY1);
}
} // namespace

namespace FrameStatesGl
{
// In mode 1 only the lights, the clip planes and the stencil mark are handled, and the other
// states stay as the last drawing left them. Mode 2 replays the reset list a second time.
void SetupRenderStates(const C3dDisplaySystem::RenderSettings& settings, ResetLists& lists)
{
    ZelDisableAllLights();
    ZelDisableClipPlanes();
    if (settings.m_nStateInitMode != 1)
    {
        SetEnabled(GL_LIGHTING, settings.m_bLighting);
        glPolygonMode(GL_FRONT_AND_BACK, settings.m_bWireframe ? GL_LINE : GL_FILL);
        SetEnabled(GL_BLEND, settings.m_bBlending);
        SetEnabled(GL_CULL_FACE, settings.m_bBackfaceCulling);
        SetEnabled(GL_LINE_SMOOTH, settings.m_bLineSmooth);
        // GL rejects a width or size of 0 or less with an error, so both are raised to at least 1:
        // a setting of 0 or 0.5 gives 1, and 2.5 stays 2.5.
        glLineWidth(std::max(1.0f, settings.m_fLineWidth));
        SetEnabled(GL_POINT_SMOOTH, settings.m_bPointSmooth);
        glPointSize(std::max(1.0f, settings.m_fPointSize));
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, settings.m_bTwoSidedLighting ? GL_TRUE : GL_FALSE);
        SetEnabled(GL_ALPHA_TEST, settings.m_bAlphaTest);
        glAlphaFunc(GL_GREATER, settings.m_fAlphaTestValue);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, settings.m_afModelAmbient);
        // The depth pass draws through matrices its caller has loaded, and SetupHeadlight would
        // overwrite the modelview with the identity.
        if (!settings.m_bDepthPass)
            SetupHeadlight(settings);
        // Zero means not built yet. GL_COMPILE records the commands without running them, so the
        // list still has to be called below, on the first frame too.
        if (lists.m_uiReset == 0)
        {
            lists.m_uiReset = glGenLists(1);
            glNewList(lists.m_uiReset, GL_COMPILE);
            CompileResetList();
            glEndList();
        }
        // The list switches light 0 off again; it keeps the headlight's
        // parameters for the drawing that enables it.
        glCallList(lists.m_uiReset);
        if (lists.m_bSeparateSpecular)
            glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
        // Set outside the list because it follows the settings; the list itself touches only the
        // 1D and 3D targets.
        SetEnabled(GL_TEXTURE_2D, settings.m_bTextureMapping);
        if (settings.m_nStateInitMode == 2)
        {
            // An alias, not a second list: both names hold the same id, so only one of them may be
            // deleted.
            if (lists.m_uiSecond == 0)
                lists.m_uiSecond = lists.m_uiReset;
            glCallList(lists.m_uiSecond);
        }
    }
    // Has to follow the reset list, which disables the stencil test. Every fragment that reaches
    // the stencil test then writes 1, even where the depth test rejects it.
    if (settings.m_bStencilMark)
    {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 1);
        glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    }
}

// Zeroing the ids is what makes SetupRenderStates compile the list again; a stale id would replay
// a deleted list. The specular flag is kept.
void ReleaseResetLists(ResetLists& lists)
{
    if (lists.m_uiReset != 0)
        glDeleteLists(lists.m_uiReset, 1);
    lists.m_uiReset = 0;
    // The second list is the same list: it goes with it.
    lists.m_uiSecond = 0;
}

void SetViewportRect(const FrameGeometry::Rect& rect, float fFixedAspect, const float afBackground[4])
{
    if (fFixedAspect > 0.0f)
    {
        const FrameGeometry::Letterbox box = FrameGeometry::ComputeLetterbox(rect, fFixedAspect);
        ZelSetViewport(rect.m_nX, rect.m_nY, rect.m_nWidth, rect.m_nHeight);
        glEnable(GL_SCISSOR_TEST);
        // For example, a background channel of 0.8 gives bars of 0.68. The whole rectangle is
        // filled first and the inner one painted over it, so no separate bar shapes are needed.
        glColor4f(afBackground[0] * 0.85f, afBackground[1] * 0.85f, afBackground[2] * 0.85f, 1.0f);
        DrawFullViewportQuad();
        // The offset moves every viewport set from now on (and the pointer
        // the projections map) onto the inner rectangle.
        CProjection::SetLetterboxOffset(box.m_nOffsetX, box.m_nOffsetY);
        // The outer origin is passed together with the inner size, because the offset set above
        // does the shifting.
        ZelSetViewport(rect.m_nX, rect.m_nY, box.m_inner.m_nWidth, box.m_inner.m_nHeight);
        glColor4f(afBackground[0], afBackground[1], afBackground[2], 1.0f);
        DrawFullViewportQuad();
    }
    else
    {
        // Clears the offset that an earlier letterboxed viewport may have left, which would
        // otherwise shift this one.
        CProjection::SetLetterboxOffset(0, 0);
        ZelSetViewport(rect.m_nX, rect.m_nY, rect.m_nWidth, rect.m_nHeight);
    }
    glEnable(GL_SCISSOR_TEST);
}

// The unit projection makes the quad cover whatever viewport is set. Both matrices and the enable
// flags are restored, and the matrix mode ends on the modelview.
void DrawFullViewportQuad()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 1.0, 0.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_FALSE);
    glBegin(GL_QUADS);
    Quad(0.0f, 0.0f, 1.0f, 1.0f);
    glEnd();
    // The depth mask is not part of GL_ENABLE_BIT, so glPopAttrib would not bring it back. Writes
    // are on afterwards whatever they were before.
    glDepthMask(GL_TRUE);
    glPopAttrib();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void DrawBackgroundImage(const ZelTexture& texture, int nStyle, int nWidth, int nHeight)
{
    float afQuad[4];
    // The order matters: the texture's size is read only once it is loaded, and afQuad has no
    // values until ComputeBackgroundQuad succeeds. If either test fails nothing is drawn and no
    // state has changed.
    if (!texture.IsLoaded() ||
        !FrameGeometry::ComputeBackgroundQuad(nStyle, nWidth, nHeight, texture.GetWidth(), texture.GetHeight(), afQuad))
        return;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, nWidth, 0.0, nHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    // White, so that a modulating texture environment shows the image in its own colours. The
    // current colour is not saved and stays white afterwards.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glDepthMask(GL_FALSE);
    ZelBindTexture(texture);
    glBegin(GL_QUADS);
    // afQuad holds left, bottom, right and top in viewport pixels; texture coordinate (0, 0) goes
    // to the lower left corner.
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(afQuad[0], afQuad[1]);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(afQuad[2], afQuad[1]);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(afQuad[2], afQuad[3]);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(afQuad[0], afQuad[3]);
    glEnd();
    glDepthMask(GL_TRUE);
    glPopAttrib();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Replaces the projection and modelview matrices without saving them, so 3D drawing afterwards has
// to load its own.
void Begin2D(int nWidth, int nHeight)
{
    glDisable(GL_DEPTH_TEST);
    // Must come before ZelSetViewport, or the last letterbox offset would move the window-sized
    // viewport.
    CProjection::SetLetterboxOffset(0, 0);
    ZelSetViewport(0, 0, nWidth, nHeight);
    glEnable(GL_SCISSOR_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, nWidth, 0.0, nHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void DrawSplitters(const CViewportLayout& layout, const float afColor[4])
{
    const int nLayout = layout.GetLayout();
    if (nLayout == CViewportLayout::LO_SINGLE)
        return;
    const float fWidth = static_cast<float>(layout.GetWidth());
    const float fHeight = static_cast<float>(layout.GetHeight());
    const float d = static_cast<float>(layout.GetSplitterHalfWidth());
    // With a split at x = 400 and a half width of 2 the vertical bar runs from 398 to 402. Y grows
    // upwards, so fHiY is the upper edge of the horizontal bar.
    const float fLoX = static_cast<float>(layout.SplitX()) - d;
    const float fHiX = static_cast<float>(layout.SplitX()) + d;
    const float fLoY = static_cast<float>(layout.SplitY()) - d;
    const float fHiY = static_cast<float>(layout.SplitY()) + d;
    ZelDisableClipPlanes();
    // Covers the enable flags, polygon mode, line width and colour changed below, so one
    // glPopAttrib restores them all.
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glLineWidth(1.0f);
    // LO_TWO_VERTICAL has only the vertical bar and LO_TWO_HORIZONTAL only the horizontal one;
    // LO_FOUR passes both tests.
    const bool bHorizontal = nLayout != CViewportLayout::LO_TWO_VERTICAL;
    const bool bVertical = nLayout != CViewportLayout::LO_TWO_HORIZONTAL;
    glColor4fv(afColor);
    glBegin(GL_QUADS);
    if (bHorizontal)
        Quad(0.0f, fLoY, fWidth, fHiY);
    if (bVertical)
        Quad(fLoX, 0.0f, fHiX, fHeight);
    glEnd();
    if (nLayout == CViewportLayout::LO_FOUR)
    {
        // Light from the upper left: white edges above and left of the
        // bars, black ones below and right.
        glColor3f(1.0f, 1.0f, 1.0f);
        // The edges stop at fLoX, fHiX, fLoY and fHiY, so no line crosses the square where the two
        // bars meet. Each strip turns the corner of one viewport, upper left in white and lower
        // right in black.
        glBegin(GL_LINE_STRIP);
        glVertex2f(0.0f, fHiY);
        glVertex2f(fLoX, fHiY);
        glVertex2f(fLoX, fHeight);
        glEnd();
        glBegin(GL_LINES);
        Line(fHiX, fHiY, fWidth, fHiY);
        Line(fLoX, fLoY, fLoX, 0.0f);
        glEnd();
        glColor3f(0.0f, 0.0f, 0.0f);
        glBegin(GL_LINE_STRIP);
        glVertex2f(fHiX, 0.0f);
        glVertex2f(fHiX, fLoY);
        glVertex2f(fWidth, fLoY);
        glEnd();
        glBegin(GL_LINES);
        Line(0.0f, fLoY, fLoX, fLoY);
        Line(fHiX, fHiY, fHiX, fHeight);
        glEnd();
    }
    else
    {
        // A single bar has no crossing, so its lines run the full length. The colour may change
        // inside glBegin because it is taken per vertex.
        glBegin(GL_LINES);
        glColor3f(1.0f, 1.0f, 1.0f);
        if (bHorizontal)
            Line(0.0f, fHiY, fWidth, fHiY);
        else
            Line(fLoX, 0.0f, fLoX, fHeight);
        glColor3f(0.0f, 0.0f, 0.0f);
        if (bHorizontal)
            Line(0.0f, fLoY, fWidth, fLoY);
        else
            Line(fHiX, 0.0f, fHiX, fHeight);
        glEnd();
    }
    glPopAttrib();
}
} // namespace FrameStatesGl
