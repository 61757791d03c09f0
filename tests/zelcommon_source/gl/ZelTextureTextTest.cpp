/*
 * Exercises textured text drawing against a small synthetic font whose advances are simple
 * fractions of its height, so widths and pen positions can be worked out by hand. The font is
 * shared by the whole process: the first test needs it unloaded, while the fixture loads it for
 * the others. Pen movement is read from the modelview matrix, and the last test reads pixels.
 * RecordingSysApp captures console output, which lets the tests count error reports.
 */
#include "ZelBitmapFont.h"
#include "gl/ZelTextureText.h"

#include "RecordingSysApp.h"
#include "TestBitmapFont.h"
#include "gl/GlTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const char* const NOT_INITIALIZED = "<error> ZelTextureText is not initialized.\n";
const float EPS = 1.0e-5f;

// Font height 20 on a 16 x 16 texture, fully covered; 'a' 0.5, 'b' 0.6,
// 'c' 0.5 and '.' 0.25 of the height. 'z' is absent.
std::vector<unsigned char> TestFont()
{
    // All four glyphs share one cell, the whole 16 x 16 texture, and differ only in their advance.
    // Only glyphs marked present count, which leaves 'z' as the absent case.
    TestBitmapFont font(16, 16, 20);
    for (auto [c, fAdvance] : {std::pair<unsigned char, float>{'a', 0.5f}, {'b', 0.6f}, {'c', 0.5f}, {'.', 0.25f}})
    {
        TestGlyph& glyph = font.Glyph(c);
        glyph.uiTop = 16;
        glyph.uiLeft = 0;
        glyph.uiBottom = 0;
        glyph.uiRight = 16;
        glyph.uiPresent = 1;
        glyph.fAdvance = fAdvance;
    }
    for (unsigned char& coverage : font.Bitmap())
        coverage = 255;
    return font.Bytes();
}

// GL returns matrices in column-major order, so element 12 is the x translation, which is where
// the text drawing leaves its pen.
float ModelViewX()
{
    float af[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, af);
    return af[12];
}

// Element 0 is the x scale as long as the matrix holds no rotation, as in these tests.
float ModelViewScale()
{
    float af[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, af);
    return af[0];
}

// The font is process-wide and only its first load counts, so this runs
// before any load (ctest runs each test in its own process).
TEST(ZelTextureTextFirstTest, WithoutAFontEveryDrawReportsAndDoesNothing)
{
    GlTestContext ctx;
    REQUIRE_GL_CONTEXT(ctx);
    RecordingSysApp app;
    if (ZelTextureText::IsFontLoaded())
        GTEST_SKIP() << "a test before this one in the program loaded the font";
    ZelTextureText text;
    ZelTextureText::BeginDraw(true);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(text.GetTextWidth("abc"), 0.0f);
    const ZelBox box = text.GetTextBounds("abc");
    EXPECT_EQ(box.m_vMax.x, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    text.DrawText("abc", 0.0f);
    EXPECT_EQ(ModelViewX(), 0.0f);
    // One report each from BeginDraw, GetTextWidth, GetTextBounds and DrawText.
    EXPECT_EQ(app.CountConsole(NOT_INITIALIZED), 4u);

    // A wrong magic and a damaged file create nothing.
    std::vector<unsigned char> bytes = TestFont();
    bytes[0] = 0;
    EXPECT_FALSE(ZelTextureText::LoadFont(bytes.data(), bytes.size()));
    bytes = TestFont();
    // The data is intact but one byte short, so the load has to notice the size rather than read
    // past the end.
    EXPECT_FALSE(ZelTextureText::LoadFont(bytes.data(), bytes.size() - 1));
    EXPECT_FALSE(ZelTextureText::IsFontLoaded());
    EXPECT_EQ(ZelTextureText::GetFontTexture(), 0u);
    EXPECT_EQ(ZelTextureText::GetListBase(), 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The context is a member, so it is current before SetUp loads the font, which creates GL objects.
// Both matrices start at identity, which the pen checks and the glOrtho call below rely on. A
// failed assertion in SetUp keeps the test body from running.
class ZelTextureTextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_ctx.valid()) << m_ctx.error();
        const std::vector<unsigned char> bytes = TestFont();
        ASSERT_TRUE(ZelTextureText::LoadFont(bytes.data(), bytes.size()));
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    GlTestContext m_ctx{64, 64};
    RecordingSysApp m_app;
};

TEST_F(ZelTextureTextTest, TheFirstFontWinsAndMakesOneTextureAnd256Lists)
{
    const uint32_t uiTexture = ZelTextureText::GetFontTexture();
    const uint32_t uiBase = ZelTextureText::GetListBase();
    EXPECT_TRUE(glIsTexture(uiTexture));
    // Samples the first list, the one at the code of 'a' (97) and the last of the 256.
    for (uint32_t j : {0u, 97u, 255u})
        EXPECT_TRUE(glIsList(uiBase + j)) << j;

    // A second font with a different height, so GetFontHeight tells which of the two is in use.
    // Loading it still returns true, because a font is available.
    TestBitmapFont other(4, 4, 99);
    const std::vector<unsigned char> bytes = other.Bytes();
    EXPECT_TRUE(ZelTextureText::LoadFont(bytes.data(), bytes.size()));
    EXPECT_TRUE(ZelTextureText::LoadFont(nullptr, 0)); // not even read
    EXPECT_EQ(ZelTextureText::GetFont()->GetFontHeight(), 20u);
    EXPECT_EQ(ZelTextureText::GetFontTexture(), uiTexture);

    glBindTexture(GL_TEXTURE_2D, uiTexture);
    GLint nMin = 0;
    GLint nWrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &nMin);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &nWrap);
    EXPECT_EQ(nMin, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(nWrap, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ZelTextureTextTest, WidthBoundsAndDefaults)
{
    ZelTextureText text;
    EXPECT_EQ(text.GetScale(), 1.0f);
    EXPECT_EQ(text.GetAlignment(), 9);
    EXPECT_TRUE(text.GetKeepTransform());
    text.SetScale(2.0f);
    // (0.5 + 0.6 + 0.5) * 2 = 3.2. In the next line the tab adds nothing, leaving (0.5 + 0.5) * 2
    // = 2.
    EXPECT_NEAR(text.GetTextWidth("abc"), 3.2f, EPS);
    EXPECT_NEAR(text.GetTextWidth("a\tc"), 2.0f, EPS);
    text.SetAlignment(4);
    // This alignment centres the text on the origin both ways: half the width of 3.2 is 1.6, and
    // half the height, which equals the scale of 2, is 1. The box also gets a thin depth of 0.01
    // on either side.
    const ZelBox box = text.GetTextBounds("abc");
    EXPECT_NEAR(box.m_vMin.x, -1.6f, EPS);
    EXPECT_NEAR(box.m_vMin.y, -1.0f, EPS);
    EXPECT_NEAR(box.m_vMin.z, -0.01f, EPS);
    EXPECT_NEAR(box.m_vMax.x, 1.6f, EPS);
    EXPECT_NEAR(box.m_vMax.y, 1.0f, EPS);
    EXPECT_NEAR(box.m_vMax.z, 0.01f, EPS);
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);
}

