// The transform manipulator's drawing: the gizmo and its readouts.
#include "view/gl/TransformManipulator.h"

#include "model/RenderContext.h"
#include "view/TransformTool.h"

#include "ZelViewMath.h"
#include "gl/ZelTextureText.h"

#include <GL/glew.h>

#include <cmath>

using namespace TransformTool;

namespace
{
// Rim vertices per arrow cone. The last one repeats the first to close the fan, so 12 vertices
// give 11 facets of about 32.7 degrees each.
constexpr int kConeSides = 12;
constexpr float kTwoPi = 6.28318531f;
const float kAxisColours[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
const float kHighlight[3] = {1.0f, 1.0f, 0.0f};

// Unit vector along axis n.
ZelVector3 Axis(int n)
{
    // n must be 0, 1 or 2. The component is reached by indexing from x, so x, y and z must lie
    // side by side in ZelVector3, and the other two components rely on its default constructor
    // giving zeros.
    ZelVector3 v;
    (&v.x)[n] = 1.0f;
    return v;
}

void Vertex(const ZelVector3& p) { glVertex3f(p.x, p.y, p.z); }

// Leaves one matrix pushed on the modelview stack, with modelview as the current mode; the caller
// must end with glPopMatrix.
void LoadViewModelview(const RenderContext& view)
{
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(view.m_adModelview);
}

// The handles that light up axis n of an arrow gizmo.
bool AxisHighlighted(int nAxis, int32_t nHandle)
{
    // Row n lists the handles that involve axis n. A two-axis handle stands in two rows, so
    // kMoveXY lights both the x and the y arrow, and kSizeXYZ stands in all three.
    static const int32_t kHandles[3][7] = {{kMoveX, kMoveXY, kMoveXZ, kSizeX, kSizeXY, kSizeXZ, kSizeXYZ},
                                           {kMoveY, kMoveXY, kMoveYZ, kSizeY, kSizeXY, kSizeYZ, kSizeXYZ},
                                           {kMoveZ, kMoveYZ, kMoveXZ, kSizeZ, kSizeYZ, kSizeXZ, kSizeXYZ}};
    for (int32_t nCandidate : kHandles[nAxis])
    {
        if (nCandidate == nHandle)
            return true;
    }
    return false;
}

// Two lines in the colours of axes a and b meeting at corner.
void CornerLines(const ZelVector3& corner, int a, int b, float s, float fAlpha)
{
    // Only sets colours and emits vertices, so the caller must have a glBegin(GL_LINES) open. Each
    // line starts s short of the corner: with corner (L, L, 0), a = 0 and s = 0.1 L, the first
    // runs from (0.9 L, L, 0) to (L, L, 0).
    glColor4f(kAxisColours[a][0], kAxisColours[a][1], kAxisColours[a][2], fAlpha);
    Vertex(corner - s * Axis(a));
    Vertex(corner);
    glColor4f(kAxisColours[b][0], kAxisColours[b][1], kAxisColours[b][2], fAlpha);
    Vertex(corner - s * Axis(b));
    Vertex(corner);
}
} // namespace

// Brings the handle size up to date even when nothing is attached, then sets the state that both
// gizmo shapes count on and draws the shape of the current tool. The attribute push must cover
// every enable, width and polygon mode changed from here on, because the helpers change line width
// and culling without restoring the caller's values.
void CTransformManipulator::Draw(const RenderContext& view, bool bActiveViewport)
{
    ComputeHandleSize(view);
    if (m_vAttached.empty())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_POLYGON_BIT);
    // Clip planes left on by the caller would cut the gizmo. Six is the number every OpenGL
    // implementation has at least.
    for (int i = 0; i < 6; ++i)
        glDisable(static_cast<GLenum>(GL_CLIP_PLANE0 + i));
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    // Without the depth test the gizmo shows through the model, and whatever is drawn later covers
    // what came before, so the draw order in the helpers matters.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glEnable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // The enum exists from OpenGL 1.3 on. Left enabled, it would turn the translucent alpha values
    // into sample coverage.
    if (GLEW_VERSION_1_3)
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    if (m_bSmoothLines)
    {
        // Smoothed lines and points carry their edge coverage in alpha, so they need blending to
        // look smooth.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_LINE_SMOOTH);
        glEnable(GL_POINT_SMOOTH);
    }
    else
        glDisable(GL_BLEND);
    glLineWidth(1.0f);
    // DrawArrows and DrawRings read this, so it has to be set before either runs.
    m_fDrawAlpha = 0.65f;
    if (IsTranslateTool() || IsScaleTool())
        DrawArrows(view);
    else if (IsRotateTool())
        DrawRings(view);
    if (m_bShowText && bActiveViewport)
        DrawReadouts(view);
    glPopAttrib();
}

