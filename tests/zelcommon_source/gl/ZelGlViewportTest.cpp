/*
 * Checks that setting a viewport shifts both the GL viewport and the scissor box by the stored
 * process-wide offset, and makes no change while the stored full size is incomplete. Each test
 * plants or stores known values, calls ZelSetViewport and reads the rectangles back from GL; the
 * fixture zeroes the offset on both sides.
 */
#include "gl/ZelGlViewport.h"
#include "ZelViewportOffset.h"

#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace
{
struct Rect
{
    GLint a[4];
};

Rect Query(GLenum eWhich)
{
    Rect r{};
    glGetIntegerv(eWhich, r.a);
    return r;
}

void ExpectRect(const Rect& r, int x, int y, int w, int h)
{
    EXPECT_EQ(r.a[0], x);
    EXPECT_EQ(r.a[1], y);
    EXPECT_EQ(r.a[2], w);
    EXPECT_EQ(r.a[3], h);
}

class ZelGlViewportTest : public testing::Test
{
protected:
    void SetUp() override { ZelSetViewportOffset(0, 0, 0, 0, 0, 0); }
    void TearDown() override { ZelSetViewportOffset(0, 0, 0, 0, 0, 0); }
};
}

TEST_F(ZelGlViewportTest, NothingHappensBeforeAFullSizeIsStored)
{
    GlTestContext ctx(64, 64);
    REQUIRE_GL_CONTEXT(ctx);
    // Two distinct rectangles serve as markers: if they survive the calls below, neither GL state
    // was written.
    glViewport(1, 2, 3, 4);
    glScissor(5, 6, 7, 8);

    ZelSetViewport(10, 10, 20, 20);
    ExpectRect(Query(GL_VIEWPORT), 1, 2, 3, 4);
    ExpectRect(Query(GL_SCISSOR_BOX), 5, 6, 7, 8);

    // A width without a height still counts as no size.
    ZelSetViewportOffset(3, 3, 64, 64, 64, 0);
    ZelSetViewport(10, 10, 20, 20);
    ExpectRect(Query(GL_VIEWPORT), 1, 2, 3, 4);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ZelGlViewportTest, ViewportAndScissorAreShiftedByTheOffset)
{
    GlTestContext ctx(64, 64);
    REQUIRE_GL_CONTEXT(ctx);
    ZelSetViewportOffset(-32, 16, 32, 32, 64, 64);

    // x is 40 - 32 = 8 and y is 2 + 16 = 18; width and height pass through unchanged.
    ZelSetViewport(40, 2, 20, 10);
    ExpectRect(Query(GL_VIEWPORT), 8, 18, 20, 10);
    ExpectRect(Query(GL_SCISSOR_BOX), 8, 18, 20, 10);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
