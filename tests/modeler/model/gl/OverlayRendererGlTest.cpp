// Pixel probes of the overlay drawing without shaders: the selection outline
// and the hover outline ring a square from outside and leave its inside as
// the scene drew it.

#include "gl/GlTestContext.h"

#include "node/OverlayRenderer.h"
#include "view/gl/ModelerGlRenderers.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace
{
constexpr int kSize = 32;
// The square covers pixels 8..23 on both axes.
constexpr float kHalf = 0.5f;

void Square()
{
    glBegin(GL_QUADS);
    glVertex2f(-kHalf, -kHalf);
    glVertex2f(kHalf, -kHalf);
    glVertex2f(kHalf, kHalf);
    glVertex2f(-kHalf, kHalf);
    glEnd();
}

unsigned Rgba(float r, float g, float b)
{
    auto byte = [](float f) { return static_cast<unsigned>(f * 255.0f + 0.5f); };
    return byte(r) << 24 | byte(g) << 16 | byte(b) << 8 | 0xFFu;
}

class OverlayRendererGl : public ::testing::Test
{
protected:
    // A blue square on black, as the batches would leave it.
    void DrawScene()
    {
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
        Square();
    }

    // How many pixels left of the square (x = 7, 6, ...) on the middle row have the colour.
    int RimWidth(unsigned uiColor)
    {
        int n = 0;
        for (int x = 7; x >= 0 && (m_ctx.readPixel(x, kSize / 2) & 0xFFFFFF00u) == (uiColor & 0xFFFFFF00u); --x)
            ++n;
        return n;
    }

    GlTestContext m_ctx{kSize, kSize};
};
} // namespace

TEST_F(OverlayRendererGl, TheSelectionOutlineRingsTheSelectionThreePixelsWideOutsideIt)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    InstallModelerGlRenderers();
    OverlayRenderer* pRenderer = OverlayRenderer::Get();
    ASSERT_NE(pRenderer, nullptr);
    DrawScene();
    const unsigned uiOutline = Rgba(0.5f, 1.0f, 0.75f);
    pRenderer->DrawSelectionOutline(true, [] { glColor4f(0.5f, 1.0f, 0.75f, 1.0f); }, [] { Square(); });
    glFinish();
    EXPECT_EQ(m_ctx.readPixel(16, 16), Rgba(0, 0, 1)) << "the inside is unchanged";
    EXPECT_EQ(m_ctx.readPixel(9, 16), Rgba(0, 0, 1)) << "also next to the edge";
    const int nRim = RimWidth(uiOutline);
    EXPECT_GE(nRim, 1);
    EXPECT_LE(nRim, 2) << "half of a 3-pixel line lies outside";
    EXPECT_EQ(m_ctx.readPixel(2, 16), Rgba(0, 0, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OverlayRendererGl, TheHoverOutlineIsAWiderWhiteRing)
{
    REQUIRE_GL_CONTEXT(m_ctx);
    InstallModelerGlRenderers();
    OverlayRenderer* pRenderer = OverlayRenderer::Get();
    DrawScene();
    pRenderer->DrawHoverOutline([] { glColor4f(1.0f, 1.0f, 1.0f, 1.0f); }, [] { Square(); });
    glFinish();
    EXPECT_EQ(m_ctx.readPixel(16, 16), Rgba(0, 0, 1));
    EXPECT_EQ(m_ctx.readPixel(9, 16), Rgba(0, 0, 1));
    EXPECT_EQ(RimWidth(Rgba(1, 1, 1)), 2) << "half of a 4-pixel line lies outside";
    EXPECT_EQ(m_ctx.readPixel(2, 16), Rgba(0, 0, 0));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