// Stacks the display frame and the drag offset on the view matrix, so that all geometry can be
// built along plain unit axes from the origin. The translation is multiplied in last and so acts
// in the frame's own axes.
void CTransformManipulator::DrawArrows(const RenderContext& view) const
{
    const float L = m_fHandleLength;
    const float s = 0.1f * L;
    // With L = 10 the shaft ends at 8, the cone runs from 8 to 10 with a radius of 0.25, and the
    // corner lines are 1 long.
    const float fBase = L - 0.2f * L;
    const float fRadius = 0.025f * L;
    const float a = m_fDrawAlpha;
    const int32_t nHandle = GetEffectiveHandle();
    LoadViewModelview(view);
    glMultMatrixf(m_matDisplayFrame.Data());
    glTranslatef(m_vDragOffset.x, m_vDragOffset.y, m_vDragOffset.z);
    bool abOn[3];
    bool abLit[3];
    for (int n = 0; n < 3; ++n)
    {
        abOn[n] = IsAxisOn(m_nToolFlags, n);
        abLit[n] = AxisHighlighted(n, nHandle);
        if (!abOn[n])
            continue;
        const float* c = abLit[n] ? kHighlight : kAxisColours[n];
        const ZelVector3 along = Axis(n);
        const ZelVector3 u = Axis((n + 1) % 3);
        const ZelVector3 v = Axis((n + 2) % 3);
        // A point on the cone's base circle. Taking i modulo 11 makes i = 11 return to angle 0
        // exactly, leaving no seam. Since u and v follow the axis in cyclic order, rising i runs
        // counterclockwise as seen from the tip, which makes the cone's side face outwards.
        const auto rim = [&](int i) {
            const float fAngle = static_cast<float>(i % (kConeSides - 1)) * kTwoPi / (kConeSides - 1);
            return fBase * along + fRadius * (std::cos(fAngle) * u + std::sin(fAngle) * v);
        };
        glColor4f(c[0], c[1], c[2], a);
        glBegin(GL_TRIANGLE_FAN);
        Vertex(L * along);
        for (int i = 0; i < kConeSides; ++i)
            Vertex(rim(i));
        glEnd();
        // The cap closing the cone's base, darkened to 0.4 of the colour and alpha. Its rim is
        // walked backwards so that it faces away from the tip; culling then shows side and cap
        // only from their outer sides.
        glColor4f(c[0] * 0.4f, c[1] * 0.4f, c[2] * 0.4f, a * 0.4f);
        glBegin(GL_TRIANGLE_FAN);
        Vertex(fBase * along);
        for (int i = kConeSides - 1; i >= 0; --i)
            Vertex(rim(i));
        glEnd();
    }
    for (int n = 0; n < 3; ++n)
    {
        if (!abOn[n])
            continue;
        const float* c = abLit[n] ? kHighlight : kAxisColours[n];
        // The width cannot change between glBegin and glEnd, so each shaft gets its own pair.
        glLineWidth(abLit[n] ? 2.0f : 1.0f);
        glColor4f(c[0], c[1], c[2], a);
        glBegin(GL_LINES);
        Vertex(ZelVector3());
        Vertex(fBase * Axis(n));
        glEnd();
    }
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    if (abOn[0] && abOn[1])
        CornerLines(ZelVector3(L, L, 0.0f), 0, 1, s, a);
    if (abOn[1] && abOn[2])
        CornerLines(ZelVector3(0.0f, L, L), 1, 2, s, a);
    if (abOn[0] && abOn[2])
        CornerLines(ZelVector3(L, 0.0f, L), 0, 2, s, a);
    // The outer corner has three lines, and CornerLines supplies only those along x and y; the one
    // along z is added by hand.
    if (IsScaleTool() && abOn[0] && abOn[1] && abOn[2])
    {
        CornerLines(ZelVector3(L, L, L), 0, 1, s, a);
        const ZelVector3 corner(L, L, L);
        glColor4f(kAxisColours[2][0], kAxisColours[2][1], kAxisColours[2][2], a);
        Vertex(corner - s * Axis(2));
        Vertex(corner);
    }
    glEnd();
    glPopMatrix();
}

