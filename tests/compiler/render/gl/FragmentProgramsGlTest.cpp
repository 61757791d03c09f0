/*
 * Checks the ARB fragment programs by drawing one texel through them and comparing the pixel read
 * back with a value computed on the CPU. The fixture makes the render context current and loads
 * the programs before each test. DrawThrough carries a texel and four parameters through texture,
 * program, target and image. The last test replaces one program with a broken text and then puts
 * the real one back, because program state outlives a single draw.
 */
#include "OffscreenGlTestSupport.h"
#include "render/gl/FragmentPrograms.h"

#include <algorithm>
#include <cmath>

using namespace offscreen_gl_test;

namespace
{
class FragmentProgramsGlTest : public OffscreenGlTest
{
protected:
    void SetUp() override
    {
        // The base class checks that the context exists and is valid; it has to be current before
        // the programs are loaded into it.
        OffscreenGlTest::SetUp();
        ASSERT_TRUE(Context().MakeCurrent());
        ASSERT_TRUE(LoadFragmentPrograms());
    }

    // Draws a 1 x 1 texture of the colour over an 8 x 8 target through the
    // program with environment parameter 0, and reads the middle pixel.
    SPixel DrawThrough(int nProgram, const SPixel& texel, const float afEnv[4])
    {
        // One untiled pass is enough for an 8 x 8 image and keeps the result independent of the
        // driver's default.
        COffscreenTarget::SetTiling(COffscreenTarget::TILING_NEVER);
        QImage image;
        COffscreenTarget target(Context(), image, 8, 8);
        target.MakeCurrent();
        GLuint uiTexture = 0;
        glGenTextures(1, &uiTexture);
        glBindTexture(GL_TEXTURE_2D, uiTexture);
        // The default minifying filter needs mipmaps, and a texture without them counts as
        // incomplete. Nearest filtering also returns the texel's exact bytes.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        const unsigned char aucTexel[4] = {static_cast<unsigned char>(texel.r), static_cast<unsigned char>(texel.g),
                                           static_cast<unsigned char>(texel.b), static_cast<unsigned char>(texel.a)};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, aucTexel);
        glEnable(GL_TEXTURE_2D);
        // With blending on, the texel's alpha would mix the colour with the background instead of
        // being written as it is.
        glDisable(GL_BLEND);
        // White leaves the texel unchanged when fixed-function texturing multiplies by the current
        // colour, as in a draw without a program.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        UseFragmentProgram(nProgram);
        // Environment parameters belong to the program target rather than to one program, so this
        // call also works when the number selects none.
        glProgramEnvParameter4fARB(GL_FRAGMENT_PROGRAM_ARB, 0, afEnv[0], afEnv[1], afEnv[2], afEnv[3]);
        target.BeginTile();
        do
        {
            // With identity matrices, corners at -1 and 1 cover the whole target.
            Quad(-1.0f, -1.0f, 1.0f, 1.0f);
        } while (target.EndTile());
        // The context is shared with other tests, so program, texturing and texture are all undone
        // before returning.
        DisableFragmentProgram();
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &uiTexture);
        return PixelAt(image, 4, 4);
    }
};

// Program 5 on the CPU: saturation towards the grey of weights 0.3, 0.59,
// 0.11, contrast about 0.5 (clamped), then the colour gamma; alpha gamma.
SPixel AdjustDiffuse(const SPixel& texel, const float afEnv[4])
{
    const double r = texel.r / 255.0, g = texel.g / 255.0, b = texel.b / 255.0, a = texel.a / 255.0;
    const double grey = 0.3 * r + 0.59 * g + 0.11 * b;
    auto channel = [&](double c) {
        // A saturation of 0 leaves only the grey and 1 leaves the channel alone. For 200, 90, 30
        // the grey is 60 + 53.1 + 3.3 = 116.4.
        c = grey + (c - grey) * afEnv[0];
        // Clamping precedes the power, since a negative base with a fractional exponent is not a
        // number. With contrast 2, red 200 goes to about 1.07 and is held at 1.
        c = std::clamp(0.5 - (0.5 - c) * afEnv[2], 0.0, 1.0);
        return static_cast<int>(std::lround(std::pow(c, afEnv[1]) * 255.0));
    };
    return SPixel{channel(r), channel(g), channel(b), static_cast<int>(std::lround(std::pow(a, afEnv[3]) * 255.0))};
}
} // namespace

