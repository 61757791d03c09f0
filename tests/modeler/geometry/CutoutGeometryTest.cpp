/*
 * Tests how an outline is fitted around the opaque pixels of an image, by the adaptive fit and by
 * the grid fit, and what Generate makes of the result. STestImage builds an image from an alpha
 * function, SetImage hands its view to a CutoutGeometry, and a fit or Generate then replaces the
 * stored points, which Result copies out. Direct fits leave points in the unit square, while
 * Generate leaves them in the card square from -1 to 1. Expected values are mostly exact counts or
 * bounds derived from the pixels, such as coverage and area.
 */
#include "geometry/CutoutGeometry.h"
#include "MeshVertexFloats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{

// RGBA pixels whose alpha comes from a function of (column, row).
struct STestImage
{
    // The view in sView points into this buffer, so an STestImage must stay alive and in place
    // while a CutoutGeometry uses it. A copy would carry a view of the source object's pixels.
    std::vector<uint8_t> vPixels;
    SCutoutImage sView;

    // Colour bytes stay at 128 and only the fourth byte of each pixel is set. Rows follow one
    // another without padding: in a 16 pixel wide image, the alpha of column 9, row 4 is at byte
    // (4 x 16 + 9) x 4 + 3 = 295.
    STestImage(int32_t w, int32_t h, const std::function<uint8_t(int32_t, int32_t)>& alpha)
        : vPixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u, 128)
    {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                vPixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4u + 3u] = alpha(x, y);
        sView = {w, h, 4, vPixels.data(), vPixels.size()};
    }
};

uint8_t Opaque(int32_t, int32_t) { return 255; }

// A disc of radius r pixels around (cx, cy).
std::function<uint8_t(int32_t, int32_t)> Disc(double cx, double cy, double r)
{
    // Captures by value, since the returned function outlives the parameters. Distance is taken
    // from pixel centres: for Disc(32, 32, 20), column 51 in row 31 is opaque (19.5^2 + 0.5^2 =
    // 380.5 <= 400), column 52 is not (420.5).
    return [=](int32_t x, int32_t y) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        return static_cast<uint8_t>(dx * dx + dy * dy <= r * r ? 255 : 0);
    };
}

struct SFit
{
    std::vector<SCutoutPoint> vPoints;
    std::vector<int32_t> vIndices;
};

SFit Result(const CutoutGeometry& g)
{
    SFit f;
    g.GetResult(f.vPoints, f.vIndices);
    return f;
}

// Twice the signed area of the triangle, positive when a, b, c run counterclockwise with y
// pointing up. Divided by the length of a-b, it is the signed distance of c from that line.
float Cross2(const SCutoutPoint& a, const SCutoutPoint& b, const SCutoutPoint& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// True when p lies in one of the triangles, allowing a margin of fSlack.
bool Covered(const SFit& f, float px, float py, float fSlack)
{
    const SCutoutPoint p{px, py, 0.0f};
    for (size_t i = 0; i + 2 < f.vIndices.size(); i += 3)
    {
        const SCutoutPoint& a = f.vPoints[static_cast<size_t>(f.vIndices[i])];
        const SCutoutPoint& b = f.vPoints[static_cast<size_t>(f.vIndices[i + 1])];
        const SCutoutPoint& c = f.vPoints[static_cast<size_t>(f.vIndices[i + 2])];
        const float fArea = Cross2(a, b, c);
        // The edge tests below take the left side of each edge as inside, which holds for positive
        // area only. A triangle wound the other way therefore covers nothing, and a fit with
        // reversed winding fails the coverage test.
        if (fArea <= 0.0f)
            continue;
        const auto inside = [&](const SCutoutPoint& u, const SCutoutPoint& v) {
            const float fLength = std::hypot(v.x - u.x, v.y - u.y);
            // Multiplying the margin by the edge length compares distances without a division.
            // Each edge is in effect moved outward by fSlack, so past a sharp corner the accepted
            // region reaches further than fSlack.
            return Cross2(u, v, p) >= -fSlack * fLength;
        };
        if (inside(a, b) && inside(b, c) && inside(c, a))
            return true;
    }
    return false;
}

void ExpectInUnitSquare(const SFit& f)
{
    for (const SCutoutPoint& p : f.vPoints)
    {
        EXPECT_TRUE(p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f) << p.x << ", " << p.y;
        EXPECT_EQ(p.z, 0.0f);
    }
    // A failed ASSERT leaves only this helper; the calling test goes on.
    for (int32_t n : f.vIndices)
        ASSERT_TRUE(n >= 0 && static_cast<size_t>(n) < f.vPoints.size());
}

} // namespace