// Works in world space for the pivot point and the disc, then switches to the display frame for
// the rings.
void CTransformManipulator::DrawRings(const RenderContext& view) const
{
    const float L = m_fHandleLength;
    const float a = m_fDrawAlpha;
    const ZelVector3 right = ZelVector3::Load(view.m_vecRight);
    const ZelVector3 up = ZelVector3::Load(view.m_vecUp);
    const ZelVector3 direction = ZelVector3::Load(view.m_vecDirection);
    LoadViewModelview(view);

    glPointSize(3.0f);
    glColor4f(1.0f, 1.0f, 1.0f, a);
    glBegin(GL_POINTS);
    Vertex(m_vPivot);
    glEnd();

    // The tumble disc in the screen plane, filling the rings.
    ZelVector3 aDisc[kRingSteps];
    // Turns the camera's right vector, scaled to L, about the view direction in equal steps, which
    // gives a circle around the pivot.
    for (int i = 0; i < kRingSteps; ++i)
    {
        ZelMatrix4 turn;
        turn.RotateAxis(direction, static_cast<float>(i) * 360.0f / kRingSteps);
        aDisc[i] = m_vPivot + turn.TransformPoint(L * right);
    }
    const bool bTumble = IsHighlighted(kTumble);
    const float fGrey = bTumble ? 0.75f : 0.25f;
    // The disc's winding depends on the direction of the turn, so culling is switched off to show
    // it either way. The fan can start from a rim point because the disc is convex.
    glDisable(GL_CULL_FACE);
    glColor4f(fGrey, fGrey, fGrey, 0.15f * a);
    glBegin(GL_TRIANGLE_FAN);
    for (const ZelVector3& p : aDisc)
        Vertex(p);
    glEnd();
    glEnable(GL_CULL_FACE);
    if (bTumble)
    {
        glLineWidth(2.0f);
        glColor4f(kHighlight[0], kHighlight[1], kHighlight[2], a);
    }
    else
        glColor4f(0.75f, 0.75f, 0.75f, a);
    glBegin(GL_LINE_LOOP);
    for (const ZelVector3& p : aDisc)
        Vertex(p);
    glEnd();
    glLineWidth(1.0f);

    // Only the rings' front halves: the plane through the pivot facing the
    // camera, as the pick segments use it.
    const ZelVector3 normal = Cross(right, up);
    const ZelVector3 origin = m_matFrame.TransformPoint(ZelVector3());
    const double adPlane[4] = {normal.x, normal.y, normal.z, -static_cast<double>(Dot(normal, origin))};
    // glClipPlane converts the plane with the modelview matrix of this moment, so it must come
    // before the display frame is multiplied in. With normal (0, 0, 1) and origin (0, 0, 5) the
    // plane is (0, 0, 1, -5), which keeps points with z of at least 5.
    glClipPlane(GL_CLIP_PLANE0, adPlane);
    glEnable(GL_CLIP_PLANE0);
    glMultMatrixf(m_matDisplayFrame.Data());
    glTranslatef(m_vDragOffset.x, m_vDragOffset.y, m_vDragOffset.z);
    for (int n = 0; n < 3; ++n)
    {
        if (!IsAxisOn(m_nToolFlags, n))
            continue;
        // Needs the three ring handles to have consecutive values in x, y, z order.
        const bool bLit = IsHighlighted(kRingX + n);
        const float* c = bLit ? kHighlight : kAxisColours[n];
        glLineWidth(bLit ? 2.0f : 1.0f);
        glColor4f(c[0], c[1], c[2], a);
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < kRingSteps; ++i)
            Vertex(RingPoint(n, L, i));
        glEnd();
    }
    glLineWidth(1.0f);
    // Draw may go on to the readouts, which this plane would otherwise cut.
    glDisable(GL_CLIP_PLANE0);
    glPopMatrix();
}

