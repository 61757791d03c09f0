#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>

// Proves the test environment: a compatibility context where fixed-function,
// immediate-mode drawing works and pixels read back from the framebuffer.
TEST(GlTestContext, DrawsImmediateModeTriangleIntoFramebuffer)
{
    GlTestContext ctx(32, 32);
    REQUIRE_GL_CONTEXT(ctx);

    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_EQ(ctx.readPixel(0, 0), 0x0000FFFFu);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_TRIANGLES);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glFinish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Inside the lower-left half: red; the far corner stays the clear colour.
    EXPECT_EQ(ctx.readPixel(4, 4), 0xFF0000FFu);
    EXPECT_EQ(ctx.readPixel(31, 31), 0x0000FFFFu);
}

TEST(GlTestContext, OffersCompatibilityProfileEntryPoints)
{
    GlTestContext ctx;
    REQUIRE_GL_CONTEXT(ctx);
    // Display lists exist only in a compatibility context.
    GLuint list = glGenLists(1);
    EXPECT_NE(list, 0u);
    glDeleteLists(list, 1);
    EXPECT_TRUE(GLEW_VERSION_2_1);
    const char* pVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(pVersion, nullptr);
    EXPECT_FALSE(std::string(pVersion).empty());
}
