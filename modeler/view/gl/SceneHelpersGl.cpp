/*
 * Draws helpers around the tree with immediate-mode OpenGL: a soft shadow disc on the ground, a
 * height ruler with figure and label, and a wind marker. Each public function saves the GL
 * attributes it changes and restores them at its end, while the shader program is left unbound by
 * the ruler and the marker. Geometry is drawn with the matrices loaded in GL, but the shadow's
 * shader constants and the label position come from the captured RenderContext, so both must
 * describe the same view.
 */
#include "view/gl/SceneHelpersGl.h"

#include "shaders/CShader.h"
#include "shaders/CShaderManager.h"
#include "view/FrameGeometry.h"
#include "model/RenderContext.h"

#include "ZelTexture.h"
#include "gl/ZelGlTexture.h"
#include "gl/ZelTextureText.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>

namespace
{
const float kTwoPi = 6.2831853f;

void UnbindProgram()
{
    // GLEW leaves the pointer null where the driver has no shader support, and calling it then
    // would crash.
    if (glUseProgram != nullptr)
        glUseProgram(0);
}

void DisableAlphaToCoverage()
{
    if (GLEW_VERSION_1_3)
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
}

// Copies element by element in the same order, with the precision reduced to float. It does not
// mark the matrix as projective; the caller does that for a projection.
ZelMatrix4 ToMatrix(const double ad[16])
{
    ZelMatrix4 matrix;
    for (int i = 0; i < 16; ++i)
        matrix.m_af[i] = static_cast<float>(ad[i]);
    return matrix;
}

// The ruler lies in the plane y = 0, so its lines need only x and z. Must be called between
// glBegin(GL_LINES) and glEnd.
void RulerLine(float fX0, float fZ0, float fX1, float fZ1)
{
    glVertex3f(fX0, 0.0f, fZ0);
    glVertex3f(fX1, 0.0f, fZ1);
}

void DrawFigure(const SceneHelpersGl::HeightRuler& ruler, const RenderContext& view, float fX0, float fTop)
{
    const float fFigure = ruler.m_fFigureHeight;
    // The comparisons are negated so that a NaN height also skips the figure. A figure of 1.8 is
    // drawn only beside something taller than 1.53.
    if (!(fFigure > 0.0f) || !(fTop > 0.85f * fFigure) || ruler.m_pFigure == nullptr || !ruler.m_pFigure->IsLoaded())
        return;
    // The picture's figure fills 0.945 of its height and stands a little
    // right of and below the picture's corner.
    const float w = fFigure / 0.945f;
    // The quad is half as wide as it is tall. For a figure of 1.8 it is 1.905 tall and 0.952 wide,
    // and runs from z = -0.063 to 1.842.
    const float fHalf = 0.5f * w;
    const float fShift = 0.084f * fHalf;
    const float fFoot = -0.033f * w;
    glPushMatrix();
    glTranslatef(fX0, 0.0f, 0.0f);
    // Turned with the view so that the picture faces the camera: the quad
    // spans x, so x turns square to the viewing direction.
    const float fAngle =
        std::atan2(view.m_vecDirection[1], view.m_vecDirection[0]) * ZelMatrix4::RAD_TO_DEG - 90.0f;
    // Looking along +y gives 90 - 90 = 0, so the quad stays on the x axis; looking along +x gives
    // -90 and turns it onto the y axis. Only the horizontal direction counts, so the figure stays
    // upright.
    glRotatef(fAngle, 0.0f, 0.0f, 1.0f);
    // The quad's see-through parts would otherwise write depth and hide what is drawn behind them
    // later.
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    ZelBindTexture(*ruler.m_pFigure);
    glColor4f(ruler.m_color.r, ruler.m_color.g, ruler.m_color.b, ruler.m_color.a);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-fShift, 0.0f, fFoot);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(fHalf - fShift, 0.0f, fFoot);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(fHalf - fShift, 0.0f, w + fFoot);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-fShift, 0.0f, w + fFoot);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_TRUE);
    glPopMatrix();
}

void DrawHeightLabel(const SceneHelpersGl::HeightRuler& ruler, const RenderContext& view, const double adWindow[3],
                     float fHeight)
{
    if (ruler.m_pText == nullptr || !ZelTextureText::IsFontLoaded())
        return;
    // Both matrices are pushed, so the 3D view is still loaded after the label is drawn.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, ruler.m_uiWidth, 0.0, ruler.m_uiHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // gluProject gives window coordinates with the viewport's origin in them, while the ortho
    // starts at 0. In a viewport at x 200, a window x of 450 becomes 250.
    glTranslatef(static_cast<float>(adWindow[0]) - static_cast<float>(view.m_aiViewport[0]),
                 static_cast<float>(adWindow[1]) - static_cast<float>(view.m_aiViewport[1]), 0.0f);
    ruler.m_pText->SetAlignment(10);
    ruler.m_pText->SetScale(12.0f);
    glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
    ZelTextureText::BeginDraw(true);
    char acText[32];
    // Two decimals, so 7.5 reads 7.50. The buffer size limits the text to 31 characters however
    // large the height.
    std::snprintf(acText, sizeof(acText), "%4.2f", static_cast<double>(fHeight));
    ruler.m_pText->DrawText(acText, 0.0f);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // The matrix mode is not among the attributes that DrawHeightIndicator saves, so it is set
    // back by hand.
    glMatrixMode(GL_MODELVIEW);
}
} // namespace

