/*
 * Draws a force in fixed-function GL: its indicator, then its mesh or its force model, then the
 * attenuation and the position point. Draw expects the modelview matrix to hold the view and the
 * force's local matrix; parts given in model space load the view alone or undo the local matrix.
 * Mesh passes go through PiecePainter, which hands the piece to the material painter or paints it
 * in a plain colour. The steps share GL state within one attribute push, so each pass sets what it
 * depends on.
 */
#include "forces/gl/GlForceRenderer.h"

#include "ZelMatrix4.h"
#include "assets/gl/LoadModelDisplayList.h"
#include "forces/ForceDrawing.h"
#include "forces/ForceMaterialPainter.h"
#include "gl/ZelGlContextCurrent.h"
#include "node/NodeSkin.h"
#include "node/gl/NodeSkinGl.h"

#include <GL/glew.h>

#include <cmath>

namespace
{
// Far ends of the depth ranges that bring parts to the front while they still sort among
// themselves: depth 0.8 becomes 0.04 under 0.05.
const double kOnTopDepth = 0.05;
const double kCollectionOnTopDepth = 0.01;

void Color(const ZelRgba& color)
{
    glColor4f(color.r, color.g, color.b, color.a);
}

// The piece's triangles with normals and texture coordinates.
void Piece(const NodeSkin& skin)
{
    glBegin(GL_TRIANGLES);
    NodeSkinGl::EmitImmediateVertices(skin, true, false);
    glEnd();
}

// The three painters of a mesh force's piece. While the model draws with
// shaders the piece goes through the model's material binding (the force's
// material painter), which applies the world matrix itself: the matrix the
// piece is drawn under is undone around it. Otherwise the skin is painted
// fixed-function, unlit and untextured, in the colour.
class PiecePainter
{
public:
    PiecePainter(const ForceDrawing& drawing, const ZelMatrix4& world) : m_drawing(drawing), m_world(world)
    {
        m_inverse = world;
        // A matrix without an inverse, as from a zero scale, sends Paint to the fixed-function
        // path.
        m_bInverse = m_inverse.Invert();
    }

    // The material's piece, flat (the model's solid program with shaders).
    void Filled(int nMaterialId, const ZelRgba& color) const
    {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the filled faces back a little, so that outlines drawn over the same triangles
        // pass the depth test.
        glPolygonOffset(1.0f, 2.0f);
        Paint(nMaterialId, false, color);
    }
    // Lit in the colour with shaders (the mesh program on the stand-in textures).
    void Shaded(const ZelRgba& color) const
    {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 2.0f);
        Paint(0, true, color);
    }
    void Outline(const ZelRgba& color) const
    {
        // Line mode stays set after the call; DrawMesh goes back to fill once its outlines are
        // done.
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glDisable(GL_POLYGON_OFFSET_FILL);
        Paint(0, true, color);
    }

private:
    void Paint(int nMaterialId, bool bTextured, const ZelRgba& color) const
    {
        if (m_drawing.pMaterialPainter != nullptr && m_bInverse)
        {
            // The modelview matrix is view * world here, so multiplying by the inverse leaves the
            // view, and the world matrix passed to the painter is not applied twice.
            glPushMatrix();
            glMultMatrixf(m_inverse.Data());
            m_drawing.pMaterialPainter->PaintPieceWithMaterial(nMaterialId, m_world.Data(), bTextured, color);
            glPopMatrix();
            return;
        }
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        Color(color);
        Piece(*m_drawing.pMeshSkin);
    }

    const ForceDrawing& m_drawing;
    ZelMatrix4 m_world;
    ZelMatrix4 m_inverse;
    bool m_bInverse = false;
};

ZelMatrix4 LocalMatrix(const ForceDrawing& drawing)
{
    ZelMatrix4 local;
    for (int i = 0; i < 16; ++i)
        local[i] = drawing.afLocal[i];
    return local;
}
} // namespace

unsigned int GlForceRenderer::LoadModel(const std::string& strPath)
{
    return LoadModelDisplayList(strPath);
}

