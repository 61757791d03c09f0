/*
 * Checks the image passes of ScreenshotPixels on small pictures built in memory, comparing the
 * bytes they leave with worked values. Pixels are four bytes in the order blue, green, red, alpha,
 * stored row by row without padding. HalfRed and Disc make the inputs, the passes change the
 * buffer in place, and PixelAt reads a pixel back for the checks. The one-pixel tests run a table
 * of cases through a 1 x 1 image, so no neighbour can influence the result.
 */
#include "imagetools/ScreenshotPixels.h"

#include <omp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
struct SPixel
{
    // In the byte order of the image; ints rather than bytes, so that a failed check prints
    // numbers and not characters.
    int b, g, r, a;
};

SPixel PixelAt(const std::vector<uint8_t>& vImage, int nWidth, int x, int y)
{
    // The cast comes before the multiplication, so the offset is worked out in size_t. Pixel (2,
    // 1) of an 8 wide image starts at byte 4 x (8 + 2) = 40.
    const size_t i = 4 * (static_cast<size_t>(y) * nWidth + x);
    return SPixel{vImage[i], vImage[i + 1], vImage[i + 2], vImage[i + 3]};
}

// Left half see-through black, right half opaque red, in every row.
std::vector<uint8_t> HalfRed(int nWidth, int nHeight)
{
    // The zero fill is already the see-through black half; the loop only has to set red and alpha
    // on the right.
    std::vector<uint8_t> vImage(4 * static_cast<size_t>(nWidth) * nHeight, 0);
    for (int y = 0; y < nHeight; ++y)
        for (int x = nWidth / 2; x < nWidth; ++x)
        {
            uint8_t* p = vImage.data() + 4 * (static_cast<size_t>(y) * nWidth + x);
            p[2] = 255;
            p[3] = 255;
        }
    return vImage;
}

// A disc of colours that vary per pixel on a see-through ground.
std::vector<uint8_t> Disc(int nSize)
{
    std::vector<uint8_t> vImage(4 * static_cast<size_t>(nSize) * nSize, 0);
    for (int y = 0; y < nSize; ++y)
        for (int x = 0; x < nSize; ++x)
        {
            const double dx = x - nSize / 2.0, dy = y - nSize / 2.0;
            // A radius of a third of the size: for 97 the limit is 9409 / 9, about 1045, so the
            // disc reaches about 32 pixels from the centre and leaves see-through ground on all
            // sides.
            if (dx * dx + dy * dy > nSize * nSize / 9.0)
                continue;
            uint8_t* p = vImage.data() + 4 * (static_cast<size_t>(y) * nSize + x);
            p[0] = static_cast<uint8_t>(x * 3);
            // The cast keeps the low eight bits: row 52 gives 260, stored as 4.
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = static_cast<uint8_t>(240 + (x + y) % 16);
        }
    return vImage;
}
} // namespace

TEST(ScreenshotPixels, StreakKernelHasTwentyFiveFallingWeights)
{
    const auto afWeights = ScreenshotPixels::StreakWeights();
    ASSERT_EQ(afWeights.size(), 25u);
    EXPECT_FLOAT_EQ(afWeights[0], 1.0f);
    EXPECT_GE(afWeights[24], 0.001f);
    // The weight is (1 - j / 50)^10: j = 24 gives 0.52^10, about 0.00145, and j = 25 gives 0.5^10,
    // about 0.00098. That is why the kernel stops at 25 entries.
    EXPECT_LT(std::pow(1.0 - 25 / 50.0, 10.0), 0.001); // the next would be below the floor
    for (size_t j = 1; j < afWeights.size(); ++j)
        EXPECT_LT(afWeights[j], afWeights[j - 1]);
}

