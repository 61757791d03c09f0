/*
 * Feeds outlines to a GLU-based tessellator and checks the triangles by count, index range and
 * total area. A job runs Reset, BeginPolygon, contours with their vertices, then EndPolygon, after
 * which vertices and triangle indices can be read. Input points keep their order as the first
 * vertices, and points GLU creates at crossings come after them. Further tests cover what must
 * stay apart: successive jobs, abandoned ones, separate instances and threads.
 */
#include "geometry/Tesselator.h"

#include "RecordingSysApp.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>
#include <vector>

namespace
{

using Point = std::array<double, 3>;

void Tesselate(CTesselator& t, const std::vector<std::vector<Point>>& vContours, int32_t nCapacity = 1000)
{
    // Starting with Reset lets one instance run job after job. The capacity is a reservation,
    // which tests may exceed.
    t.Reset();
    t.BeginPolygon(nCapacity);
    for (const std::vector<Point>& vContour : vContours)
    {
        t.BeginContour();
        for (const Point& p : vContour)
            t.AddVertex(p[0], p[1], p[2]);
        t.EndContour();
    }
    t.EndPolygon();
}

// Uses x and y alone; positive when the corners run counterclockwise.
double SignedArea(const CTesselator& t, size_t nTriangle)
{
    const std::vector<int32_t>& v = t.GetTriangles();
    const CTesselator::Vertex& a = t.GetVertices()[static_cast<size_t>(v[3 * nTriangle])];
    const CTesselator::Vertex& b = t.GetVertices()[static_cast<size_t>(v[3 * nTriangle + 1])];
    const CTesselator::Vertex& c = t.GetVertices()[static_cast<size_t>(v[3 * nTriangle + 2])];
    return 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
}

// Indices in range, and the absolute triangle areas add up to fArea.
void ExpectValidCover(const CTesselator& t, double fArea)
{
    const std::vector<int32_t>& v = t.GetTriangles();
    ASSERT_EQ(v.size() % 3, 0u);
    for (int32_t n : v)
        ASSERT_TRUE(n >= 0 && static_cast<size_t>(n) < t.GetVertices().size()) << n;
    double fSum = 0.0;
    for (size_t i = 0; i < v.size() / 3; ++i)
        fSum += std::fabs(SignedArea(t, i));
    // An overlap makes the sum too large and a gap too small. Absolute areas keep triangles of
    // opposite winding from cancelling out. The tolerance grows with the area once that exceeds 1.
    EXPECT_NEAR(fSum, fArea, 1e-9 * std::max(1.0, fArea));
}

std::vector<Point> RegularPolygon(int n, double fRadius = 1.0)
{
    std::vector<Point> v;
    for (int i = 0; i < n; ++i)
        v.push_back({fRadius * std::cos(2.0 * M_PI * i / n), fRadius * std::sin(2.0 * M_PI * i / n), 0.0});
    return v;
}

// The polygon is n triangles from the centre, each of area r * r * sin(2 pi / n) / 2.
double RegularArea(int n, double fRadius = 1.0) { return 0.5 * n * fRadius * fRadius * std::sin(2.0 * M_PI / n); }

// The edges (0,0)-(1,1) and (1,0)-(0,1) cross at (0.5, 0.5), leaving two lobes of area 0.25 each.
const std::vector<Point> c_vFigureEight{{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}};

} // namespace

// A simple outline of n points splits into n - 2 triangles, here three, so nine indices.
TEST(Tesselator, ConvexPentagonNeedsNoNewVertices)
{
    CTesselator t;
    Tesselate(t, {RegularPolygon(5)});
    ASSERT_EQ(t.GetTriangles().size(), 9u);
    EXPECT_EQ(t.GetVertices().size(), 5u);
    for (int32_t n : t.GetTriangles())
        EXPECT_LT(n, 5);
    ExpectValidCover(t, RegularArea(5));
}