TEST_F(ZelTextureTextTest, DrawingLeavesThePenAfterTheCharactersDrawn)
{
    ZelTextureText text;
    text.SetScale(2.0f);
    ZelTextureText::BeginDraw(true);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    struct
    {
        const char* pText;
        float fMax;
        float fPenX; // drawing units
    } const aCases[] = {
        {"abc", 0.0f, 3.2f},
        {"abc", 2.0f, 1.0f},   // cut to "..": two dots of 0.5
        {"a\tz", 0.0f, 1.0f},  // the tab's and the absent glyph's lists are empty
        {"", 0.0f, 0.0f},
    };
    for (const auto& c : aCases)
    {
        // Drawing leaves its transform behind by default, so each case must start again from
        // identity.
        glLoadIdentity();
        text.DrawText(c.pText, c.fMax);
        // Translation and scale stay: the pen is in font units scaled by 0.1.
        EXPECT_NEAR(ModelViewX(), c.fPenX, EPS) << c.pText << " " << c.fMax;
    }
    glLoadIdentity();
    text.DrawText(2.0f, "abc"); // the other argument order
    EXPECT_NEAR(ModelViewX(), 1.0f, EPS);

    // Two draws without a push: the second starts where the first ended, in its scale.
    glLoadIdentity();
    text.DrawText("a", 0.0f);
    text.DrawText("a", 0.0f);
    // The first draw moves the pen to 1.0 and leaves a scale of 0.1. The second advances by
    // another 1.0 inside that scale, adding only 0.1, and its own scale multiplies in: 0.1 * 0.1 =
    // 0.01.
    EXPECT_NEAR(ModelViewX(), 1.0f + 0.1f * 1.0f, EPS);
    EXPECT_NEAR(ModelViewScale(), 0.01f, EPS);

    // Without keep-transform the matrix comes back unchanged.
    glLoadIdentity();
    text.SetKeepTransform(false);
    text.SetAlignment(11);
    text.DrawText("abc", 0.0f);
    EXPECT_EQ(ModelViewX(), 0.0f);
    EXPECT_EQ(ModelViewScale(), 1.0f);
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ZelTextureTextTest, GlyphQuadsCoverTheirCellInTheCurrentColour)
{
    // One unit of drawing per 16 pixels.
    glMatrixMode(GL_PROJECTION);
    glOrtho(0.0, 4.0, 0.0, 4.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ZelTextureText text;
    text.SetScale(2.0f);
    ZelTextureText::BeginDraw(true);
    // Modulation multiplies the texture by the current colour, so the fully covered glyph comes
    // out in the red set below.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    text.DrawText("a", 0.0f); // a quad from (0, 0) to (1, 2)
    glFinish();
    // At 16 pixels per unit, (8, 16) is the point (0.5, 1) inside the quad, (24, 16) is (1.5, 1)
    // to its right and (8, 40) is (0.5, 2.5) above it; the last two stay black.
    EXPECT_EQ(m_ctx.readPixel(8, 16), 0xFF0000FFu);
    EXPECT_EQ(m_ctx.readPixel(24, 16), 0x000000FFu);
    EXPECT_EQ(m_ctx.readPixel(8, 40), 0x000000FFu);
}
} // namespace
