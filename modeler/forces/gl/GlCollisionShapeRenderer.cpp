/*
 * Draws a collision sphere or capsule with fixed-function GL, either as an outline or as a
 * translucent lit surface, with DrawShape giving the geometry for both. Each drawing method
 * creates the GLU quadric in the caller's pointer on first use and draws nothing when that fails;
 * the caller keeps it between draws and ends it with ReleaseQuadric.
 */
#include "forces/gl/GlCollisionShapeRenderer.h"

#include <GL/glew.h>
#include <GL/glu.h>

namespace
{
const int kSlices = 12;
const int kSphereStacks = 12;
const float kShadedAlpha = 0.4f;

void PrepareProgramAndCoverage()
{
    if (glUseProgram != nullptr)
        glUseProgram(0);
    if (GLEW_ARB_multisample)
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
}

// The sphere, or the capsule along +z: cylinder, lower cap below z 0 and
// upper cap above the height. Clip plane 0 stays on for the caller's
// attribute pop; the matrix comes back as it was.
void DrawShape(const CollisionShapeRenderer::Shape& shape, GLUquadric* pQuadric)
{
    PrepareProgramAndCoverage();
    const double dRadius = shape.m_fRadius;
    if (!shape.m_bCapsule)
    {
        gluSphere(pQuadric, dRadius, kSlices, kSphereStacks);
        return;
    }
    gluCylinder(pQuadric, dRadius, dRadius, shape.m_fHeight, kSlices, shape.m_nStacks);
    // A clip plane keeps the points whose product with it is at least 0, here z <= 0, so that only
    // the outer half of the sphere remains.
    const GLdouble adLower[4] = {0.0, 0.0, -1.0, 0.0};
    glClipPlane(GL_CLIP_PLANE0, adLower);
    glEnable(GL_CLIP_PLANE0);
    gluSphere(pQuadric, dRadius, kSlices, kSphereStacks);
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, shape.m_fHeight);
    // GL transforms a plane by the modelview matrix current at the call, so this one must follow
    // the translation: for a height of 5 it keeps z >= 5 of the capsule.
    const GLdouble adUpper[4] = {0.0, 0.0, 1.0, 0.0};
    glClipPlane(GL_CLIP_PLANE0, adUpper);
    gluSphere(pQuadric, dRadius, kSlices, kSphereStacks);
    glPopMatrix();
}

void SetMaterial(GLenum eParameter, float fRed, float fGreen, float fBlue)
{
    const GLfloat afValue[4] = {fRed, fGreen, fBlue, kShadedAlpha};
    glMaterialfv(GL_FRONT_AND_BACK, eParameter, afValue);
}
} // namespace

void GlCollisionShapeRenderer::DrawWireframe(const Shape& shape, GLUquadric*& rpQuadric)
{
    if (rpQuadric == nullptr)
        rpQuadric = gluNewQuadric();
    if (rpQuadric == nullptr)
        return;
    // The transform bit brings back the clip plane set in DrawShape. No placement is applied here,
    // so the caller's matrix must already hold it.
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_TRANSFORM_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glLineWidth(1.0f);
    if (GLEW_ARB_multisample)
    {
        glEnable(GL_MULTISAMPLE);
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
    if (shape.m_bSimplified)
    {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    else
    {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glColor4f(shape.m_color.r, shape.m_color.g, shape.m_color.b, 1.0f);
    }
    DrawShape(shape, rpQuadric);
    glPopAttrib();
}

void GlCollisionShapeRenderer::DrawShaded(const Shape& shape, GLUquadric*& rpQuadric)
{
    if (rpQuadric == nullptr)
        rpQuadric = gluNewQuadric();
    if (rpQuadric == nullptr)
        return;
    // The mode is set before the attribute push, so the pop returns to modelview and the matrix
    // pop after it acts on the right stack.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(shape.m_matPlace.Data());
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT |
                 GL_TRANSFORM_BIT);
    PrepareProgramAndCoverage();
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_ALPHA_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative offsets pull the surface towards the viewer, so it wins over geometry at the same
    // depth.
    glPolygonOffset(-1.0f, -2.0f);
    const ZelRgba& color = shape.m_color;
    SetMaterial(GL_AMBIENT, 0.0f, 0.0f, 0.0f);
    SetMaterial(GL_DIFFUSE, color.r, color.g, color.b);
    SetMaterial(GL_SPECULAR, 0.9f, 0.9f, 0.9f);
    SetMaterial(GL_EMISSION, 0.5f * color.r, 0.5f * color.g, 0.5f * color.b);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 30.0f);
    DrawShape(shape, rpQuadric);
    glPopAttrib();
    glPopMatrix();
}

void GlCollisionShapeRenderer::ReleaseQuadric(GLUquadric*& rpQuadric)
{
    if (rpQuadric != nullptr)
        gluDeleteQuadric(rpQuadric);
    rpQuadric = nullptr;
}
