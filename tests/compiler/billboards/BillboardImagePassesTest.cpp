/*
 * Builds small images by hand, sends them through the billboard bleeding and coverage passes, and
 * checks single pixels or whole images. The passes work in order: colours are first spread outward
 * from opaque pixels with alpha left alone, then the anti-aliased coverage is copied into alpha.
 * Normal images take the coverage as an input of the bleed instead. The tests share one fixture
 * and two pixel accessors that assume four bytes per pixel in red, green, blue, alpha order.
 */
#include "billboards/BillboardImagePasses.h"
#include "billboards/BleedImage.h"
#include "settings/SBillboardCutout.h"

#include <QImage>

#include <gtest/gtest.h>

#include <omp.h>

#include <cstdlib>

namespace
{
struct SRgba
{
    int r, g, b, a;
};

SRgba At(const QImage& image, int x, int y)
{
    const uchar* p = image.constScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

void Set(QImage& image, int x, int y, SRgba c)
{
    // The non-const scanLine detaches shared pixel data, so writing here never alters another
    // QImage copied from this one.
    uchar* p = image.scanLine(y) + 4 * x;
    p[0] = static_cast<uchar>(c.r);
    p[1] = static_cast<uchar>(c.g);
    p[2] = static_cast<uchar>(c.b);
    p[3] = static_cast<uchar>(c.a);
}

// 32 x 16, transparent black, with an opaque block (200, 100, 50) in
// columns 8 to 15 and rows 4 to 11 and a soft pixel of alpha 128 beside it.
QImage DiffuseFixture()
{
    QImage image(32, 16, QImage::Format_RGBA8888);
    // QImage leaves new pixels uninitialised, so without the fill the area around the block would
    // hold random colour and alpha.
    image.fill(0);
    for (int y = 4; y < 12; ++y)
        for (int x = 8; x < 16; ++x)
            Set(image, x, y, {200, 100, 50, 255});
    Set(image, 16, 6, {40, 40, 40, 128});
    return image;
}
} // namespace

TEST(BleedImage, NoRadiusChangesNothing)
{
    QImage image = DiffuseFixture();
    const QImage before = image.copy();
    BleedImage(image, 0);
    EXPECT_EQ(image, before);
}

// Opaque pixels keep their colour exactly; a transparent pixel within the
// radius takes the edge colour, and once the anti-aliased coverage is copied
// in, its alpha is that coverage.
TEST(BleedImage, DiffuseKeepsOpaqueColoursAndBleedsTheEdgeColourOutward)
{
    const QImage image = DiffuseFixture();
    QImage bled = BleedDiffuseColours(image, BillboardBleedRadius(32, 16));
    for (int y = 4; y < 12; ++y)
        for (int x = 8; x < 16; ++x)
        {
            const SRgba c = At(bled, x, y);
            ASSERT_EQ(c.r, 200);
            ASSERT_EQ(c.g, 100);
            ASSERT_EQ(c.b, 50);
            ASSERT_EQ(c.a, 255);
        }
    // Two pixels right of the block, inside the radius of 8.
    const SRgba outside = At(bled, 18, 8);
    EXPECT_NEAR(outside.r, 200, 1);
    EXPECT_NEAR(outside.g, 100, 1);
    EXPECT_NEAR(outside.b, 50, 1);
    EXPECT_EQ(outside.a, 0) << "the alpha stays until the coverage comes";
    // Far beyond the radius nothing reaches.
    EXPECT_EQ(At(bled, 31, 15).r, 0);

    QImage coverage(32, 16, QImage::Format_RGBA8888);
    coverage.fill(0);
    // Red and alpha differ on purpose: a pass that read the coverage's alpha would give 255 here
    // instead of 77.
    Set(coverage, 18, 8, {77, 77, 77, 255});
    Set(coverage, 10, 8, {255, 255, 255, 255});
    CopyRedIntoAlpha(coverage, bled);
    EXPECT_EQ(At(bled, 18, 8).a, 77);
    EXPECT_EQ(At(bled, 10, 8).a, 255);
    // Only alpha may be written; the white coverage must not replace the block's red of 200.
    EXPECT_EQ(At(bled, 10, 8).r, 200);
}

TEST(BleedImage, NormalImageMixesByCoverage)
{
    QImage image = DiffuseFixture();
    QImage coverage(32, 16, QImage::Format_RGBA8888);
    coverage.fill(0);
    for (int y = 4; y < 12; ++y)
        for (int x = 8; x < 16; ++x)
            Set(coverage, x, y, {255, 255, 255, 255});
    BleedNormalImage(image, coverage, 8);
    EXPECT_EQ(At(image, 10, 6).r, 200) << "fully covered pixels keep their normal";
    EXPECT_EQ(At(image, 10, 6).a, 255);
    const SRgba outside = At(image, 18, 8);
    EXPECT_NEAR(outside.r, 200, 1) << "uncovered pixels take the bled normal";
    EXPECT_NEAR(outside.a, 255, 1) << "and the bled alpha of the covered ones";
}

TEST(BleedImage, SameResultOnOneAndManyThreads)
{
    QImage image(97, 61, QImage::Format_RGBA8888);
    for (int y = 0; y < 61; ++y)
        for (int x = 0; x < 97; ++x)
        {
            // Scatters opaque pixels over the whole image: (2, 1) gives 27 % 23 = 4 and is opaque,
            // while (1, 1) gives 20 and gets alpha 2. The other pixels stay below alpha 200, so
            // none of them is opaque by accident.
            const bool bOpaque = ((x * 7 + y * 13) % 23) < 6;
            Set(image, x, y, {(x * 5) & 255, (y * 9) & 255, (x * y) & 255, bOpaque ? 255 : (x + y) % 200});
        }
    // The OpenMP thread count outlives this test, so it is saved here and put back before the
    // checks.
    const int nThreads = omp_get_max_threads();
    omp_set_num_threads(1);
    QImage single = image.copy();
    BleedImage(single, 20);
    const QImage singleDiffuse = BleedDiffuseColours(image, 20);
    // At least four threads are asked for even on a machine with fewer cores; otherwise both runs
    // could be single-threaded and the comparison would prove nothing.
    omp_set_num_threads(std::max(nThreads, 4));
    QImage many = image.copy();
    BleedImage(many, 20);
    const QImage manyDiffuse = BleedDiffuseColours(image, 20);
    omp_set_num_threads(nThreads);
    EXPECT_EQ(single, many);
    EXPECT_EQ(singleDiffuse, manyDiffuse);
    // Guards against a bleed that does nothing, which would also pass the two equalities.
    EXPECT_NE(single, image);
}

TEST(MarkCutoutCoverage, SetsTheBitsOfCoveredPixelsOnly)
{
    QImage image(8, 4, QImage::Format_RGBA8888);
    image.fill(0);
    // Black with alpha 1 must count as covered, so the mask depends on alpha and not on colour,
    // and the faintest alpha is enough.
    Set(image, 2, 1, {0, 0, 0, 1});
    Set(image, 7, 3, {255, 255, 255, 255});
    SBillboardCutout cutout;
    // The mask takes the image's size before marking; its bits run row by row, so pixel (7, 3) is
    // bit 7 + 8 * 3 = 31.
    cutout.ResetMask(8, 4);
    MarkCutoutCoverage(image, cutout);
    int nSet = 0;
    for (bool bBit : cutout.m_vMask)
        nSet += bBit ? 1 : 0;
    EXPECT_EQ(nSet, 2);
    EXPECT_TRUE(cutout.m_vMask[2 + 8 * 1]);
    EXPECT_TRUE(cutout.m_vMask[7 + 8 * 3]);
}
