/*
 * Checks accumulation on an off-screen target by clearing to known colours, accumulating,
 * returning the sum and reading the finished image. Each test runs once untiled and once with
 * tiling forced. Within a tile the order is clear, accumulate, return, and EndTile then says
 * whether another tile follows.
 */
#include "OffscreenGlTestSupport.h"

using namespace offscreen_gl_test;

namespace
{
// The parameter forces the tiled path (true) or the untiled one.
class CAccumulationBufferGlTest : public OffscreenGlTest, public ::testing::WithParamInterface<bool>
{
};

SPixel PassColour(int k)
{
    // For k from 0 to 15 the channels stay within a byte: red ends at 243, green at 60 and alpha
    // at 233, and the modulus wraps blue.
    return SPixel{3 + 16 * k, 255 - 13 * k, (37 * k) % 256, 128 + 7 * k};
}
} // namespace

// Sixteen passes accumulated with weight 1/16 and returned with factor 1 give
// their mean within one step of the 8-bit colour, in every tile.
TEST_P(CAccumulationBufferGlTest, SixteenPassesAccumulateToTheirMean)
{
    COffscreenTarget::SetTiling(GetParam() ? COffscreenTarget::TILING_ALWAYS : COffscreenTarget::TILING_NEVER);
    const int nWidth = 300;
    const int nHeight = 40;
    QImage image;
    COffscreenTarget target(Context(), image, nWidth, nHeight);
    target.MakeCurrent();
    target.BeginTile();
    int nTiles = 0;
    do
    {
        ++nTiles;
        // The sum starts again for each tile; otherwise a tile would also hold the passes of the
        // one before it.
        target.ClearAccumulation();
        for (int k = 0; k < 16; ++k)
        {
            const SPixel colour = PassColour(k);
            glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            target.Accumulate(0.0625f);
        }
        target.ReturnAccumulation(1.0f);
    } while (target.EndTile());
    // An untiled render goes round the loop once. Forced tiling must split the 300 pixel width, or
    // the tiled case would prove nothing about seams.
    EXPECT_EQ(nTiles > 1, GetParam());

    SPixel mean{0, 0, 0, 0};
    for (int k = 0; k < 16; ++k)
    {
        mean.r += PassColour(k).r;
        mean.g += PassColour(k).g;
        mean.b += PassColour(k).b;
        mean.a += PassColour(k).a;
    }
    // Adding 8 before dividing by 16 rounds to nearest: green sums to 2520, a mean of 157.5, and
    // becomes 158.
    mean = SPixel{(mean.r + 8) / 16, (mean.g + 8) / 16, (mean.b + 8) / 16, (mean.a + 8) / 16};
    for (const auto& point : {std::make_pair(0, 0), std::make_pair(299, 39), std::make_pair(150, 20)})
    {
        const SPixel got = PixelAt(image, point.first, point.second);
        EXPECT_TRUE(Near(got, mean, 1)) << point.first << "," << point.second << ": " << got.r << " " << got.g << " "
                                        << got.b << " " << got.a;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(m_app.ConsoleText(), "");
}

// The emulation leaves the caller's state alone, and a return with a factor
// scales what was accumulated, clamped as GL clamps.
TEST_P(CAccumulationBufferGlTest, KeepsTheCallersStateAndScalesOnReturn)
{
    COffscreenTarget::SetTiling(GetParam() ? COffscreenTarget::TILING_ALWAYS : COffscreenTarget::TILING_NEVER);
    QImage image;
    COffscreenTarget target(Context(), image, 16, 16);
    target.MakeCurrent();
    target.BeginTile();
    // The viewport is read after BeginTile, so the comparison covers the accumulation calls and
    // the end of the tile, not the setup.
    GLint anViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, anViewport);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    do
    {
        target.ClearAccumulation();
        glClearColor(0.2f, 0.4f, 0.1f, 0.5f);
        glClear(GL_COLOR_BUFFER_BIT);
        target.Accumulate(1.0f);
        // The weights add up to 1.5, and the return factor of 1.5 brings that to 2.25.
        target.Accumulate(0.5f);
        target.ReturnAccumulation(1.5f); // 2.25 x colour
    } while (target.EndTile());

    GLint anAfter[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, anAfter);
    EXPECT_EQ(std::vector<GLint>(anAfter, anAfter + 4), std::vector<GLint>(anViewport, anViewport + 4));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLfloat afColour[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, afColour);
    EXPECT_FLOAT_EQ(afColour[1], 0.5f);
    // The context is shared by the whole program, so the depth test must not stay on for later
    // tests.
    glDisable(GL_DEPTH_TEST);

    // The stored 51, 102, 26, 128 times 2.25, clamped to 255.
    const SPixel got = PixelAt(image, 5, 5);
    // 51 * 2.25 = 114.75 gives 115, while alpha, 128 * 2.25 = 288, is cut to 255.
    EXPECT_TRUE(Near(got, SPixel{115, 230, 59, 255}, 1)) << got.r << " " << got.g << " " << got.b << " " << got.a;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Paths, CAccumulationBufferGlTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Tiled" : "Untiled";
                         });
