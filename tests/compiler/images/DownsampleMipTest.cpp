#include "ImageTestHelpers.h"
#include "images/DownsampleMip.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace image_test;

namespace
{
SRgba PixelAt(const QImage& image, int x, int y)
{
    const unsigned char* p = image.constScanLine(y) + 4 * x;
    return SRgba{p[0], p[1], p[2], p[3]};
}
} // namespace

// Each result pixel is the truncated average of its 2 x 2 block; odd sides
// drop their last row or column.
TEST(DownsampleMipTest, AveragesTwoByTwoBlocksAndTruncates)
{
    const QImage source = MakeImage(5, 3, [](int x, int y) {
        return SRgba{static_cast<uint8_t>(x * 50 + y), static_cast<uint8_t>(255 - x * 40), static_cast<uint8_t>(y * 100),
                     static_cast<uint8_t>(x + y)};
    });
    const QImage result = DownsampleMip(source, 1.0f, 64, false);
    ASSERT_EQ(result.width(), 2);
    ASSERT_EQ(result.height(), 1);
    EXPECT_EQ(result.format(), source.format());
    for (int x = 0; x < 2; ++x)
    {
        int anSum[4] = {0, 0, 0, 0};
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
            {
                const SRgba p = PixelAt(source, 2 * x + dx, dy);
                anSum[0] += p.r;
                anSum[1] += p.g;
                anSum[2] += p.b;
                anSum[3] += p.a;
            }
        const SRgba got = PixelAt(result, x, 0);
        EXPECT_EQ(got.r, anSum[0] / 4);
        EXPECT_EQ(got.g, anSum[1] / 4);
        EXPECT_EQ(got.b, anSum[2] / 4);
        EXPECT_EQ(got.a, anSum[3] / 4);
    }
}

// The alpha boost applies only when the result is narrower or lower than the
// threshold, and never lifts alpha above 255.
TEST(DownsampleMipTest, BoostsAlphaOnlyBelowTheThreshold)
{
    struct SCase
    {
        int m_nWidth;
        int m_nHeight;
        uint8_t m_ucAlpha;
        uint8_t m_ucExpected;
    };
    const SCase cases[] = {
        {128, 128, 100, 100}, // 64 x 64: not below 64
        {64, 64, 100, 127},   // 32 x 32: 100 x 1.275 = 127.5
        {256, 64, 100, 127},  // 128 x 32: lower than 64
        {64, 64, 220, 255},   // 280.5 clamps
        {64, 64, 0, 0},
    };
    for (const SCase& testCase : cases)
    {
        const QImage source = MakeImage(testCase.m_nWidth, testCase.m_nHeight, [&](int, int) {
            return SRgba{10, 20, 30, testCase.m_ucAlpha};
        });
        const QImage result = DownsampleMip(source, 1.275f, 64, false);
        const SRgba got = PixelAt(result, 0, 0);
        EXPECT_EQ(got.a, testCase.m_ucExpected) << testCase.m_nWidth << " x " << testCase.m_nHeight;
        EXPECT_EQ(got.r, 10);
        EXPECT_EQ(got.g, 20);
        EXPECT_EQ(got.b, 30);
    }
}

// Normal maps: the average of two unit normals is renormalised; a zero
// vector stays as it is; alpha is averaged plainly.
TEST(DownsampleMipTest, RenormalisesNormalMaps)
{
    // +X and +Y in the left block, the zero vector (127.5 on average) in the
    // right one.
    const QImage source = MakeImage(4, 2, [](int x, int y) {
        if (x >= 2)
            return (x + y) % 2 == 0 ? SRgba{127, 127, 127, 255} : SRgba{128, 128, 128, 255};
        return (x + y) % 2 == 0 ? SRgba{255, 128, 128, 200} : SRgba{128, 255, 128, 100};
    });
    const QImage plain = DownsampleMip(source, 1.0f, 64, false);
    const QImage normal = DownsampleMip(source, 1.0f, 64, true);

    // Plain averaging shortens the vector; renormalising lengthens it again.
    const SRgba p = PixelAt(plain, 0, 0);
    const SRgba n = PixelAt(normal, 0, 0);
    auto length = [](const SRgba& c) {
        const double x = 2.0 * c.r / 255.0 - 1.0, y = 2.0 * c.g / 255.0 - 1.0, z = 2.0 * c.b / 255.0 - 1.0;
        return std::sqrt(x * x + y * y + z * z);
    };
    EXPECT_LT(length(p), 0.8);
    EXPECT_NEAR(length(n), 1.0, 0.01);
    EXPECT_EQ(n.r, n.g);
    EXPECT_EQ(n.a, 150);
    const SRgba zero = PixelAt(normal, 1, 0);
    EXPECT_EQ(zero.r, 127);
    EXPECT_EQ(zero.g, 127);
    EXPECT_EQ(zero.b, 127);
}

TEST(DownsampleMipTest, SidesOfOneStayAndOtherDepthsGiveNothing)
{
    const QImage result = DownsampleMip(MakePattern(1, 8, false), 1.0f, 64, false);
    EXPECT_EQ(result.width(), 1);
    EXPECT_EQ(result.height(), 4);
    EXPECT_TRUE(DownsampleMip(QImage(), 1.0f, 64, false).isNull());
    EXPECT_TRUE(DownsampleMip(QImage(4, 4, QImage::Format_RGB888), 1.0f, 64, false).isNull());
}
