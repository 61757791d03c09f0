#include "geometry/Triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using Polygon = std::vector<SPolygonPoint>;
using Triangle = std::array<int32_t, 3>;

std::vector<Triangle> Triangles(const std::vector<int32_t>& v)
{
    std::vector<Triangle> out;
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        out.push_back({v[i], v[i + 1], v[i + 2]});
    return out;
}

float SignedArea(const SPolygonPoint& a, const SPolygonPoint& b, const SPolygonPoint& c)
{
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}

float OutlineArea(const Polygon& p)
{
    float f = 0.0f;
    for (size_t i = 0; i < p.size(); ++i)
    {
        const SPolygonPoint& a = p[i];
        const SPolygonPoint& b = p[(i + 1) % p.size()];
        f += 0.5f * (a.x * b.y - b.x * a.y);
    }
    return f;
}

// Every triangle is counter-clockwise, indexes the points and together they
// cover exactly the area of the outline before any splice.
void ExpectCovers(const Polygon& p, const std::vector<int32_t>& vIndices, float fOutlineArea, size_t nTriangles)
{
    ASSERT_EQ(vIndices.size(), 3 * nTriangles);
    float fSum = 0.0f;
    for (const Triangle& t : Triangles(vIndices))
    {
        for (int32_t n : t)
            ASSERT_TRUE(n >= 0 && static_cast<size_t>(n) < p.size());
        const float fArea = SignedArea(p[t[0]], p[t[1]], p[t[2]]);
        EXPECT_GT(fArea, 0.0f) << t[0] << " " << t[1] << " " << t[2];
        fSum += fArea;
    }
    EXPECT_NEAR(fSum, fOutlineArea, 1e-4f);
}

Polygon UnitSquare() { return {{0, 0}, {1, 0}, {1, 1}, {0, 1}}; }

} // namespace

TEST(TriangulatePolygon, TriangleGivesItself)
{
    Polygon p{{0, 0}, {1, 0}, {0, 1}};
    std::vector<int32_t> v{7, 7, 7};
    TriangulatePolygon(p, v, false, {});
    EXPECT_EQ(v, (std::vector<int32_t>{0, 1, 2}));
}

TEST(TriangulatePolygon, SquareTakesFirstOfEqualEars)
{
    Polygon p = UnitSquare();
    std::vector<int32_t> v;
    TriangulatePolygon(p, v, false, {});
    EXPECT_EQ(v, (std::vector<int32_t>{3, 0, 1, 1, 2, 3}));
    EXPECT_EQ(p.size(), 4u);
}

TEST(TriangulatePolygon, CentreIsSplicedIntoNearestEdge)
{
    Polygon p = UnitSquare();
    std::vector<int32_t> v;
    TriangulatePolygon(p, v, true, {0.5f, 0.5f});
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[1].x, 0.5f);
    EXPECT_EQ(p[1].y, 0.5f);
    EXPECT_EQ(p[2].x, 1.0f);
    EXPECT_EQ(p[2].y, 0.0f);
    ASSERT_GE(v.size(), 3u);
    EXPECT_EQ(Triangle({v[0], v[1], v[2]}), Triangle({0, 2, 1}));
    // The notch plus the ears of the rest cover the square.
    float fSum = 0.0f;
    for (const Triangle& t : Triangles(v))
        fSum += SignedArea(p[t[0]], p[t[1]], p[t[2]]);
    EXPECT_NEAR(fSum, 1.0f, 1e-5f);
}

TEST(TriangulatePolygon, CentreNearWrappingEdgeGoesFirst)
{
    // The centre is nearest to vertex 3 and closer to vertex 0 than to 2, so
    // the wrapping edge 3-0 is split and the centre becomes point 0.
    Polygon p = UnitSquare();
    std::vector<int32_t> v;
    TriangulatePolygon(p, v, true, {0.2f, 0.6f});
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].x, 0.2f);
    EXPECT_EQ(p[0].y, 0.6f);
    ASSERT_GE(v.size(), 3u);
    EXPECT_EQ(Triangle({v[0], v[1], v[2]}), Triangle({4, 1, 0}));
    EXPECT_GT(SignedArea(p[4], p[1], p[0]), 0.0f);
}

TEST(TriangulatePolygon, CentreOutsideLeavesOutline)
{
    Polygon p = UnitSquare();
    std::vector<int32_t> v;
    TriangulatePolygon(p, v, true, {2.0f, 0.5f});
    EXPECT_EQ(p.size(), 4u);
    EXPECT_EQ(v, (std::vector<int32_t>{3, 0, 1, 1, 2, 3}));
}

TEST(TriangulatePolygon, CentreWithoutVisibleVertexIsNotSpliced)
{
    // A collapsed outline: the centre counts as inside, but every segment to a
    // vertex touches another edge, so there is nowhere valid to put it.
    Polygon p(5, SPolygonPoint{0.5f, 0.5f});
    std::vector<int32_t> v;
    TriangulatePolygon(p, v, true, {0.5f, 0.5f});
    EXPECT_EQ(p.size(), 5u);
    for (int32_t n : v)
        EXPECT_TRUE(n >= 0 && n < 5);
}

TEST(TriangulatePolygon, FewerThanThreePointsGiveNothing)
{
    for (size_t n = 0; n < 3; ++n)
    {
        Polygon p(n, SPolygonPoint{0.5f, 0.5f});
        std::vector<int32_t> v{1, 2, 3};
        TriangulatePolygon(p, v, true, {0.5f, 0.5f});
        EXPECT_TRUE(v.empty()) << n;
        EXPECT_EQ(p.size(), n);
    }
}

TEST(TriangulatePolygon, ConvexOutlinesAreFullyCovered)
{
    // Regular outlines inside the unit square, with and without a centre.
    for (int n = 4; n <= 21; ++n)
    {
        Polygon p;
        for (int i = 0; i < n; ++i)
        {
            const double a = 2.0 * M_PI * (i + 0.3) / n;
            p.push_back({static_cast<float>(0.5 + 0.4 * std::cos(a)), static_cast<float>(0.5 + 0.4 * std::sin(a))});
        }
        std::vector<int32_t> v;
        Polygon q = p;
        TriangulatePolygon(q, v, false, {});
        ExpectCovers(q, v, OutlineArea(p), p.size() - 2);

        // A spliced centre is one inner vertex more: two triangles more.
        TriangulatePolygon(q, v, true, {0.47f, 0.52f});
        ASSERT_EQ(q.size(), p.size() + 1) << n;
        ExpectCovers(q, v, OutlineArea(p), p.size());
    }
}

TEST(TriangulatePolygon, ConcaveOutlineIsCovered)
{
    // An L shape and a comb: no ear may cut across the notches.
    const Polygon aOutlines[] = {
        {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.4f}, {0.4f, 0.4f}, {0.4f, 0.9f}, {0.1f, 0.9f}},
        {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.75f, 0.9f}, {0.7f, 0.3f}, {0.6f, 0.9f},
         {0.45f, 0.9f}, {0.4f, 0.3f}, {0.3f, 0.9f}, {0.1f, 0.9f}},
    };
    for (const Polygon& p : aOutlines)
    {
        Polygon q = p;
        std::vector<int32_t> v;
        TriangulatePolygon(q, v, false, {});
        ExpectCovers(q, v, OutlineArea(p), p.size() - 2);
    }
}
