/*
 * Draws collision shapes and control point markers into a small view and judges them by counting
 * pixels of an expected colour. CountPixels ties the parts together: it clears and resets the
 * view, runs a draw callback and applies a colour test such as Near or Lit to each pixel. The
 * fixture installs the renderers, but the GL context is a local of each test, so the collision
 * tests release their display resources before it goes. A count of zero stands for something that
 * must not be drawn, and GL state is read back to see that a draw restored it.
 */
#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"

#include "ZelMatrix4.h"
#include "forces/CCollisionObject.h"
#include "forces/CControlPoint.h"
#include "forces/CollisionShapeRenderer.h"
#include "forces/ControlPointRenderer.h"
#include "forces/SceneDrawPass.h"
#include "gl/ZelGlRenderers.h"
#include "model/ObjectManager.h"
#include "model/TreeModel.h"
#include "view/gl/ModelerGlRenderers.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace
{
// 64 pixels for the 20 units of the view, 3.2 pixels per unit.
const int kSize = 64;

// Channel 0 (red) to 2 (blue) of a pixel read by GlTestContext::readPixel
// (0xRRGGBBAA).
int Channel(unsigned int uiPixel, int nChannel)
{
    // The shift is 24, 16 or 8 bits for channels 0 to 2, so alpha is left out: channel 1 of
    // 0xDB7DDBFF is 0x7D, 125.
    return static_cast<int>((uiPixel >> (24 - 8 * nChannel)) & 0xFFu);
}

bool Near(unsigned int uiPixel, float fRed, float fGreen, float fBlue)
{
    const float afWanted[3] = {fRed, fGreen, fBlue};
    for (int i = 0; i < 3; ++i)
    {
        // A channel may be off by 3 of 255 to allow for rounding: 0.86 becomes 219 and accepts 216
        // to 222.
        if (std::abs(Channel(uiPixel, i) - static_cast<int>(afWanted[i] * 255.0f + 0.5f)) > 3)
            return false;
    }
    return true;
}

// Collision objects and control points of a real tree model, drawn in an
// orthographic view of 20 x 20 units about the origin.
class SceneHelpersGl : public ::testing::Test
{
protected:
    SceneHelpersGl()
    {
        InstallZelGlRenderers();
        InstallModelerGlRenderers();
    }
    ~SceneHelpersGl() override
    {
        CollisionShapeRenderer::Install(nullptr);
        ControlPointRenderer::Install(nullptr);
    }

    void Clear()
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-10.0, 10.0, -10.0, 10.0, -100.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // Pixels that pass the test after clearing and drawing.
    int CountPixels(GlTestContext& ctx, const std::function<void()>& fnDraw,
                    const std::function<bool(unsigned int)>& fnTest)
    {
        Clear();
        fnDraw();
        glFinish();
        int nCount = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                nCount += fnTest(ctx.readPixel(x, y)) ? 1 : 0;
        return nCount;
    }

    // The mask drops alpha, which is 255 even on a cleared pixel.
    static bool Lit(unsigned int uiPixel) { return (uiPixel & 0xFFFFFF00u) != 0; }

    RecordingSysApp m_app;
    CTreeModel m_model;
};

TEST_F(SceneHelpersGl, CollisionWireframeIsVioletOrYellowAndNothingWhenHiddenOrInAScreenshotOrModes167)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    CCollisionObject* pObject = CreateCollisionObject(&m_model);
    ASSERT_NE(nullptr, pObject);
    pObject->SetShape(ZelVector3(0, -6, 0), 3.0f, true, ZelVector3(0, 6, 0));
    pObject->SetSelected(false);
    SceneDrawPass pass;
    ZelMatrix4 placement;
    pObject->GetMatrix(placement);
    auto fnWire = [&] {
        // The push and pop also serve the matrix check below: a push left open by the draw would
        // make this pop return to the wrong matrix.
        glPushMatrix();
        glMultMatrixf(placement.Data()); // as the scene traversal does
        pObject->DrawWireframe(pass);
        glPopMatrix();
    };

    const int nViolet = CountPixels(ctx, fnWire, [](unsigned int p) { return Near(p, 0.86f, 0.49f, 0.86f); });
    EXPECT_GT(nViolet, 20);
    EXPECT_EQ(nViolet, CountPixels(ctx, fnWire, Lit)) << "lines only, in one colour";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0)) << "the pass pops what it enabled";
    // The query writes two values, for front and back faces, so it needs room for both.
    GLint anPolygonMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, anPolygonMode);
    EXPECT_EQ(GL_FILL, anPolygonMode[0]);
    GLfloat afModelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, afModelView);
    EXPECT_EQ(1.0f, afModelView[0]);
    EXPECT_EQ(0.0f, afModelView[14]) << "the capsule's cap translation is undone";

    pObject->SetSelected(true);
    EXPECT_GT(CountPixels(ctx, fnWire, [](unsigned int p) { return Near(p, 1.0f, 1.0f, 0.0f); }), 20);
    pObject->SetSelected(false);

    // The simplified pass fills the shape in white and asks for the full pass.
    pass.m_bSimplified = true;
    // Cleared right before the draw so that the one request counted comes from it.
    m_app.ClearRecords();
    const int nWhite = CountPixels(ctx, fnWire, [](unsigned int p) { return Near(p, 1, 1, 1); });
    EXPECT_GT(nWhite, nViolet + nViolet / 2) << "filled, not lines";
    EXPECT_EQ(1, m_app.RedrawRequests()) << "the full pass is asked for";
    pass.m_bSimplified = false;

    // Each reason for drawing nothing is set alone and undone before the next, so a zero count has
    // one cause. The non-zero count at the end shows that the object can still be drawn.
    pObject->SetHidden(true);
    EXPECT_EQ(0, CountPixels(ctx, fnWire, Lit)) << "hidden";
    pObject->SetHidden(false);
    m_app.m_bRenderingScreenshot = true;
    EXPECT_EQ(0, CountPixels(ctx, fnWire, Lit)) << "screenshot";
    EXPECT_EQ(0, CountPixels(ctx, [&] { pObject->DrawShaded(pass); }, Lit)) << "screenshot, shaded";
    m_app.m_bRenderingScreenshot = false;
    for (int nMode : {1, 6, 7})
    {
        m_model.GetDrawState().SetRenderMode(nMode);
        EXPECT_EQ(0, CountPixels(ctx, fnWire, Lit)) << "render mode " << nMode;
    }
    m_model.GetDrawState().SetRenderMode(TreeDrawState::kDefaultRenderMode);
    EXPECT_GT(CountPixels(ctx, fnWire, Lit), 20);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // ctx is a local and goes before the fixture's model, so the GL objects are released while the
    // context still exists.
    pObject->ReleaseDisplayResources();
}