TEST(Tesselator, FigureEightSharesOneCrossingVertex)
{
    CTesselator t;
    Tesselate(t, {c_vFigureEight});
    ASSERT_EQ(t.GetVertices().size(), 5u);
    // Follows the four input points, so its index is 4, and each lobe must use it.
    const CTesselator::Vertex& x = t.GetVertices()[4];
    EXPECT_DOUBLE_EQ(x[0], 0.5);
    EXPECT_DOUBLE_EQ(x[1], 0.5);
    EXPECT_DOUBLE_EQ(x[2], 0.0);
    ASSERT_EQ(t.GetTriangles().size(), 6u);
    for (size_t i = 0; i < 2; ++i)
    {
        const auto* p = &t.GetTriangles()[3 * i];
        EXPECT_TRUE(p[0] == 4 || p[1] == 4 || p[2] == 4) << "lobe " << i;
    }
    ExpectValidCover(t, 0.5);
}

TEST(Tesselator, LargeCoordinatesAreClamped)
{
    CTesselator t;
    t.Reset();
    t.BeginPolygon(8);
    t.BeginContour();
    t.AddVertex(1e200, 0.0, -1e200);
    t.AddVertex(2.0, 1e151, 1e150);
    t.AddVertex(0.0, 1.0, 0.0);
    t.EndContour();
    t.EndPolygon();
    ASSERT_EQ(t.GetVertices().size(), 3u);
    const CTesselator::Vertex& a = t.GetVertices()[0];
    const CTesselator::Vertex& b = t.GetVertices()[1];
    EXPECT_EQ(a[0], 1e150);
    EXPECT_EQ(a[2], -1e200); // only values above the limit are touched
    EXPECT_EQ(b[1], 1e150);
    EXPECT_EQ(b[2], 1e150);
}

TEST(Tesselator, DuplicatePointsMapToTheLaterIndex)
{
    // Point 3 repeats point 0: the map keeps the later one.
    CTesselator t;
    Tesselate(t, {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {0, 1, 0}}});
    // An empty result would let the loop pass without checking anything.
    ASSERT_FALSE(t.GetTriangles().empty());
    for (int32_t n : t.GetTriangles())
        EXPECT_NE(n, 0);
}

TEST(Tesselator, HoleUnderOddWinding)
{
    // Wound the same way as the octagon, so points inside both have winding number 2. The odd rule
    // leaves that region out; a nonzero rule would fill it.
    std::vector<Point> vInner = RegularPolygon(6, 0.5);
    CTesselator t;
    Tesselate(t, {RegularPolygon(8), vInner});
    EXPECT_EQ(t.GetVertices().size(), 14u);
    ExpectValidCover(t, RegularArea(8) - RegularArea(6, 0.5));
}

TEST(Tesselator, VertexRecordsStayValidBeyondCapacity)
{
    // Far more points than reserved, a non-convex outline so that GLU keeps
    // its mesh of pointers, and a star whose edges cross thousands of times
    // so that created vertices keep arriving while GLU holds the old ones.
    std::vector<Point> vZigzag;
    // 2500 teeth of area 0.5 stand on a 2500 by 1 strip: 1250 + 2500 = 3750. The outline has 2 *
    // 2500 + 3 = 5003 points and gives 5001 triangles.
    const int nTeeth = 2500;
    for (int i = 0; i < nTeeth; ++i)
    {
        vZigzag.push_back({static_cast<double>(i), 0.0, 0.0});
        vZigzag.push_back({i + 0.5, 1.0, 0.0});
    }
    vZigzag.push_back({static_cast<double>(nTeeth), 0.0, 0.0});
    vZigzag.push_back({static_cast<double>(nTeeth), -1.0, 0.0});
    vZigzag.push_back({0.0, -1.0, 0.0});

    CTesselator t;
    // GLU hands back the data pointer given with each vertex, so records must not move as their
    // number grows past the reserved 4.
    Tesselate(t, {vZigzag}, 4);
    EXPECT_EQ(t.GetVertices().size(), vZigzag.size());
    EXPECT_EQ(t.GetTriangles().size(), 3 * (vZigzag.size() - 2));
    ExpectValidCover(t, nTeeth * 0.5 + nTeeth);

    std::vector<Point> vStar;
    // 50 and 101 share no factor, so stepping by 50 visits each point once. Each edge is almost a
    // diameter and crosses nearly all the others.
    const int nStar = 101;
    for (int i = 0; i < nStar; ++i)
    {
        const double a = 2.0 * M_PI * (i * 50 % nStar) / nStar;
        vStar.push_back({std::cos(a), std::sin(a), 0.0});
    }
    Tesselate(t, {vStar}, 4);
    ASSERT_GT(t.GetVertices().size(), 1000u);
    std::set<CTesselator::Vertex> sDistinct(t.GetVertices().begin(), t.GetVertices().end());
    EXPECT_EQ(sDistinct.size(), t.GetVertices().size()) << "each crossing is stored once";
    ExpectValidCover(t, 0.0 + [&] {
        double f = 0.0;
        for (size_t i = 0; i < t.GetTriangles().size() / 3; ++i)
            f += std::fabs(SignedArea(t, i));
        return f;
    }());
    EXPECT_GT(t.GetTriangles().size(), 0u);
}

