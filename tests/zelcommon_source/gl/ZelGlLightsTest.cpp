/*
 * The search for a free GL light is checked by enabling lights by hand: the lowest disabled one is
 * returned and stays disabled, and with all eight on the result is -1 and a warning goes to the
 * recorded console. Each test makes its own context, because the enable bits belong to it.
 */
#include "gl/ZelGlLights.h"

#include "RecordingSysApp.h"
#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace
{
const char* const WARNING = "<warning>More than 8 lights active at once is not supported.\n";

class ZelGlLightsTest : public testing::Test
{
protected:
    RecordingSysApp m_app;
};
}

TEST_F(ZelGlLightsTest, FindsTheFirstDisabledSlotWithoutEnablingIt)
{
    GlTestContext ctx;
    REQUIRE_GL_CONTEXT(ctx);
    ZelDisableAllLights();
    EXPECT_EQ(ZelFindFreeLight(), GL_LIGHT0);
    EXPECT_EQ(ZelFindFreeLight(), GL_LIGHT0);  // nothing was enabled

    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    EXPECT_EQ(ZelFindFreeLight(), GL_LIGHT2);

    glEnable(GL_LIGHT3);  // a hole: the first free slot wins
    EXPECT_EQ(ZelFindFreeLight(), GL_LIGHT2);
    // With the hole filled, 0 to 3 are taken and the search moves on to 4.
    glEnable(GL_LIGHT2);
    EXPECT_EQ(ZelFindFreeLight(), GL_LIGHT4);
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ZelGlLightsTest, AllEightEnabledWarnsOncePerCall)
{
    GlTestContext ctx;
    REQUIRE_GL_CONTEXT(ctx);
    for (int k = 0; k < 8; ++k)
        glEnable(GL_LIGHT0 + k);

    EXPECT_EQ(ZelFindFreeLight(), -1);
    EXPECT_EQ(m_app.ConsoleLines(), std::vector<std::string>{WARNING});
    EXPECT_EQ(ZelFindFreeLight(), -1);
    // The recorder still holds the first line, so two failed calls make two.
    EXPECT_EQ(m_app.CountConsole(WARNING), 2u);

    ZelDisableAllLights();
    for (int k = 0; k < 8; ++k)
        EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + k)) << k;
    EXPECT_EQ(ZelFindFreeLight(), GL_LIGHT0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
