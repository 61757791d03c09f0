/*
 * Tests the steps that turn a coverage mask into a billboard outline and its triangles: the
 * segment test, the slice fit, the adaptive fit and the polygon triangulation. Masks come from
 * small rules over pixel positions and are stored row by row, while outlines use coordinates from
 * 0 to 1 and triangles index into the outline's points. Shared helpers measure signed areas and
 * check that the triangles cover the mask. The last test runs both fits over three silhouettes,
 * writes the results as text and compares them with a stored file word by word, allowing numbers a
 * small difference.
 */
#include "TestDataFiles.h"
#include "BaselineRewrite.h"

#include "billboards/CutoutOutline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Mask = std::vector<bool>;

// A w x h mask whose bit (x, y) is set where the rule says so.
Mask MakeMask(int32_t nWidth, int32_t nHeight, const std::function<bool(int, int)>& covered)
{
    Mask mask(static_cast<size_t>(nWidth * nHeight), false);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            mask[static_cast<size_t>(x + nWidth * y)] = covered(x, y);
    return mask;
}

// Signed area by the shoelace sum: positive for counter-clockwise points. The modulo joins the
// last point to the first, so the unit square gives 1 and an empty list 0.
float PolygonArea(const std::vector<ZelVector2>& p)
{
    float f = 0.0f;
    for (size_t i = 0; i < p.size(); ++i)
    {
        const ZelVector2& a = p[i];
        const ZelVector2& b = p[(i + 1) % p.size()];
        f += 0.5f * (a.x * b.y - b.x * a.y);
    }
    return f;
}

// Sums signed triangle areas, so a clockwise triangle takes area away. Three indices in a row form
// one triangle; one or two left over at the end are ignored.
float TrianglesArea(const std::vector<ZelVector2>& p, const std::vector<uint32_t>& v)
{
    float f = 0.0f;
    for (size_t i = 0; i + 2 < v.size(); i += 3)
    {
        const ZelVector2 e1 = p[v[i + 1]] - p[v[i]];
        const ZelVector2 e2 = p[v[i + 2]] - p[v[i]];
        f += 0.5f * (e1.x * e2.y - e1.y * e2.x);
    }
    return f;
}

// Every covered pixel lies within one pixel of some triangle of the cutout
// (the outline follows digital lines, which may cut a pixel's corner).
void ExpectCoversMask(const Mask& mask, int32_t nWidth, int32_t nHeight, const std::vector<ZelVector2>& p,
                      const std::vector<uint32_t>& v, float fSlack)
{
    auto inside = [&](const ZelVector2& q) {
        for (size_t i = 0; i + 2 < v.size(); i += 3)
        {
            const ZelVector2& a = p[v[i]];
            const ZelVector2& b = p[v[i + 1]];
            const ZelVector2& c = p[v[i + 2]];
            auto side = [](const ZelVector2& s, const ZelVector2& t, const ZelVector2& r) {
                return (t.x - s.x) * (r.y - s.y) - (t.y - s.y) * (r.x - s.x);
            };
            const float d1 = side(a, b, q), d2 = side(b, c, q), d3 = side(c, a, q);
            const bool bNeg = d1 < -fSlack || d2 < -fSlack || d3 < -fSlack;
            const bool bPos = d1 > fSlack || d2 > fSlack || d3 > fSlack;
            // A point is outside a triangle only when it lies clearly left of one edge and clearly
            // right of another, so either winding works and points within the slack of an edge
            // count as inside.
            if (!(bNeg && bPos))
                return true;
        }
        return false;
    };
    int nMissed = 0;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
        {
            if (!mask[static_cast<size_t>(x + nWidth * y)])
                continue;
            const ZelVector2 centre((x + 0.5f) / nWidth, (y + 0.5f) / nHeight);
            const float dx = 1.0f / nWidth;
            const float dy = 1.0f / nHeight;
            if (!inside(centre) && !inside(centre + ZelVector2(dx, 0)) && !inside(centre - ZelVector2(dx, 0)) &&
                !inside(centre + ZelVector2(0, dy)) && !inside(centre - ZelVector2(0, dy)))
                ++nMissed;
        }
    EXPECT_EQ(nMissed, 0);
}
} // namespace