TEST_F(SceneHelpersGl, ShadedCollisionPassDrawsTranslucentlyAtThePlacement)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    CCollisionObject* pObject = CreateCollisionObject(&m_model);
    ASSERT_NE(nullptr, pObject);
    pObject->SetShape(ZelVector3(5, 5, 0), 3.0f, false, ZelVector3());
    glEnable(GL_LIGHT0);
    // Unlike the wireframe, this draw gets no placement matrix from the test: it has to bring the
    // shape to (5, 5) itself, which is pixel 48 of 64 in both directions.
    const int nLit = CountPixels(ctx, [&] { pObject->DrawShaded(SceneDrawPass()); }, Lit);
    EXPECT_GT(nLit, 50);
    // The sphere sits in the upper-right quarter: the lower left stays dark.
    EXPECT_EQ(0u, ctx.readPixel(kSize / 4, kSize / 4) & 0xFFFFFF00u);
    EXPECT_NE(0u, ctx.readPixel(3 * kSize / 4, 3 * kSize / 4) & 0xFFFFFF00u);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glDisable(GL_LIGHT0);
    pObject->ReleaseDisplayResources();
}

TEST_F(SceneHelpersGl, ControlPointMarkersDrawOnTopOfTheScene)
{
    GlTestContext ctx(kSize, kSize);
    REQUIRE_GL_CONTEXT(ctx);
    CControlPoint point;
    point.SetIndex(3);
    point.SetTranslation(ZelVector3(0, 0, -50)); // far behind the wall
    SceneDrawPass pass;
    pass.m_fIconSize = 20.0f; // half size 2 units

    // Depth testing is on and the wall is drawn first and nearer, so a marker drawn by plain depth
    // order would lose against it. Without the depth test the later draw would win anyway and
    // prove nothing.
    auto fnScene = [&] {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS); // a blue wall near the viewer over the whole view
        glVertex3f(-10, -10, 50);
        glVertex3f(10, -10, 50);
        glVertex3f(10, 10, 50);
        glVertex3f(-10, 10, 50);
        glEnd();
        point.DrawMarker(pass);
        glDisable(GL_DEPTH_TEST);
    };
    auto fnGreen = [](unsigned int p) { return Near(p, 0, 1, 0); };
    const int nGreen = CountPixels(ctx, fnScene, fnGreen);
    EXPECT_GT(nGreen, 20) << "an unselected point is green, over the wall";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // However the marker gets in front, the far end of the depth range and the depth writes must
    // be back afterwards, or later drawing would be affected.
    GLfloat afRange[2] = {-1, -1};
    glGetFloatv(GL_DEPTH_RANGE, afRange);
    EXPECT_EQ(1.0f, afRange[1]);
    GLboolean bDepthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &bDepthWrites);
    EXPECT_EQ(GL_TRUE, bDepthWrites);

    point.SetSelected(true);
    EXPECT_GT(CountPixels(ctx, fnScene, [](unsigned int p) { return Near(p, 1, 1, 0); }), 20);

    // A handle is smaller; the root has no marker; nothing while overlays are skipped.
    point.SetSelected(false);
    point.SetKind(CControlPoint::kOutHandle);
    const int nHandle = CountPixels(ctx, fnScene, [](unsigned int p) { return Near(p, 0.75f, 1, 0.75f); });
    EXPECT_GT(nHandle, 10);
    EXPECT_LT(nHandle, nGreen);
    point.SetKind(CControlPoint::kPoint);
    point.SetIndex(0);
    // Drawn without the wall, whose blue pixels would count as lit.
    EXPECT_EQ(0, CountPixels(ctx, [&] { point.DrawMarker(pass); }, Lit));
    point.SetIndex(3);
    pass.m_bSkipOverlays = true;
    EXPECT_EQ(0, CountPixels(ctx, [&] { point.DrawMarker(pass); }, Lit));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