// All seven texts compile here, without a message.
TEST_F(FragmentProgramsGlTest, AllSevenProgramsCompile)
{
    for (int i = 0; i < kFragmentProgramCount; ++i)
        EXPECT_NE(FragmentProgramId(i), 0u) << i;
    EXPECT_EQ(m_app.ConsoleText(), "");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FragmentProgramsGlTest, ProgramTwoInvertsGreen)
{
    const float afEnv[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (const SPixel& texel : {SPixel{10, 0, 200, 255}, SPixel{128, 200, 7, 100}, SPixel{0, 255, 0, 0}})
    {
        const SPixel got = DrawThrough(2, texel, afEnv);
        EXPECT_TRUE(Near(got, SPixel{texel.r, 255 - texel.g, texel.b, texel.a}, 1))
            << got.r << " " << got.g << " " << got.b << " " << got.a;
    }
}

TEST_F(FragmentProgramsGlTest, ProgramFiveAdjustsSaturationContrastAndGamma)
{
    const SPixel texel{200, 90, 30, 160};
    // The columns are saturation, colour gamma, contrast and alpha gamma.
    const float aafEnv[][4] = {
        {1.0f, 1.0f, 1.0f, 1.0f}, // unchanged
        {0.0f, 1.0f, 1.0f, 1.0f}, // grey
        {1.0f, 2.0f, 1.0f, 1.0f}, // colour gamma
        {1.0f, 1.0f, 2.0f, 1.0f}, // contrast, clamped
        {0.5f, 0.8f, 1.3f, 0.5f}, // everything, alpha gamma
    };
    for (const auto& afEnv : aafEnv)
    {
        const SPixel got = DrawThrough(5, texel, afEnv);
        const SPixel expected = AdjustDiffuse(texel, afEnv);
        EXPECT_TRUE(Near(got, expected, 2)) << afEnv[0] << " " << afEnv[1] << " " << afEnv[2] << " " << afEnv[3]
                                            << ": " << got.r << " " << got.g << " " << got.b << " " << got.a
                                            << " for " << expected.r << " " << expected.g << " " << expected.b << " "
                                            << expected.a;
    }
    // Without a program the texel passes unchanged.
    const SPixel plain = DrawThrough(kFragmentProgramCount, texel, aafEnv[2]);
    // A colour gamma of 2 was passed along, so a program still active would have darkened the
    // texel.
    EXPECT_TRUE(Near(plain, texel, 1));
}

// A text that does not compile is reported with GL's message; its number
// then leaves the state as it is, and any number outside 0 to 6 disables.
TEST_F(FragmentProgramsGlTest, AProgramThatFailsIsReportedAndLeftOut)
{
    UseFragmentProgram(2);
    CreateFragmentProgram(6, "!!ARBfp1.0\nMOV result.color, nonsense;\nEND\n");
    EXPECT_EQ(FragmentProgramId(6), 0u);
    ASSERT_EQ(m_app.ConsoleLines().size(), 1u);
    // A search limited to position 0 tests for the prefix; the size check that follows shows that
    // GL's own message comes after it.
    EXPECT_EQ(m_app.ConsoleLines()[0].rfind("<error>Failed to compile fragment program: ", 0), 0u)
        << m_app.ConsoleLines()[0];
    EXPECT_GT(m_app.ConsoleLines()[0].size(), std::string("<error>Failed to compile fragment program: \n").size());

    UseFragmentProgram(2);
    // Program 6 failed to compile, so this call must leave program 2 enabled and bound.
    UseFragmentProgram(6);
    EXPECT_TRUE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    GLint nBound = 0;
    glGetProgramivARB(GL_FRAGMENT_PROGRAM_ARB, GL_PROGRAM_BINDING_ARB, &nBound);
    EXPECT_EQ(static_cast<unsigned int>(nBound), FragmentProgramId(2));
    UseFragmentProgram(-1);
    EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));

    // Compiling the real text makes number 6 usable again, and the console still holding one line
    // shows that success prints nothing.
    CreateFragmentProgram(6, FragmentProgramText(6));
    EXPECT_NE(FragmentProgramId(6), 0u);
    EXPECT_EQ(m_app.ConsoleLines().size(), 1u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