TEST(MaskSegmentHits, WalksTheLongerAxisUpToTheEndPixel)
{
    // One set pixel at (5, 3) of a 10 x 10 grid.
    const Mask mask = MakeMask(10, 10, [](int x, int y) { return x == 5 && y == 3; });
    // Coordinates times 10 give pixels: 0.3 is row 3. The segment from x 0 to 0.5 ends on pixel 5
    // and is expected to miss it, while one that starts there hits. The diagonal goes from (2, 0)
    // to (8, 6) and meets (5, 3) halfway. The segment outside the grid must answer false.
    struct SCase
    {
        const char* pName;
        ZelVector2 a, b;
        bool bHit;
    } aCases[] = {
        {"row through the pixel", {0.0f, 0.3f}, {1.0f, 0.3f}, true},
        {"reversed", {1.0f, 0.3f}, {0.0f, 0.3f}, true},
        {"column through the pixel", {0.5f, 0.0f}, {0.5f, 1.0f}, true},
        {"row beside it", {0.0f, 0.4f}, {1.0f, 0.4f}, false},
        {"the end pixel is not tested", {0.0f, 0.3f}, {0.5f, 0.3f}, false},
        {"the start pixel is", {0.5f, 0.3f}, {0.9f, 0.3f}, true},
        {"a single pixel tests nothing", {0.5f, 0.3f}, {0.5f, 0.3f}, false},
        {"diagonal through it", {0.2f, 0.0f}, {0.8f, 0.6f}, true},
        {"outside the grid", {-1.0f, 2.0f}, {2.0f, 2.0f}, false},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(MaskSegmentHits(mask, 10, 10, c.a, c.b), c.bHit) << c.pName;
}

TEST(FitSlicesOutline, BandOfColumnsGivesItsBoundsAndTwoTriangles)
{
    const Mask mask = MakeMask(64, 64, [](int x, int) { return x >= 16 && x <= 47; });
    std::vector<ZelVector2> vertices;
    std::vector<uint32_t> indices;
    FitSlicesOutline(mask, 64, 64, 2, vertices, indices);
    // Bounds are pixel indices over the size, without the last pixel's far edge: 16/64 = 0.25,
    // 47/64 = 0.734375 and 63/64 = 0.984375. The two left points come first, each pair with the
    // lower y first, and the expected indices rely on that order.
    const std::vector<ZelVector2> expected = {{0.25f, 0.0f}, {0.25f, 0.984375f}, {0.734375f, 0.0f},
                                              {0.734375f, 0.984375f}};
    ASSERT_EQ(vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_FLOAT_EQ(vertices[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(vertices[i].y, expected[i].y) << i;
    }
    EXPECT_EQ(indices, (std::vector<uint32_t>{0, 2, 3, 0, 3, 1}));
}

TEST(FitSlicesOutline, EmptySilhouetteGivesNothing)
{
    const Mask mask(64 * 64, false);
    // Both lists start filled, which shows that an empty mask clears them and does not just leave
    // them alone.
    std::vector<ZelVector2> vertices{{0.5f, 0.5f}};
    std::vector<uint32_t> indices{1, 2, 3};
    FitSlicesOutline(mask, 64, 64, 3, vertices, indices);
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(indices.empty());
}

// Points whose segments to their neighbours never meet the silhouette (a
// single pixel: both points of a side stand on its row) stop at the
// silhouette's opposite bound instead of walking on for ever.
TEST(FitSlicesOutline, TighteningStopsAtTheOppositeBound)
{
    const Mask mask = MakeMask(32, 32, [](int x, int y) { return x == 20 && y == 9; });
    std::vector<ZelVector2> vertices;
    std::vector<uint32_t> indices;
    FitSlicesOutline(mask, 32, 32, 2, vertices, indices);
    ASSERT_EQ(vertices.size(), 4u);
    for (const ZelVector2& p : vertices)
    {
        EXPECT_GE(p.x, 20.0f / 32.0f - 1e-6f);
        EXPECT_LE(p.x, 20.0f / 32.0f + 1e-6f);
        EXPECT_FLOAT_EQ(p.y, 9.0f / 32.0f);
    }
    // Two triangles are still written, although all four points sit on one pixel and span almost
    // no area.
    EXPECT_EQ(indices.size(), 6u);
}

TEST(FitSlicesOutline, CoversADisc)
{
    const Mask mask = MakeMask(64, 64, [](int x, int y) { return (x - 30) * (x - 30) + (y - 34) * (y - 34) < 400; });
    std::vector<ZelVector2> vertices;
    std::vector<uint32_t> indices;
    FitSlicesOutline(mask, 64, 64, 6, vertices, indices);
    // Two points for each of the six slices; 12 points make 12 - 2 = 10 triangles, hence 30
    // indices.
    ASSERT_EQ(vertices.size(), 12u);
    EXPECT_EQ(indices.size(), 30u);
    // Tightened: well below the bounding box of the disc.
    EXPECT_LT(TrianglesArea(vertices, indices), 40.0f * 40.0f / (64.0f * 64.0f));
    ExpectCoversMask(mask, 64, 64, vertices, indices, 1e-3f);
}

TEST(FitAdaptiveOutline, StartsWithItsPointsStackedOnTheCorners)
{
    // A 4 x 4 grid's step (1/4) is no less than twice the first step (0.08):
    // no iteration runs and the start polygon comes out as it is.
    const Mask mask(16, true);
    std::vector<ZelVector2> vertices;
    std::vector<uint32_t> indices;
    EXPECT_EQ(FitAdaptiveOutline(mask, 4, 4, 8, vertices, indices), 0);
    // Eight points share four corners, two on each, counter-clockwise from (1, 1).
    const std::vector<ZelVector2> expected = {{1, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0}, {1, 0}, {1, 0}};
    ASSERT_EQ(vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(vertices[i].x, expected[i].x) << i;
        EXPECT_EQ(vertices[i].y, expected[i].y) << i;
    }
    // Eight points make at most 8 - 2 = 6 triangles. The exact count is left open, as stacked
    // points span no area.
    EXPECT_LE(indices.size(), 18u);
    EXPECT_EQ(indices.size() % 3, 0u);
}

TEST(FitAdaptiveOutline, StopsWhenTheStepFallsBelowHalfAGridStepOrAfter100)
{
    const Mask small = MakeMask(64, 64, [](int x, int y) { return x > 20 && x < 40 && y > 10 && y < 50; });
    std::vector<ZelVector2> vertices;
    std::vector<uint32_t> indices;
    // Half a grid step is 1/128 here, which the step passes after 65 iterations. On the 256 grid
    // it is 1/512, so the limit of 100 iterations ends the run first. The second call reuses the
    // filled lists and must replace their contents.
    EXPECT_EQ(FitAdaptiveOutline(small, 64, 64, 4, vertices, indices), 65);
    const Mask large = MakeMask(256, 256, [](int x, int y) { return (x - 128) * (x - 128) + (y - 100) * (y - 100) < 3600; });
    EXPECT_EQ(FitAdaptiveOutline(large, 256, 256, 8, vertices, indices), 100);
    ASSERT_EQ(vertices.size(), 8u);
    EXPECT_LE(indices.size(), 18u);
    for (const ZelVector2& p : vertices)
    {
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 1.0f);
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 1.0f);
    }
}

TEST(TriangulatePolygon, ClipsConvexAndConcaveOutlinesWhole)
{
    const std::vector<std::vector<ZelVector2>> outlines = {
        {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
        {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.5f, 0.4f}, {0.1f, 0.9f}},
        {{0.5f, 0.0f}, {0.8f, 0.2f}, {1.0f, 0.6f}, {0.7f, 1.0f}, {0.3f, 1.0f}, {0.0f, 0.6f}, {0.2f, 0.2f}},
    };
    for (const std::vector<ZelVector2>& outline : outlines)
    {
        // The old contents must be gone after the call, or the count below would be three too
        // high.
        std::vector<uint32_t> indices{7, 7, 7};
        TriangulatePolygon(outline, indices);
        ASSERT_EQ(indices.size(), 3 * (outline.size() - 2));
        for (size_t i = 0; i + 2 < indices.size(); i += 3)
        {
            const ZelVector2 e1 = outline[indices[i + 1]] - outline[indices[i]];
            const ZelVector2 e2 = outline[indices[i + 2]] - outline[indices[i]];
            EXPECT_GT(e1.x * e2.y - e1.y * e2.x, 0.0f) << "counter-clockwise";
        }
        // Equal areas show that the concave notch stays open: the second outline has 0.64 - 0.2 =
        // 0.44, and a triangle across its notch would add to that.
        EXPECT_NEAR(TrianglesArea(outline, indices), PolygonArea(outline), 1e-5f);
    }
    std::vector<uint32_t> indices{1, 2, 3};
    TriangulatePolygon({{0, 0}, {1, 0}}, indices);
    EXPECT_TRUE(indices.empty());
}

// The cutouts of three silhouettes, compared with the stored baseline (set
// VERDAXION_REWRITE_BASELINES=1 to write it anew after a deliberate change).
TEST(BillboardCutoutBaseline, ThreeMasksMatchTheStoredCutouts)
{
    struct SFixture
    {
        const char* pName;
        int32_t nWidth, nHeight;
        std::function<bool(int, int)> covered;
    } aFixtures[] = {
        {"disc", 64, 64, [](int x, int y) { return (x - 30) * (x - 30) + (y - 34) * (y - 34) < 400; }},
        {"tree", 48, 96,
         [](int x, int y) {
             const bool bTrunk = y < 30 && x >= 21 && x <= 26;
             // Integer division narrows the crown in steps: row 24 gives 28, which covers the full
             // width, and row 91 gives 2, columns 23 to 25.
             const int nHalf = (96 - y) * 2 / 5;
             const bool bCrown = y >= 24 && y < 92 && std::abs(x - 24) < nHalf;
             return bTrunk || bCrown;
         }},
        {"two blobs", 80, 40,
         [](int x, int y) {
             return (x - 20) * (x - 20) + (y - 12) * (y - 12) < 100 || (x - 60) * (x - 60) + (y - 28) * (y - 28) < 64;
         }},
    };
    std::ostringstream text;
    // Nine significant digits are enough to restore a float exactly from text.
    text.precision(9);
    for (const SFixture& fixture : aFixtures)
    {
        const Mask mask = MakeMask(fixture.nWidth, fixture.nHeight, fixture.covered);
        for (int nType = 1; nType <= 2; ++nType)
        {
            std::vector<ZelVector2> vertices;
            std::vector<uint32_t> indices;
            if (nType == 1)
                FitSlicesOutline(mask, fixture.nWidth, fixture.nHeight, 5, vertices, indices);
            else
                FitAdaptiveOutline(mask, fixture.nWidth, fixture.nHeight, 12, vertices, indices);
            // Runs before the baseline branch, so a rewrite checks coverage too.
            ExpectCoversMask(mask, fixture.nWidth, fixture.nHeight, vertices, indices, 0.02f);
            text << fixture.pName << ' ' << (nType == 1 ? "slices" : "adaptive") << ' ' << vertices.size();
            for (const ZelVector2& p : vertices)
                text << ' ' << p.x << ' ' << p.y;
            text << " |";
            for (uint32_t i : indices)
                text << ' ' << i;
            text << '\n';
        }
    }
    const std::string strPath = TestDataPath("billboards/cutout_baselines.txt");
    if (RewritesBaselines())
    {
        // The unnamed stream closes at the end of the statement, so the file is written before the
        // skip, which ends the test.
        std::ofstream(strPath) << text.str();
        GTEST_SKIP() << "baseline written to " << strPath;
    }
    std::ifstream stored(strPath);
    ASSERT_TRUE(stored.good()) << strPath;
    std::istringstream computed(text.str());
    std::string strStored, strComputed;
    // The stored file leads: a missing computed line fails inside the loop and an extra one after
    // it.
    while (std::getline(stored, strStored))
    {
        ASSERT_TRUE(std::getline(computed, strComputed));
        std::istringstream a(strStored), b(strComputed);
        std::string strWordA, strWordB;
        while (a >> strWordA)
        {
            ASSERT_TRUE(b >> strWordB) << strStored;
            char* pEnd = nullptr;
            std::strtof(strWordA.c_str(), &pEnd);
            // A word is a number only if strtof used all of it, so names and the bar are compared
            // as text. The tolerance of 1e-5 still forces whole-number counts and indices to match
            // exactly.
            const bool bNumber = pEnd != strWordA.c_str() && *pEnd == '\0';
            if (bNumber)
                EXPECT_NEAR(std::stof(strWordA), std::stof(strWordB), 1e-5f) << strStored;
            else
                EXPECT_EQ(strWordA, strWordB) << strStored;
        }
    }
    EXPECT_FALSE(std::getline(computed, strComputed)) << "more cutouts than stored";
}