namespace SceneHelpersGl
{
void DrawGroundShadow(const ZelBox& bounds, const RenderContext& view, const ZelMatrix4& shadowMatrix,
                      CShaderManager& manager, CShader& shader)
{
    const FrameGeometry::GroundShadow shadow = FrameGeometry::ComputeGroundShadow(bounds);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT);
    // A shade laid on the ground: what the tree has below the ground (roots,
    // low leaves) still shows through it.
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    // The fan runs counter-clockwise seen from above, so with GL's default winding and culling the
    // shadow does not show from below.
    glEnable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    DisableAlphaToCoverage();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // A positive offset moves the shadow slightly away from the viewer in depth, so geometry lying
    // at z = 0 wins the depth test without flicker.
    glPolygonOffset(1.0f, 2.0f);
    ZelMatrix4 projection = ToMatrix(view.m_adProjection);
    // A perspective's bottom row is not (0, 0, 0, 1): the product must keep it.
    projection.m_bProjective = true;
    ZelMatrix4 viewProjection;
    projection.Multiply(viewProjection, ToMatrix(view.m_adModelview));
    manager.SetConstantMatrix(0, viewProjection);
    manager.SetConstantMatrix(6, shadowMatrix);
    shader.Bind(false);
    const int n = shadow.m_nSegments;
    const float cx = shadow.m_fCentreX;
    const float cy = shadow.m_fCentreY;
    glBegin(GL_TRIANGLE_FAN);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glVertex3f(cx, cy, 0.0f);
    for (int i = 0; i < n; ++i)
    {
        // Dividing by n - 1 makes the last point fall on the first and closes the circle: n = 5
        // gives 0, 90, 180, 270 and 360 degrees. n must be at least 2.
        const float fAngle = static_cast<float>(i) / static_cast<float>(n - 1) * kTwoPi;
        glVertex3f(cx + shadow.m_fInner * std::cos(fAngle), cy + shadow.m_fInner * std::sin(fAngle), 0.0f);
    }
    glEnd();
    // The ring: transparent outside, as dark as the disc at its edge.
    glBegin(GL_TRIANGLE_STRIP);
    // The centre first: its one triangle is hidden under the disc, and it
    // turns the ring's triangles to face up.
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glVertex3f(cx, cy, 0.0f);
    for (int i = 0; i < n; ++i)
    {
        const float fAngle = static_cast<float>(i) / static_cast<float>(n - 1) * kTwoPi;
        const float fCos = std::cos(fAngle);
        const float fSin = std::sin(fAngle);
        // The colour is set before each vertex: alpha runs from 0 at the outer radius to 1 at the
        // inner one, and GL's interpolation between them makes the soft edge.
        glColor4f(0.0f, 0.0f, 0.0f, 0.0f);
        glVertex3f(cx + shadow.m_fOuter * fCos, cy + shadow.m_fOuter * fSin, 0.0f);
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        glVertex3f(cx + shadow.m_fInner * fCos, cy + shadow.m_fInner * fSin, 0.0f);
    }
    glEnd();
    shader.Unbind();
    glPopAttrib();
}

void DrawHeightIndicator(const HeightRuler& ruler, const RenderContext& view)
{
    const float fTop = ruler.m_bounds.m_vMax.z;
    const float g = ruler.m_fSpacing;
    // Offsets and tick lengths scale with the spacing: at 2 the ruler stands 0.3 to the right of
    // the box and its ticks are 0.15 long.
    const float fX0 = ruler.m_bounds.m_vMax.x + 0.15f * g;
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LINE_SMOOTH);
    DisableAlphaToCoverage();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    UnbindProgram();
    glLineWidth(2.0f);
    glColor4f(ruler.m_color.r, ruler.m_color.g, ruler.m_color.b, ruler.m_color.a);
    const int nTicks = FrameGeometry::CountHeightTicks(g, fTop);
    glBegin(GL_LINES);
    RulerLine(fX0, 0.0f, fX0, fTop);
    // Starts at 1 because height 0 is marked by the ground line below.
    for (int k = 1; k <= nTicks; ++k)
        RulerLine(fX0, static_cast<float>(k) * g, fX0 + 0.075f * g, static_cast<float>(k) * g);
    glEnd();
    // The line width cannot change between glBegin and glEnd, so the thicker ground line needs a
    // batch of its own.
    glLineWidth(3.0f);
    glBegin(GL_LINES);
    RulerLine(0.0f, 0.0f, fX0, 0.0f);
    glEnd();
    double adWindow[3] = {0.0, 0.0, 0.0};
    gluProject(fX0, 0.0, fTop, view.m_adModelview, view.m_adProjection, view.m_aiViewport, &adWindow[0],
               &adWindow[1], &adWindow[2]);
    // Figure and label rely on the blending enabled above, so they have to come before
    // glPopAttrib.
    DrawFigure(ruler, view, fX0, fTop);
    DrawHeightLabel(ruler, view, adWindow, fTop);
    glPopAttrib();
}

void DrawWindMarker(const ZelVector3& vEnd)
{
    glPushAttrib(GL_ENABLE_BIT | GL_POINT_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    // Keeps the marker visible even where the tree stands in front of it.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glPointSize(5.0f);
    UnbindProgram();
    glBegin(GL_POINTS);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glVertex3f(vEnd.x, vEnd.y, vEnd.z);
    // The faint second point lies straight below the first on the ground and shows where the
    // marker stands. Seen from directly above, it is blended over the white one.
    glColor4f(0.0f, 0.0f, 0.0f, 0.25f);
    glVertex3f(vEnd.x, vEnd.y, 0.0f);
    glEnd();
    glPopAttrib();
}
} // namespace SceneHelpersGl
