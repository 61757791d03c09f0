/*
 * Enables the six clip planes, checks that this raised no GL error, then expects one
 * ZelDisableClipPlanes call to turn them off without raising one either.
 */
#include "gl/ZelGlClipPlanes.h"

#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

TEST(ZelGlClipPlanes, DisablesTheSixClipPlanes)
{
    GlTestContext ctx(16, 16);
    REQUIRE_GL_CONTEXT(ctx);
    for (int k = 0; k < 6; ++k)
        glEnable(GL_CLIP_PLANE0 + k);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    ZelDisableClipPlanes();

    for (int k = 0; k < 6; ++k)
        EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0 + k)) << "plane " << k;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