void CTransformManipulator::DrawReadouts(const RenderContext& view)
{
    const int* aiViewport = view.m_aiViewport;
    // glOrtho rejects a volume of zero width or height.
    if (aiViewport[2] <= 0 || aiViewport[3] <= 0)
        return;
    ZelTextureText text;
    text.SetScale(8.0f);
    const double adPivot[3] = {m_vPivot.x, m_vPivot.y, m_vPivot.z};
    double adWindow[3] = {0.0, 0.0, 0.0};
    ZelViewMath::Project(adPivot, view.m_adModelview, view.m_adProjection, aiViewport, adWindow);
    // Window coordinates are made relative to the viewport's corner, matching the projection
    // below, where one unit is one pixel. A pivot at window x 650 in a viewport starting at 400
    // gives 250.
    const float a = static_cast<float>(adWindow[0]) - static_cast<float>(aiViewport[0]);
    const float b = static_cast<float>(adWindow[1]) - static_cast<float>(aiViewport[1]);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, aiViewport[2], 0.0, aiViewport[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Labels sit 25 pixels apart. At a text scale of 8 a box reaches 11 pixels up and down, so the
    // relative one spans 14 to 36 above the pivot and the hover one 39 to 61, without overlap.
    if (m_nActiveHandle != 0)
    {
        const std::string strAbsolute = GetAbsoluteReadout();
        if (!m_strRelative.empty())
            DrawReadoutLabel(text, m_strRelative.c_str(), a, b + 25.0f);
        if (!strAbsolute.empty())
            DrawReadoutLabel(text, strAbsolute.c_str(), a, b - 25.0f);
    }
    if (m_nHoveredHandle != 0)
        DrawReadoutLabel(text, GetHoverLabel().c_str(), a, b + 50.0f);
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// Centres the label on the given point. The text is drawn at twice its size, so w and t are half
// its drawn width and height: w = 30 and t = 8 give a box from -33 to 33 by -11 to 11.
void CTransformManipulator::DrawReadoutLabel(ZelTextureText& text, const char* pText, float fX, float fY)
{
    const float w = text.GetTextWidth(pText);
    const float t = text.GetScale();
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(fX, fY, 0.0f);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    glBegin(GL_QUADS);
    glVertex2f(-w - 3.0f, -t - 3.0f);
    glVertex2f(w + 3.0f, -t - 3.0f);
    glVertex2f(w + 3.0f, t + 3.0f);
    glVertex2f(-w - 3.0f, t + 3.0f);
    glEnd();
    glDisable(GL_LINE_SMOOTH);
    glLineWidth(1.0f);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(-w - 3.0f, -t - 3.0f);
    glVertex2f(w + 3.0f, -t - 3.0f);
    glVertex2f(w + 3.0f, t + 3.0f);
    glVertex2f(-w - 3.0f, t + 3.0f);
    glEnd();
    ZelTextureText::BeginDraw(true);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    // Moves to the text's lower left corner before scaling; the other way round, the shift would
    // be doubled too.
    glTranslatef(-w, -t, 0.0f);
    glScalef(2.0f, 2.0f, 1.0f);
    text.DrawText(pText, 0.0f);
    glPopMatrix();
    glPopAttrib();
}