void GlForceRenderer::FreeList(unsigned int& uiList)
{
    // The name is zeroed even when no context is current, so a stale list is never called later.
    if (uiList != 0 && ZelIsGlContextCurrent())
        glDeleteLists(uiList, 1);
    uiList = 0;
}

void GlForceRenderer::Draw(const ForceDrawing& drawing, unsigned int uiModelList, unsigned int uiIndicatorList,
                           unsigned int& uiAttenuationList)
{
    if (GLEW_VERSION_2_0)
        glUseProgram(0);
    // The viewport group holds the depth range, the lighting group the light and material values
    // changed below.
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT |
                 GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_VIEWPORT_BIT);
    glEnable(GL_LINE_SMOOTH);
    if (drawing.bBlend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    if (drawing.bAlphaTest)
        glEnable(GL_ALPHA_TEST);
    else
        glDisable(GL_ALPHA_TEST);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    if (!drawing.bMesh)
    {
        // Only the force model and its indicator take this scale; a mesh is drawn at its own size.
        glScalef(drawing.fModelScale, drawing.fModelScale, drawing.fModelScale);
        glEnable(GL_CULL_FACE);
    }
    glDisable(GL_LIGHTING);
    if (drawing.bTexturingOff)
        glDisable(GL_TEXTURE_2D);

    if (drawing.bIndicator)
        DrawIndicator(drawing, uiIndicatorList);
    if (drawing.bMesh)
        DrawMesh(drawing);
    else if (drawing.bForceModel)
        DrawForceModel(drawing, uiModelList);
    glFlush();
    // Popped before the attenuation and the point, so the model scale does not reach them.
    glPopMatrix();

    DrawAttenuation(drawing, uiAttenuationList);
    if (drawing.bPositionPoint)
        DrawPositionPoint(drawing);
    glPopAttrib();
    // The attribute stack does not cover the bound program, so it is cleared separately after the
    // material painter's work.
    if (GLEW_VERSION_2_0)
        glUseProgram(0);
}

void GlForceRenderer::DrawIndicator(const ForceDrawing& drawing, unsigned int uiIndicatorList)
{
    glPushMatrix();
    if (drawing.bMesh)
        glScalef(drawing.vIndicatorScale.x, drawing.vIndicatorScale.y, drawing.vIndicatorScale.z);
    glDepthRange(0.0, kOnTopDepth);
    // Turns the list's +Y to the force's +Z: the point (0, 1, 0) lands on (0, 0, 1).
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    Color(drawing.indicatorColor);
    glDisable(GL_TEXTURE_2D);
    if (uiIndicatorList != 0)
        glCallList(uiIndicatorList);
    glDepthRange(0.0, 1.0);
    glPopMatrix();
}

void GlForceRenderer::DrawForceModel(const ForceDrawing& drawing, unsigned int uiModelList)
{
    const float afWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The model is lit by light 1 alone, in white, so its shade comes from the drawing's ambient
    // and diffuse colours.
    glLightfv(GL_LIGHT1, GL_AMBIENT, afWhite);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, afWhite);
    glLightfv(GL_LIGHT1, GL_SPECULAR, afWhite);
    glDepthRange(0.0, kOnTopDepth);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPushMatrix();
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    const float afAmbient[4] = {drawing.modelAmbient.r, drawing.modelAmbient.g, drawing.modelAmbient.b,
                                drawing.modelAmbient.a};
    const float afDiffuse[4] = {drawing.modelDiffuse.r, drawing.modelDiffuse.g, drawing.modelDiffuse.b,
                                drawing.modelDiffuse.a};
    const float afBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, afAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, afDiffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, afBlack);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, afBlack);
    if (drawing.bModelColor)
        Color(drawing.modelColor);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    if (GLEW_VERSION_1_3)
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT1);
    glDisable(GL_LIGHT0);
    glEnable(GL_CULL_FACE);
    if (uiModelList != 0)
        glCallList(uiModelList);
    glPopMatrix();
    glDepthRange(0.0, 1.0);
}

