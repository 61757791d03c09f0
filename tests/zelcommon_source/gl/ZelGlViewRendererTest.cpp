// The view host's GL calls: a paint clears to the view's background through
// the offset viewport, and the camera icon colour becomes the GL colour.

#include "Zel3dCamera.h"
#include "ZelDisplaySystem.h"
#include "ZelDisplaySystemHost.h"
#include "ZelViewportOffset.h"
#include "gl/ZelGlCameraIcon.h"
#include "gl/ZelGlViewRenderer.h"

#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace
{
class GreenView : public ZelDisplaySystem
{
public:
    // An empty id is enough here, because the tests hand the view straight to a host and nothing
    // in them looks it up by class.
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "GreenView"; }
    ZelRgba GetBackgroundColor() const override { return ZelRgba(0, 1, 0, 1); }
    void Draw() override
    {
        // A red square over the lower-left quarter, in the viewport's NDC.
        glMatrixMode(GL_PROJECTION);
        // With both matrices at identity the vertices are already normalised device coordinates,
        // so (-1, -1) to (0, 0) fills pixels 0 to 31 in both directions of a 64 x 64 viewport.
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor4f(1, 0, 0, 1);
        glBegin(GL_QUADS);
        glVertex2f(-1, -1);
        glVertex2f(0, -1);
        glVertex2f(0, 0);
        glVertex2f(-1, 0);
        glEnd();
        ++m_nDraws;
    }

    int m_nDraws = 0;
};

class TestCamera : public Zel3dCamera
{
public:
    ZelGuid GetClassId() const override { return ZelGuid(); }
    const char* GetTypeName() const override { return "TestCamera"; }
    void ApplyToRenderContext(RenderContext* pContext) override { (void)pContext; }
};

// The renderer is a member of the fixture, so TearDown uninstalls it before the object is
// destroyed; otherwise the global hook would keep a dangling pointer. The viewport offset is
// process-wide too and is zeroed for the next test.
class ZelGlViewRendererTest : public testing::Test
{
protected:
    void SetUp() override { ZelViewRenderer::Install(&m_renderer); }
    void TearDown() override
    {
        ZelViewRenderer::Install(nullptr);
        ZelSetViewportOffset(0, 0, 0, 0, 0, 0);
    }

    ZelGlViewRenderer m_renderer;
};
}

TEST_F(ZelGlViewRendererTest, PaintClearsToTheBackgroundAndDrawsInTheViewport)
{
    GlTestContext ctx(64, 64);
    REQUIRE_GL_CONTEXT(ctx);
    // Blue is neither the view's background nor its square, so a pixel that the paint failed to
    // touch would show up in the readback.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Switched on beforehand so that the check after the paint proves the paint turned it off.
    glEnable(GL_SCISSOR_TEST);

    GreenView view;
    ZelDisplaySystemHost host(&view, ZelDisplaySystemHost::RefreshKind::ViewUpdate);
    host.InitializeGL();
    EXPECT_TRUE(m_renderer.ExtensionsReady());
    host.Resize(64, 64);
    EXPECT_EQ(host.Paint(), 1);

    // Pixels read as RGBA with red in the top byte. (16, 16) lies inside the red quarter, while
    // (48, 48) and (48, 16) lie outside it and show the green background.
    EXPECT_EQ(ctx.readPixel(16, 16), 0xFF0000FFu);
    EXPECT_EQ(ctx.readPixel(48, 48), 0x00FF00FFu);
    EXPECT_EQ(ctx.readPixel(48, 16), 0x00FF00FFu);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    GLint aViewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, aViewport);
    EXPECT_EQ(aViewport[2], 64);
    EXPECT_EQ(aViewport[3], 64);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ZelGlViewRendererTest, CameraIconColourBecomesTheCurrentColour)
{
    GlTestContext ctx(16, 16);
    REQUIRE_GL_CONTEXT(ctx);
    TestCamera camera;
    // GL_CURRENT_COLOR writes four floats, so the array needs room for alpha although only red,
    // green and blue are compared.
    GLfloat afColor[4] = {};
    ZelApplyCameraIconColor(camera);
    glGetFloatv(GL_CURRENT_COLOR, afColor);
    EXPECT_FLOAT_EQ(afColor[0], 0.9f);
    EXPECT_FLOAT_EQ(afColor[1], 0.8f);
    EXPECT_FLOAT_EQ(afColor[2], 1.0f);
    camera.SetSelected(true);
    ZelApplyCameraIconColor(camera);
    glGetFloatv(GL_CURRENT_COLOR, afColor);
    EXPECT_FLOAT_EQ(afColor[0], 1.0f);
    EXPECT_FLOAT_EQ(afColor[1], 1.0f);
    EXPECT_FLOAT_EQ(afColor[2], 0.0f);
}