// The silhouette's colour spreads into the see-through side: half transparent
// along the rows, opaque where the column pass finds it; the border columns
// and a see-through image with no edge stay as they were.
TEST(ScreenshotPixels, EdgeStreakSpreadsTheSilhouetteColour)
{
    const int nWidth = 8, nHeight = 3;
    std::vector<uint8_t> vImage = HalfRed(nWidth, nHeight);
    ScreenshotPixels::ApplyEdgeStreak(vImage.data(), nWidth, nHeight);

    // Column 2 lies in the see-through half, which is columns 0 to 3. Row 1 is the only row with a
    // neighbour above and below, and there alpha becomes 255; row 0 stays at the half value, 255 /
    // 2 cut to 127.
    const SPixel middle = PixelAt(vImage, nWidth, 2, 1);
    EXPECT_EQ(middle.r, 255);
    EXPECT_EQ(middle.g, 0);
    EXPECT_EQ(middle.b, 0);
    EXPECT_EQ(middle.a, 255);
    const SPixel top = PixelAt(vImage, nWidth, 2, 0);
    EXPECT_EQ(top.r, 255);
    EXPECT_EQ(top.a, 127);
    const SPixel border = PixelAt(vImage, nWidth, 0, 1);
    EXPECT_EQ(border.r, 0);
    EXPECT_EQ(border.a, 0);
    EXPECT_EQ(PixelAt(vImage, nWidth, 7, 1).a, 255);

    std::vector<uint8_t> vEmpty(4 * 6 * 5, 0);
    const std::vector<uint8_t> vBefore = vEmpty;
    ScreenshotPixels::ApplyEdgeStreak(vEmpty.data(), 6, 5);
    EXPECT_EQ(vEmpty, vBefore);
    ScreenshotPixels::ApplyEdgeStreak(vEmpty.data(), 0, 0); // nothing to do, nothing read
}

TEST(ScreenshotPixels, PassesGiveTheSameBytesOnOneAndEightThreads)
{
    const int nSize = 97;
    // The thread count outlives this test, so it is kept here and set again after the loop for the
    // tests that follow.
    const int nThreads = omp_get_max_threads();
    std::vector<std::vector<uint8_t>> vResults;
    for (int nCount : {1, 8})
    {
        omp_set_num_threads(nCount);
        std::vector<uint8_t> vImage = Disc(nSize);
        std::vector<uint8_t> vTransmission = Disc(nSize);
        // The four passes work on one buffer in turn, so each later pass starts from the bytes the
        // earlier ones left.
        ScreenshotPixels::ApplyEdgeStreak(vImage.data(), nSize, nSize);
        ScreenshotPixels::RenormalizeNormals(vImage.data(), nSize, nSize);
        ScreenshotPixels::AdjustNormalIntensity(vImage.data(), nSize, nSize, 0.3f);
        ScreenshotPixels::MergeTransmissionAlpha(vImage.data(), vTransmission.data(), nSize, nSize, 2.0);
        vResults.push_back(vImage);
    }
    omp_set_num_threads(nThreads);
    EXPECT_EQ(vResults[0], vResults[1]);
}

TEST(ScreenshotPixels, NormalsAreReencodedAtUnitLength)
{
    struct SCase
    {
        SPixel in, out;
    };
    // The values follow from reading a byte as value / 127.5 - 1. Three times 128 is a tiny equal
    // vector; at unit length each part is 0.577, and (0.577 + 1) x 127.5 gives 201. Alpha passes
    // through unchanged.
    const SCase aCases[] = {
        {{128, 128, 128, 77}, {201, 201, 201, 77}},
        {{255, 128, 128, 255}, {255, 128, 128, 255}},
        {{0, 128, 128, 0}, {0, 128, 128, 0}},
    };
    for (const SCase& c : aCases)
    {
        std::vector<uint8_t> vPixel = {static_cast<uint8_t>(c.in.b), static_cast<uint8_t>(c.in.g),
                                       static_cast<uint8_t>(c.in.r), static_cast<uint8_t>(c.in.a)};
        ScreenshotPixels::RenormalizeNormals(vPixel.data(), 1, 1);
        const SPixel out = PixelAt(vPixel, 1, 0, 0);
        EXPECT_EQ(out.b, c.out.b) << c.in.b << "," << c.in.g << "," << c.in.r;
        EXPECT_EQ(out.g, c.out.g);
        EXPECT_EQ(out.r, c.out.r);
        EXPECT_EQ(out.a, c.out.a);
    }
}

