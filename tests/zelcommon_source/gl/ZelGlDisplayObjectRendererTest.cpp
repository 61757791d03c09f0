/*
 * Draws the display object renderer's shapes into a 64 by 64 GL context and checks chosen pixels,
 * read back as packed RGBA. Each test makes its context first, then sets an orthographic
 * projection that ties world units to pixels, so the expected place of an edge can be worked out
 * by hand. The corner marks test also checks that colour, lighting and line width come back as
 * they were.
 */
#include "gl/ZelGlDisplayObjectRenderer.h"
#include "ZelBox.h"

#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace
{
constexpr int SIZE = 64;

void SetUpOrtho(double dLeft, double dRight, double dBottom, double dTop)
{
    glViewport(0, 0, SIZE, SIZE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(dLeft, dRight, dBottom, dTop, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Pixels are packed with red in the top byte and alpha in the lowest, so 0xFF0000FF is opaque red.
int Red(unsigned int rgba) { return int(rgba >> 24); }
int Green(unsigned int rgba) { return int((rgba >> 16) & 0xFF); }
int Blue(unsigned int rgba) { return int((rgba >> 8) & 0xFF); }
}

TEST(ZelGlDisplayObjectRenderer, CubeCoversItsHalfSizeInItsColour)
{
    GlTestContext ctx(SIZE, SIZE);
    REQUIRE_GL_CONTEXT(ctx);
    SetUpOrtho(-2, 2, -2, 2);  // the cube spans the middle half of the frame
    ZelGlDisplayObjectRenderer renderer;
    renderer.DrawCube();

    // A pixel is 4 / 64 = 0.0625 units wide: column 20 has its centre at x = -0.72, inside the
    // cube, and column 4 at x = -1.72, outside.
    const unsigned int centre = ctx.readPixel(32, 32);
    EXPECT_NEAR(Red(centre), 51, 1);
    EXPECT_EQ(Green(centre), 255);
    EXPECT_NEAR(Blue(centre), 128, 1);
    EXPECT_EQ(ctx.readPixel(20, 20), centre);
    EXPECT_EQ(ctx.readPixel(4, 32), 0u);   // outside x = -1
    EXPECT_EQ(ctx.readPixel(32, 60), 0u);  // outside y = 1
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(ZelGlDisplayObjectRenderer, BoxCornersAreShortYellowMarksAndStateIsRestored)
{
    GlTestContext ctx(SIZE, SIZE);
    REQUIRE_GL_CONTEXT(ctx);
    SetUpOrtho(0, SIZE, 0, SIZE);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    glEnable(GL_LIGHTING);
    glLineWidth(1.0f);

    ZelGlDisplayObjectRenderer renderer;
    // One unit is one pixel here, and the .5 puts the edges on pixel centres: the lower left mark
    // covers x 8.5 to 12.5, which includes column 10 at 10.5.
    renderer.DrawBoxCorners(ZelBox(8.5f, 8.5f, 0, 48.5f, 48.5f, 1));

    // Marks run a tenth of the extent (4 pixels) inward along each edge.
    const unsigned int mark = ctx.readPixel(10, 8);
    EXPECT_EQ(Red(mark), 255);
    EXPECT_EQ(Green(mark), 255);
    EXPECT_EQ(Blue(mark), 0);
    EXPECT_EQ(Red(ctx.readPixel(46, 48)), 255);
    EXPECT_EQ(ctx.readPixel(28, 8), 0u);   // the middle of an edge stays empty
    EXPECT_EQ(ctx.readPixel(28, 28), 0u);  // and so does the inside

    GLfloat afColor[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, afColor);
    EXPECT_FLOAT_EQ(afColor[0], 0.25f);
    EXPECT_FLOAT_EQ(afColor[2], 0.75f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    GLfloat fWidth = 0;
    glGetFloatv(GL_LINE_WIDTH, &fWidth);
    EXPECT_EQ(fWidth, 1.0f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(ZelGlDisplayObjectRenderer, UnitSquareIsColouredPerCorner)
{
    GlTestContext ctx(SIZE, SIZE);
    REQUIRE_GL_CONTEXT(ctx);
    SetUpOrtho(0, 1, 0, 1);
    glShadeModel(GL_SMOOTH);
    ZelGlDisplayObjectRenderer renderer;
    renderer.DrawUnitSquare2D();

    struct Corner
    {
        int x, y;
        int r, g, b;
    } corners[] = {{0, 0, 255, 0, 0}, {0, SIZE - 1, 0, 255, 0}, {SIZE - 1, 0, 0, 0, 255},
                   {SIZE - 1, SIZE - 1, 0, 255, 255}};
    for (const Corner& c : corners)
    {
        const unsigned int rgba = ctx.readPixel(c.x, c.y);
        // A corner pixel's centre lies half a pixel inside the square, 0.5 / 64 on each axis,
        // which shifts a channel by about 2 of 255 per axis; the tolerance of 12 leaves room for
        // that.
        EXPECT_NEAR(Red(rgba), c.r, 12) << c.x << "," << c.y;
        EXPECT_NEAR(Green(rgba), c.g, 12) << c.x << "," << c.y;
        EXPECT_NEAR(Blue(rgba), c.b, 12) << c.x << "," << c.y;
    }
}
