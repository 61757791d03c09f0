// Grids drawn under a real GL context: lines and points land on the pixels the
// grid's own mapping gives, the projection stays for the view's drawing, the
// GL state comes back, and the drag box is outlined.

#include "ZelGrid.h"
#include "gl/ZelGlGridRenderer.h"

#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int SIZE = 64;
constexpr unsigned int BLACK = 0x000000FFu;
constexpr unsigned int GREEN = 0x00FF00FFu;
// Pixel centres fall on whole world units: 8 pixels per unit, offset half a pixel.
constexpr float LEFT = -4.0625f;
constexpr float WORLD_PER_PIXEL = 0.125f;

class ZelGlGridRendererTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZelGridRenderer::Install(&m_renderer);
        m_grid.SetMapSize(SIZE, SIZE);
        m_grid.SetView(ZelRect(LEFT, LEFT, LEFT + SIZE * WORLD_PER_PIXEL, LEFT + SIZE * WORLD_PER_PIXEL));
        m_grid.SetGridColor(ZelRgba(0, 1, 0, 1));
    }
    void TearDown() override { ZelGridRenderer::Install(nullptr); }

    static void ClearFrame()
    {
        glViewport(0, 0, SIZE, SIZE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // World x (or y) at the centre of a pixel column (or row), by the grid's mapping.
    float CentreX(int nPixel)
    {
        m_grid.PixelToWorld(nPixel, 0);
        float fX = 0, fY = 0;
        m_grid.GetMousePosition(fX, fY);
        return fX + WORLD_PER_PIXEL * 0.5f;
    }
    float CentreY(int nPixel)
    {
        m_grid.PixelToWorld(0, nPixel);
        float fX = 0, fY = 0;
        m_grid.GetMousePosition(fX, fY);
        return fY + WORLD_PER_PIXEL * 0.5f;
    }

    static bool OnLine(float fCentre) { return std::fabs(fCentre - std::round(fCentre)) < 1e-4f; }
    // The axes are three pixels wide.
    static bool OnAxis(float fCentre) { return std::fabs(fCentre) <= WORLD_PER_PIXEL + 1e-4f; }

    ZelGlGridRenderer m_renderer;
    ZelGrid m_grid;
};
}

TEST_F(ZelGlGridRendererTest, GridLinesAndAxesLandWhereTheMappingPutsThem)
{
    GlTestContext ctx(SIZE, SIZE);
    REQUIRE_GL_CONTEXT(ctx);
    ClearFrame();
    m_grid.DrawGrid();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Row 4 and column 4 lie between grid lines (world -3.5).
    ASSERT_FALSE(OnLine(CentreY(4)));
    ASSERT_FALSE(OnLine(CentreX(4)));
    int nLines = 0;
    for (int p = 0; p < SIZE; ++p)
    {
        SCOPED_TRACE(p);
        const float fX = CentreX(p);
        const unsigned int expected = (OnLine(fX) || OnAxis(fX)) ? GREEN : BLACK;
        EXPECT_EQ(ctx.readPixel(p, 4), expected) << "column at x " << fX;
        const float fY = CentreY(p);
        EXPECT_EQ(ctx.readPixel(4, p), (OnLine(fY) || OnAxis(fY)) ? GREEN : BLACK) << "row at y " << fY;
        nLines += OnLine(fX) ? 1 : 0;
    }
    EXPECT_EQ(nLines, 8);  // x = -4 .. 3
}

TEST_F(ZelGlGridRendererTest, TheProjectionStaysAndTheStateIsRestored)
{
    GlTestContext ctx(SIZE, SIZE);
    REQUIRE_GL_CONTEXT(ctx);
    ClearFrame();
    glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glLineWidth(2.0f);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    m_grid.SetRenderingEnabled(false);
    m_grid.DrawGrid();

    EXPECT_EQ(ctx.readPixel(8, 4), BLACK);  // nothing drawn on a line column
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLfloat fWidth = 0;
    glGetFloatv(GL_LINE_WIDTH, &fWidth);
    EXPECT_EQ(fWidth, 2.0f);
    GLfloat afColor[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, afColor);
    EXPECT_FLOAT_EQ(afColor[2], 0.75f);

    // The view's own drawing happens in world coordinates afterwards.
    glDisable(GL_LIGHTING);
    glColor4f(0, 0, 1, 1);
    glBegin(GL_POINTS);
    glVertex2f(CentreX(50), CentreY(20));
    glEnd();
    EXPECT_EQ(ctx.readPixel(50, 20), 0x0000FFFFu);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ZelGlGridRendererTest, PointsMarkTheCrossingsOnly)
{
    GlTestContext ctx(SIZE, SIZE);
    REQUIRE_GL_CONTEXT(ctx);
    ClearFrame();
    m_grid.SetGridType(ZelGrid::GRID_POINTS);
    m_grid.DrawGrid();
    ASSERT_TRUE(OnLine(CentreX(8)) && OnLine(CentreY(16)));
    EXPECT_EQ(ctx.readPixel(8, 16), GREEN);
    EXPECT_EQ(ctx.readPixel(9, 16), GREEN);   // points are three pixels wide
    EXPECT_EQ(ctx.readPixel(8, 12), BLACK);   // on a line, between crossings
    EXPECT_EQ(ctx.readPixel(12, 12), BLACK);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ZelGlGridRendererTest, ZoomBoxIsOutlinedInRedAndPickingDrawsNothing)
{
    GlTestContext ctx(SIZE, SIZE);
    REQUIRE_GL_CONTEXT(ctx);
    ClearFrame();
    m_grid.BeginDrag(10, 10, ZelGrid::DRAG_ZOOM_BOX);
    m_grid.SetDragPosition(40, 30);
    m_grid.DrawDragOverlay(true);
    EXPECT_EQ(ctx.readPixel(25, 10), BLACK);
    EXPECT_EQ(ctx.readPixel(25, 9), BLACK);

    m_grid.DrawDragOverlay(false);
    // An edge on a pixel boundary lights one of the two rows (columns).
    auto red = [&](int x, int y) { return ctx.readPixel(x, y) == 0xFF0000FFu; };
    EXPECT_TRUE(red(25, 10) || red(25, 9));
    EXPECT_TRUE(red(25, 30) || red(25, 29));
    EXPECT_TRUE(red(10, 20) || red(9, 20));
    EXPECT_TRUE(red(40, 20) || red(39, 20));
    EXPECT_EQ(ctx.readPixel(25, 20), BLACK);
    EXPECT_EQ(ctx.readPixel(50, 20), BLACK);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