// k = 1 - the normal intensity tilts x towards +1 before the normal is
// re-normalised; alpha is kept. Intensity 1 (k = 0) keeps a unit normal.
TEST(ScreenshotPixels, NormalIntensityTiltsTowardsTheBlueAxis)
{
    struct SCase
    {
        SPixel in;
        float fK;
        SPixel out;
    };
    // With k = 0 the pass still re-normalises: bytes 0, 0, 0 stand for (-1, -1, -1), whose unit
    // parts of -0.577 encode as 54.
    const SCase aCases[] = {
        {{255, 128, 128, 255}, 0.0f, {255, 128, 128, 255}}, {{128, 128, 255, 9}, 0.0f, {128, 128, 255, 9}},
        {{128, 128, 255, 200}, 0.5f, {218, 128, 218, 200}}, {{128, 128, 255, 255}, 1.0f, {242, 128, 185, 255}},
        {{0, 0, 0, 0}, 0.0f, {54, 54, 54, 0}},              {{0, 128, 128, 17}, 1.0f, {255, 128, 128, 17}},
        {{64, 200, 30, 128}, 0.1f, {95, 201, 28, 128}},
    };
    for (const SCase& c : aCases)
    {
        std::vector<uint8_t> vPixel = {static_cast<uint8_t>(c.in.b), static_cast<uint8_t>(c.in.g),
                                       static_cast<uint8_t>(c.in.r), static_cast<uint8_t>(c.in.a)};
        ScreenshotPixels::AdjustNormalIntensity(vPixel.data(), 1, 1, c.fK);
        const SPixel out = PixelAt(vPixel, 1, 0, 0);
        EXPECT_EQ(out.b, c.out.b) << c.in.b << "," << c.in.g << "," << c.in.r << " k " << c.fK;
        EXPECT_EQ(out.g, c.out.g) << c.in.b << "," << c.in.g << "," << c.in.r << " k " << c.fK;
        EXPECT_EQ(out.r, c.out.r) << c.in.b << "," << c.in.g << "," << c.in.r << " k " << c.fK;
        EXPECT_EQ(out.a, c.out.a);
    }
}

// alpha = min(255, floor(scalar) x red x 5): a scalar below 1 gives 0.
TEST(ScreenshotPixels, TransmissionAlphaFollowsTheWholeScalar)
{
    struct SCase
    {
        double fScalar;
        int nRed, nAlpha;
    };
    // 1.9 counts as 1, so red 10 gives 50; 2.0 with red 30 gives 300, held at 255. Negative, NaN
    // and infinite scalars give 0, while a huge finite one reaches the cap.
    const SCase aCases[] = {
        {0.5, 200, 0},   {0.999999, 255, 0}, {1.0, 10, 50}, {1.9, 10, 50},   {2.0, 30, 255},
        {3.0, 0, 0},     {-2.0, 100, 0},     {NAN, 100, 0}, {1e300, 1, 255}, {INFINITY, 1, 0},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(ScreenshotPixels::TransmissionAlpha(c.fScalar, static_cast<uint8_t>(c.nRed)), c.nAlpha)
            << c.fScalar << " " << c.nRed;

    // Alpha comes from the red byte of the transmission picture: 7 x 5 = 35, and 100 x 5 is capped
    // at 255. The old alphas 40 and 80 are replaced and the colour bytes stay.
    std::vector<uint8_t> vColour = {10, 20, 30, 40, 50, 60, 70, 80};
    const std::vector<uint8_t> vTransmission = {0, 0, 7, 255, 0, 0, 100, 255};
    ScreenshotPixels::MergeTransmissionAlpha(vColour.data(), vTransmission.data(), 2, 1, 1.0);
    EXPECT_EQ(vColour, (std::vector<uint8_t>{10, 20, 30, 35, 50, 60, 70, 255}));
}