void GlForceRenderer::DrawMesh(const ForceDrawing& drawing)
{
    // Returns before the matrix push, so the stack stays balanced.
    if (drawing.pMeshSkin == nullptr)
        return;
    const NodeSkin& skin = *drawing.pMeshSkin;
    ZelMatrix4 world = LocalMatrix(drawing);
    glPushMatrix();
    if (drawing.bCollection)
    {
        glScalef(drawing.fCollectionScale, drawing.fCollectionScale, drawing.fCollectionScale);
        // Repeats the glScalef in the world matrix that the painter undoes and passes on. The
        // first 12 values are the three axis columns; the translation in 12 to 14 stays, as in
        // local * scale.
        for (int i = 0; i < 12; ++i)
            world[i] *= drawing.fCollectionScale;
        if (drawing.bOnTop)
            glDepthRange(0.0, kCollectionOnTopDepth);
    }
    const PiecePainter painter(drawing, world);
    const bool bWireframe = drawing.nRenderMode == 0;
    const bool bOverdraw = drawing.nRenderMode == 6;
    if (drawing.nMaterialId > 0)
    {
        if (bOverdraw)
        {
            // Without the depth test, layers of the piece behind others are drawn as well.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_ALPHA_TEST);
            glDisable(GL_LIGHTING);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        else
        {
            glEnable(GL_LIGHTING);
            glDisable(GL_BLEND);
        }
        glPolygonMode(GL_FRONT_AND_BACK, bWireframe ? GL_LINE : GL_FILL);
        // The piece in plain white; with shaders through the material's binding.
        painter.Filled(drawing.nMaterialId, ZelRgba(1.0f, 1.0f, 1.0f, 1.0f));
        if (drawing.bMeshOutline)
        {
            glEnable(GL_BLEND);
            glDisable(GL_ALPHA_TEST);
            painter.Outline(drawing.outlineColor);
        }
    }
    else if (drawing.bMeshShaded)
    {
        glDisable(GL_LIGHTING);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        painter.Shaded(drawing.meshColor);
    }
    if (drawing.bSelectionOutline)
    {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDepthMask(GL_FALSE);
        // The outline lies on the piece's own triangles, so equal depth has to pass; depth writes
        // are off to leave the buffer as the piece left it.
        glDepthFunc(GL_LEQUAL);
        if (drawing.bPlainSelectionOutline)
        {
            if (bWireframe)
                glDisable(GL_DEPTH_TEST);
            painter.Outline(ZelRgba(1.0f, 1.0f, 0.0f, 1.0f));
        }
        else
        {
            // The piece into the stencil only, then wide lines around it.
            glEnable(GL_STENCIL_TEST);
            // Every covered pixel gets stencil 1, whatever its depth, while the colour mask keeps
            // the picture unchanged. The clear removes marks of an earlier piece.
            glClear(GL_STENCIL_BUFFER_BIT);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDisable(GL_DEPTH_TEST);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            Piece(skin);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glLineWidth(3.0f);
            painter.Outline(ZelRgba(1.0f, 1.0f, 0.0f, 1.0f));
            glDisable(GL_STENCIL_TEST);
            glEnable(GL_DEPTH_TEST);
        }
        glDepthMask(GL_TRUE);
    }
    if (drawing.bEmphasis)
    {
        glDisable(GL_LIGHTING);
        glDisable(GL_ALPHA_TEST);
        glEnable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        // Resets the width of 3 that the stencil outline may have left.
        glLineWidth(1.0f);
        painter.Outline(drawing.emphasisColor);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPopMatrix();
    glDepthRange(0.0, 1.0);

    if (drawing.bSelectedCollectionOutline)
    {
        // The collection's geometry is in model space: undo the local matrix.
        ZelMatrix4 inverse = LocalMatrix(drawing);
        // A local matrix that cannot be inverted leaves this outline out.
        if (inverse.Invert())
        {
            glPushMatrix();
            glMultMatrixf(inverse.Data());
            PiecePainter(drawing, ZelMatrix4()).Outline(ZelRgba(1.0f, 1.0f, 0.0f, 0.75f));
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            glPopMatrix();
        }
    }
}

void GlForceRenderer::DrawAttenuation(const ForceDrawing& drawing, unsigned int& uiAttenuationList)
{
    if (drawing.bAttenuationCircles)
    {
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_ALPHA_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1.0f, 1.0f, 1.0f, 0.5f);
        glLineWidth(1.5f);
        // Rotation rows: the camera axes; translation: the force position.
        const ZelVector3& r = drawing.vRight;
        const ZelVector3& u = drawing.vUp;
        const ZelVector3& b = drawing.vBackward;
        const ZelVector3& p = drawing.vPosition;
        // Column-major, so each group of four is one axis. The circles lie in the plane of the
        // camera's right and up axes and therefore face the viewer.
        const float afPlace[16] = {r.x, r.y, r.z, 0.0f, u.x, u.y, u.z, 0.0f,
                                   b.x, b.y, b.z, 0.0f, p.x, p.y, p.z, 1.0f};
        glPushMatrix();
        glLoadMatrixf(drawing.afView);
        glMultMatrixf(afPlace);
        const struct
        {
            float fRadius;
            int nSegments;
        } aCircles[2] = {{drawing.fFalloffEnd, drawing.nEndSegments}, {drawing.fFalloffStart, drawing.nStartSegments}};
        for (const auto& circle : aCircles)
        {
            // A segment count of 0 or less leaves that circle out.
            if (circle.nSegments <= 0)
                continue;
            glBegin(GL_LINE_LOOP);
            for (int i = 0; i < circle.nSegments; ++i)
            {
                // Four segments of radius 2 give (2, 0), (0, 2), (-2, 0) and (0, -2); the line
                // loop closes the circle, so the first point is not repeated.
                const double dAngle = 2.0 * M_PI * i / circle.nSegments;
                glVertex3f(circle.fRadius * static_cast<float>(std::cos(dAngle)),
                           circle.fRadius * static_cast<float>(std::sin(dAngle)), 0.0f);
            }
            glEnd();
        }
        glPopMatrix();
    }
    if (drawing.bMeshAttenuationLines)
    {
        // The old list goes first, as its name is about to be overwritten.
        FreeList(uiAttenuationList);
        uiAttenuationList = glGenLists(1);
        if (uiAttenuationList == 0)
            return;
        // Compiling only records: the state changes and lines take effect at glCallList below, and
        // Draw's attribute pop undoes that state.
        glNewList(uiAttenuationList, GL_COMPILE);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_ALPHA_TEST);
        if (GLEW_VERSION_1_3)
            glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        glEnable(GL_BLEND);
        glBegin(GL_LINES);
        const std::vector<float>& v = drawing.vAttenuationLines;
        // Four floats make a vertex, x, y, z and alpha, and two vertices a line. An incomplete
        // vertex at the end is dropped: 10 floats give two vertices.
        for (size_t i = 0; i + 3 < v.size(); i += 4)
        {
            glColor4f(1.0f, 1.0f, 1.0f, v[i + 3]);
            glVertex3f(v[i], v[i + 1], v[i + 2]);
        }
        glEnd();
        glEndList();
    }
    if (drawing.bMesh && uiAttenuationList != 0 && (drawing.bMeshAttenuationLines))
    {
        glPushMatrix();
        // Lines in model space need the view alone; the others stay under the force's local
        // matrix.
        if (drawing.bCollectionInModelSpace)
            glLoadMatrixf(drawing.afView);
        glCallList(uiAttenuationList);
        glPopMatrix();
    }
}

void GlForceRenderer::DrawPositionPoint(const ForceDrawing& drawing)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
    glPointSize(3.0f);
    glPushMatrix();
    // The position is in model space, so the view replaces the force's matrix, which would move
    // the point a second time.
    glLoadMatrixf(drawing.afView);
    glBegin(GL_POINTS);
    glVertex3f(drawing.vPosition.x, drawing.vPosition.y, drawing.vPosition.z);
    glEnd();
    glPopMatrix();
}

void GlForceRenderer::DrawVertexFrames(const ForceDrawing& drawing, float fLength)
{
    if (drawing.pMeshSkin == nullptr)
        return;
    NodeSkinGl::DrawTangentFrames(*drawing.pMeshSkin, fLength, false, drawing.afLocal);
}