TEST(CutoutGeometry, AlphaOfTenCountsAsTransparent)
{
    CutoutGeometry g;
    STestImage sFull(16, 16, Opaque);
    g.SetImage(&sFull.sView);
    CutoutSettings s;
    g.Generate(&s);
    const float fArea = g.GetArea();
    EXPECT_GT(fArea, 0.5f);

    // The same CutoutGeometry is used again on purpose: the run without opaque pixels has to clear
    // points and mesh, yet keep the area of the first run.
    STestImage sTen(16, 16, [](int32_t, int32_t) { return uint8_t{10}; });
    g.SetImage(&sTen.sView);
    g.Generate(&s);
    const SFit f = Result(g);
    EXPECT_TRUE(f.vPoints.empty());
    EXPECT_TRUE(f.vIndices.empty());
    EXPECT_TRUE(g.GetMesh().empty());
    EXPECT_EQ(g.GetArea(), fArea) << "the area of the previous run stays";

    // A single pixel of alpha 11 among tens is enough for a fit, which puts the limit between 10
    // and 11.
    STestImage sOne(16, 16, [](int32_t x, int32_t y) { return uint8_t(x == 9 && y == 4 ? 11 : 10); });
    g.SetImage(&sOne.sView);
    g.Generate(&s);
    EXPECT_FALSE(Result(g).vPoints.empty());
    EXPECT_EQ(g.GetMesh().size(), 1u);
}

TEST(CutoutGeometry, UnusableImagesGiveEmptyOutput)
{
    STestImage sImage(8, 8, Opaque);
    struct SCase
    {
        const char* pName;
        SCutoutImage sView;
    };
    // The third case claims 8 x 9 x 4 = 288 bytes while the buffer holds 8 x 8 x 4 = 256.
    const SCase aCases[] = {
        {"three channels", {8, 8, 3, sImage.vPixels.data(), sImage.vPixels.size()}},
        {"no pixels", {8, 8, 4, nullptr, 0}},
        {"fewer bytes than the size says", {8, 9, 4, sImage.vPixels.data(), sImage.vPixels.size()}},
        {"zero width", {0, 8, 4, sImage.vPixels.data(), sImage.vPixels.size()}},
        {"negative height", {8, -8, 4, sImage.vPixels.data(), sImage.vPixels.size()}},
    };
    CutoutSettings s;
    for (const SCase& c : aCases)
    {
        CutoutGeometry g;
        g.SetImage(&c.sView);
        g.Generate(&s);
        EXPECT_TRUE(Result(g).vPoints.empty()) << c.pName;
        EXPECT_TRUE(g.GetMesh().empty()) << c.pName;
        // The fits are also called directly, so the image check cannot live in Generate alone.
        g.FitGrid(3, 3, 0, 0.5f);
        g.FitAdaptive(6, 0, 0.5f, 0.0f);
        EXPECT_TRUE(Result(g).vPoints.empty()) << c.pName;
    }
}