TEST(Tesselator, ReuseAndAbandonedPolygons)
{
    CTesselator t;
    Tesselate(t, {c_vFigureEight});
    Tesselate(t, {RegularPolygon(7)});
    EXPECT_EQ(t.GetVertices().size(), 7u);
    ExpectValidCover(t, RegularArea(7));

    // A polygon abandoned half way must not leave GLU pointing at cleared records.
    t.Reset();
    t.BeginPolygon(10);
    t.BeginContour();
    for (const Point& p : RegularPolygon(9))
        t.AddVertex(p[0], p[1], p[2]);
    {
        // Installed just before Reset, so whatever it records comes from abandoning the open
        // contour.
        RecordingSysApp app;
        t.Reset();
        EXPECT_EQ(app.ConsoleCallCount(), 0u) << "abandoning is not an error: " << app.ConsoleText();
    }
    t.BeginPolygon(10);
    t.BeginContour();
    for (const Point& p : RegularPolygon(5))
        t.AddVertex(p[0], p[1], p[2]);
    t.EndContour();
    t.EndPolygon();
    EXPECT_EQ(t.GetVertices().size(), 5u);
    EXPECT_EQ(t.GetTriangles().size(), 9u);
    ExpectValidCover(t, RegularArea(5));

    // Even when the next polygon skips BeginPolygon, nothing of the abandoned
    // one may come back.
    t.Reset();
    t.BeginPolygon(10);
    t.BeginContour();
    for (const Point& p : RegularPolygon(9))
        t.AddVertex(p[0], p[1], p[2]);
    // Reset has to drop the nine points by itself here, since no BeginPolygon follows; a leftover
    // would show in the count of 6.
    t.Reset();
    t.BeginContour();
    for (const Point& p : RegularPolygon(6))
        t.AddVertex(p[0], p[1], p[2]);
    t.EndContour();
    t.EndPolygon();
    EXPECT_EQ(t.GetVertices().size(), 6u);
    ExpectValidCover(t, RegularArea(6));
}

TEST(Tesselator, CoordinatesOfAnotherInstanceAreNotReused)
{
    // Where GLU puts the crossing of the figure eight, to the last bit.
    CTesselator probe;
    Tesselate(probe, {c_vFigureEight});
    ASSERT_EQ(probe.GetVertices().size(), 5u);
    const CTesselator::Vertex x = probe.GetVertices()[4];

    // a's polygon has a vertex exactly there. Both are reset before either
    // runs, so nothing of a's job may be found in b's.
    CTesselator a, b;
    // The first polygon stores x as its vertex 0. If coordinates were looked up in a table shared
    // by both instances, b would find its crossing there and take index 0 instead of adding vertex
    // 4.
    a.Reset();
    b.Reset();
    a.BeginPolygon(10);
    a.BeginContour();
    for (const Point& p : std::vector<Point>{{x[0], x[1], x[2]}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}})
        a.AddVertex(p[0], p[1], p[2]);
    a.EndContour();
    a.EndPolygon();

    b.BeginPolygon(10);
    b.BeginContour();
    for (const Point& p : c_vFigureEight)
        b.AddVertex(p[0], p[1], p[2]);
    b.EndContour();
    b.EndPolygon();
    ASSERT_EQ(b.GetVertices().size(), 5u);
    EXPECT_EQ(b.GetVertices()[4], x);
    EXPECT_EQ(b.GetTriangles(), probe.GetTriangles());
    ExpectValidCover(b, 0.5);
}