TEST(CutoutGeometry, SegmentWalk)
{
    // 8 x 8, opaque only at column 5, row 2.
    STestImage sImage(8, 8, [](int32_t x, int32_t y) { return uint8_t(x == 5 && y == 2 ? 255 : 0); });
    CutoutGeometry g;
    g.SetImage(&sImage.sView);
    // Takes pixel columns and rows and scales them to the unit square, so at(5, 2) lands on the
    // opaque pixel.
    const auto at = [](float col, float row) { return SCutoutPoint{col / 8.0f, row / 8.0f, 0.0f}; };
    struct SCase
    {
        const char* pName;
        SCutoutPoint a, b;
        bool bHit;
    };
    // The start pixel is tested and the end pixel is not, so a segment between equal pixels tests
    // nothing. That also covers rows 2.2 and 2.3, which fall on the same pixel. Positions outside
    // the image are passed over without ending the walk: from column -1000 the segment still
    // reaches column 5.
    const SCase aCases[] = {
        {"row through the pixel", at(0, 2), at(8, 2), true},
        {"reversed", at(8, 2), at(0, 2), true},
        {"column through the pixel (steep)", at(5, 7), at(5, 0), true},
        {"ends on the pixel: end not tested", at(0, 2), at(5, 2), false},
        {"starts on the pixel", at(5, 2), at(7, 2), true},
        {"same column, steep, no length", at(5, 2.2f), at(5, 2.3f), false},
        {"same pixel", at(5, 2), at(5, 2), false},
        {"row beside the pixel", at(0, 3), at(8, 3), false},
        {"diagonal through it", at(3, 0), at(7, 4), true},
        {"outside pixels skipped", at(-4, 2), at(4, 2), false},
        {"from far outside", at(-1000, 2), at(7, 2), true},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(g.SegmentHitsOpaque(c.a, c.b), c.bHit) << c.pName;
}

TEST(CutoutGeometry, AdaptivePointCountIsClamped)
{
    STestImage sImage(64, 64, Disc(32, 32, 20));
    CutoutGeometry g;
    g.SetImage(&sImage.sView);
    // Requested count, then resulting count: values below 4 are raised to 4 and values above 20
    // lowered to 20.
    const int32_t aCases[][2] = {{2, 4}, {3, 4}, {4, 4}, {13, 13}, {20, 20}, {25, 20}};
    for (const auto& c : aCases)
    {
        g.FitAdaptive(c[0], 0, 0.5f, 0.0f);
        const SFit f = Result(g);
        EXPECT_EQ(f.vPoints.size(), static_cast<size_t>(c[1])) << c[0];
        // Without a centre point, a polygon of n corners splits into n - 2 triangles: 13 points
        // give 11 triangles and 33 indices.
        EXPECT_EQ(f.vIndices.size(), 3u * static_cast<size_t>(c[1] - 2)) << c[0];
        ExpectInUnitSquare(f);
    }
}

TEST(CutoutGeometry, TinyImageKeepsSeedCorners)
{
    // Half a pixel is at least the first step: no relaxation runs.
    STestImage sImage(12, 5, Opaque);
    CutoutGeometry g;
    g.SetImage(&sImage.sView);
    g.FitAdaptive(4, 0, 0.5f, 0.0f);
    const SFit f = Result(g);
    // The seed runs counterclockwise from (1, 1). Since no relaxation moves the corners, they can
    // be compared exactly and together cover the whole unit square.
    const float aExpected[4][2] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    ASSERT_EQ(f.vPoints.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(f.vPoints[i].x, aExpected[i][0]);
        EXPECT_EQ(f.vPoints[i].y, aExpected[i][1]);
    }
    EXPECT_FLOAT_EQ(CutoutGeometry::ComputeArea(f.vPoints, f.vIndices), 1.0f);
}

TEST(CutoutGeometry, AdaptiveOutlineEnclosesTheOpaquePixels)
{
    struct SCase
    {
        const char* pName;
        int32_t w, h;
        std::function<uint8_t(int32_t, int32_t)> alpha;
        uint32_t eCenter;
    };
    const SCase aCases[] = {
        {"disc", 64, 64, Disc(30, 34, 18), 0},
        {"disc with mesh centre", 64, 64, Disc(30, 34, 18), 2},
        {"off-centre disc, wide image, pivot centre", 96, 48, Disc(60, 20, 14), 1},
        {"bar", 64, 64, [](int32_t x, int32_t y) { return uint8_t(x >= 20 && x < 44 && y >= 5 && y < 60 ? 255 : 0); }, 0},
    };
    for (const SCase& c : aCases)
    {
        STestImage sImage(c.w, c.h, c.alpha);
        CutoutGeometry g;
        g.SetImage(&sImage.sView);
        g.FitAdaptive(8, c.eCenter, 0.0f, 0.0f);
        const SFit f = Result(g);
        ExpectInUnitSquare(f);
        // Any centre mode other than 0 adds one point to the eight of the outline.
        EXPECT_EQ(f.vPoints.size(), c.eCenter ? 9u : 8u) << c.pName;

        size_t nOpaque = 0, nMissed = 0;
        // One pixel along the longer side. In the 96 x 48 image the margin of 1.5 / 96 is less
        // than one row, which is 1 / 48, so the check is stricter vertically there.
        const float fPixel = 1.0f / static_cast<float>(std::max(c.w, c.h));
        for (int32_t y = 0; y < c.h; ++y)
            for (int32_t x = 0; x < c.w; ++x)
                if (c.alpha(x, y) > 10)
                {
                    ++nOpaque;
                    // Tests the pixel's corner nearest the origin, not its centre, matching how
                    // SegmentWalk places pixels.
                    if (!Covered(f, static_cast<float>(x) / c.w, static_cast<float>(y) / c.h, 1.5f * fPixel))
                        ++nMissed;
                }
        EXPECT_EQ(nMissed, 0u) << c.pName;
        // Much smaller than the image, not much larger than the opaque part.
        const float fArea = CutoutGeometry::ComputeArea(f.vPoints, f.vIndices);
        const float fOpaque = static_cast<float>(nOpaque) / static_cast<float>(c.w * c.h);
        // Both areas are fractions of the unit square. The bar has 24 x 55 = 1320 of 4096 pixels,
        // about 0.322, so its outline must lie between about 0.306 and 0.516. The lower bound is
        // below 1 because the outline may cut slightly into border pixels.
        EXPECT_GE(fArea, fOpaque * 0.95f) << c.pName;
        EXPECT_LT(fArea, fOpaque * 1.6f) << c.pName;
    }
}

TEST(CutoutGeometry, GridCountsAreClampedAndPointsSortedAndUnique)
{
    STestImage sImage(32, 32, Opaque);
    // Requested columns and rows, then the resulting ones, each clamped to 2..20.
    const int32_t aCases[][4] = {{0, 1, 2, 2}, {1, 30, 2, 20}, {3, 4, 3, 4}, {30, 2, 20, 2}};
    for (const auto& c : aCases)
    {
        CutoutGeometry g;
        g.SetImage(&sImage.sView);
        g.FitGrid(c[0], c[1], 0, 0.5f);
        const SFit f = Result(g);
        ExpectInUnitSquare(f);
        EXPECT_EQ(f.vPoints.size(), static_cast<size_t>(c[2] * c[3])) << c[0] << "x" << c[1];
        // Each cell between neighbouring columns and rows gives two triangles: 3 x 4 points make 2
        // x 3 = 6 cells and 36 indices.
        EXPECT_EQ(f.vIndices.size(), static_cast<size_t>(6 * (c[2] - 1) * (c[3] - 1)));
        for (size_t i = 1; i < f.vPoints.size(); ++i)
        {
            const SCutoutPoint& a = f.vPoints[i - 1];
            const SCutoutPoint& b = f.vPoints[i];
            // Order is by x, then y. The strict comparison also rules out two equal neighbours,
            // and in a sorted list that means no duplicates at all.
            EXPECT_TRUE(a.x < b.x || (a.x == b.x && a.y < b.y)) << i;
        }
        EXPECT_NEAR(CutoutGeometry::ComputeArea(f.vPoints, f.vIndices), 1.0f, 0.1f);
    }
}

TEST(CutoutGeometry, GridSidesStopAtTheCentreColumn)
{
    // An opaque right edge and one pixel at the left edge: nothing stops the
    // left side on its way right but the centre column (pivot x 0.5: unit
    // x 0.75) or, without one, the right edge.
    STestImage sImage(40, 40, [](int32_t x, int32_t y) { return uint8_t(x == 39 || (x == 0 && y == 20) ? 255 : 0); });
    {
        CutoutGeometry g;
        g.SetImage(&sImage.sView);
        g.FitGrid(3, 3, 1, 0.5f);
        const SFit f = Result(g);
        ExpectInUnitSquare(f);
        size_t nCentre = 0;
        for (const SCutoutPoint& p : f.vPoints)
        {
            // Exact comparison works because 0.75 has an exact float form: pivot 0.5 maps to (0.5
            // + 1) / 2.
            nCentre += p.x == 0.75f;
            EXPECT_GE(p.x, 0.7f) << "the left side moved up to the centre";
            // Points right of the centre belong to the right side, which stops near the opaque
            // column 39, at 39 / 40 = 0.975.
            EXPECT_FALSE(p.x > 0.75f && p.x < 0.97f) << "and not past it: " << p.x;
        }
        EXPECT_GE(nCentre, 3u) << "a centre point in every row";
    }
    {
        CutoutGeometry g;
        g.SetImage(&sImage.sView);
        g.FitGrid(3, 3, 0, 0.5f);
        const SFit f = Result(g);
        ExpectInUnitSquare(f);
        // With centre mode 0 there is no column at 0.75 to stop at, so even the left side ends up
        // near the right edge.
        for (const SCutoutPoint& p : f.vPoints)
            EXPECT_GT(p.x, 0.9f);
    }
}

TEST(CutoutGeometry, GridSweepEndsWhereNothingStopsIt)
{
    // Lone pixels that no segment between neighbouring rows ever meets: the
    // side points would otherwise walk on without end.
    struct SCase
    {
        int32_t w, h, cols, rows;
        std::vector<std::pair<int32_t, int32_t>> vPixels;
    };
    const SCase aCases[] = {
        {5, 7, 3, 2, {{4, 4}}},
        {7, 11, 5, 3, {{3, 9}}},
        {5, 2, 4, 2, {{1, 0}}},
        {6, 9, 5, 5, {{4, 3}}},
        {11, 6, 3, 3, {{8, 0}, {0, 3}, {7, 4}}},
        {10, 11, 2, 3, {{0, 6}, {2, 7}, {2, 8}}},
    };
    for (const SCase& c : aCases)
    {
        STestImage sImage(c.w, c.h, [&c](int32_t x, int32_t y) {
            return uint8_t(std::find(c.vPixels.begin(), c.vPixels.end(), std::make_pair(x, y)) != c.vPixels.end() ? 255 : 0);
        });
        CutoutGeometry g;
        g.SetImage(&sImage.sView);
        // The main check is that this call returns at all; the points it leaves must still be
        // inside the unit square.
        g.FitGrid(c.cols, c.rows, 0, 0.5f);
        ExpectInUnitSquare(Result(g));

        // Runs the same grid once more through Generate, so that the narrow or collapsed shapes
        // also pass through card building, where they must not produce infinities or NaN.
        CutoutSettings s;
        s.m_eAlgorithm = 1;
        s.m_nWidthSteps = c.cols;
        s.m_nHeightSteps = c.rows;
        g.Generate(&s);
        ASSERT_EQ(g.GetMesh().size(), 1u);
        for (const Vertex& v : Floats(g.GetMesh()[0]))
            for (float fValue : v)
                ASSERT_TRUE(std::isfinite(fValue));
    }
}

TEST(CutoutGeometry, GenerateProducesACardInTheCardSquare)
{
    STestImage sImage(64, 64, Disc(32, 32, 24));
    CutoutGeometry g;
    g.SetImage(&sImage.sView);
    for (uint32_t eAlgorithm : {0u, 1u})
    {
        CutoutSettings s;
        s.m_eAlgorithm = eAlgorithm;
        g.Generate(&s);
        const SFit f = Result(g);
        ASSERT_FALSE(f.vPoints.empty());
        for (const SCutoutPoint& p : f.vPoints)
        {
            EXPECT_TRUE(p.x >= -1.0f && p.x <= 1.0f && p.y >= -1.0f && p.y <= 1.0f);
        }
        // The area is that of the unit-square fit.
        EXPECT_NEAR(g.GetArea(), CutoutGeometry::ComputeArea(f.vPoints, f.vIndices) / 4.0f, 1e-4f);
        // The disc fills pi x 576 / 4096, about 0.442 of the image, so at least about 0.42 is
        // expected.
        EXPECT_GT(g.GetArea(), static_cast<float>(M_PI) * 24 * 24 / (64 * 64) * 0.95f);
        ASSERT_EQ(g.GetMesh().size(), 1u);
        EXPECT_EQ(g.GetMesh()[0].Vertices.size(), f.vPoints.size());
        EXPECT_FALSE(g.GetMesh()[0].Indices.empty());
    }

    // Unknown algorithms fit nothing but still leave one empty LOD.
    CutoutSettings s;
    // Unlike an image without opaque pixels, which leaves the mesh list empty and the old area in
    // place, this resets the area to 0 and still yields an LOD.
    s.m_eAlgorithm = 7;
    g.Generate(&s);
    EXPECT_TRUE(Result(g).vPoints.empty());
    EXPECT_EQ(g.GetArea(), 0.0f);
    ASSERT_EQ(g.GetMesh().size(), 1u);
    EXPECT_TRUE(g.GetMesh()[0].Vertices.empty());
}

TEST(CutoutGeometry, AspectScaleFollowsTheLongerSide)
{
    struct SCase
    {
        int32_t w, h;
        float sx, sy;
    };
    const SCase aCases[] = {{256, 128, 1.0f, 0.5f}, {128, 256, 0.5f, 1.0f}, {64, 64, 1.0f, 1.0f}};
    for (const SCase& c : aCases)
    {
        STestImage sImage(c.w, c.h, Opaque);
        CutoutGeometry g;
        g.SetImage(&sImage.sView);
        CutoutSettings s;
        // Different pivots for x and y make a mix-up of the two axes visible.
        s.m_fPivotX = 0.25f;
        s.m_fPivotY = -0.5f;
        g.Generate(&s);
        ASSERT_EQ(g.GetMesh().size(), 1u);
        const SMeshLod& lod = g.GetMesh()[0];
        ASSERT_FALSE(lod.Vertices.empty());
        for (const Vertex& v : Floats(lod))
        {
            // Card coordinate back from the texture coordinate.
            const float cx = v[12] * 2.0f - 1.0f, cy = v[13] * 2.0f - 1.0f;
            // The pivot is subtracted before scaling. For the 256 x 128 image, card y = 1 with
            // pivot -0.5 gives 0.5 x 1.5 = 0.75. Texture coordinates carry neither pivot nor
            // scale, which is why the card position can be recovered from them.
            EXPECT_NEAR(v[0], c.sx * (cx - s.m_fPivotX), 1e-5f) << c.w << "x" << c.h;
            EXPECT_NEAR(v[1], c.sy * (cy - s.m_fPivotY), 1e-5f) << c.w << "x" << c.h;
        }
    }
}