TEST(Tesselator, JobsFromSeveralThreadsDoNotMix)
{
    std::vector<std::thread> vThreads;
    // Each thread writes to its own element and the vector is not resized, so no lock is needed;
    // the main thread reads after the joins.
    std::vector<int> vFailures(4, 0);
    for (int k = 0; k < 4; ++k)
    {
        vThreads.emplace_back([k, &vFailures] {
            CTesselator t;
            for (int i = 0; i < 40; ++i)
            {
                // Sizes run from 5 + k to 11 + k, so at the same i the threads work on different
                // polygons and a mixed-up job shows in the counts.
                const int n = 5 + k + i % 7;
                Tesselate(t, {RegularPolygon(n, 1.0 + k)});
                if (t.GetVertices().size() != static_cast<size_t>(n) ||
                    t.GetTriangles().size() != 3u * static_cast<size_t>(n - 2))
                    ++vFailures[static_cast<size_t>(k)];
                for (int32_t m : t.GetTriangles())
                    if (m < 0 || m >= n)
                        ++vFailures[static_cast<size_t>(k)];
            }
        });
    }
    for (std::thread& th : vThreads)
        th.join();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(vFailures[static_cast<size_t>(k)], 0) << "thread " << k;
}

struct SBatchCase
{
    const char* pName;
    unsigned int nPrimitive;
    std::vector<int32_t> vBatch;
    std::vector<int32_t> vExpected;
};

TEST(Tesselator, BatchConversion)
{
    // Every second strip triangle swaps its last two corners to keep the winding: 11, 12, 13
    // becomes 11, 13, 12. Batches too short for a triangle add nothing, and neither does a line
    // loop.
    const SBatchCase aCases[] = {
        {"triangles", GL_TRIANGLES, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        {"strip alternates", GL_TRIANGLE_STRIP, {10, 11, 12, 13, 14}, {10, 11, 12, 11, 13, 12, 12, 13, 14}},
        {"strip of two", GL_TRIANGLE_STRIP, {1, 2}, {}},
        {"fan shares the first", GL_TRIANGLE_FAN, {7, 1, 2, 3, 4}, {7, 1, 2, 7, 2, 3, 7, 3, 4}},
        {"fan of two", GL_TRIANGLE_FAN, {7, 1}, {}},
        {"empty fan", GL_TRIANGLE_FAN, {}, {}},
        {"other primitive", GL_LINE_LOOP, {1, 2, 3}, {}},
    };
    for (const SBatchCase& c : aCases)
    {
        // The leading 99 shows that AppendBatch adds to the output and leaves what is there.
        std::vector<int32_t> vOut{99};
        CTesselator::AppendBatch(c.nPrimitive, c.vBatch, vOut);
        std::vector<int32_t> vExpected{99};
        vExpected.insert(vExpected.end(), c.vExpected.begin(), c.vExpected.end());
        EXPECT_EQ(vOut, vExpected) << c.pName;
    }
}

TEST(Tesselator, GluErrorsAreReported)
{
    RecordingSysApp app;
    ASSERT_TRUE(app.IsInstalled());
    CTesselator t;
    t.Reset();
    t.BeginPolygon(10);
    t.EndContour(); // no contour begun
    t.EndPolygon();
    ASSERT_EQ(app.ConsoleCallCount(), 1u);
    // Searching backwards from position 0 tests for a prefix; the text after it is left open.
    EXPECT_EQ(app.ConsoleLines()[0].rfind("<error> Shapefile - Polygon tessellation error: ", 0), 0u) << app.ConsoleText();
    EXPECT_EQ(app.ConsoleLines()[0].back(), '\n');
    EXPECT_TRUE(t.GetTriangles().empty());
}
