// The unwrap check: passing and failing layouts, the lightmap copy, the mark,
// the 2D tests, and agreement with comparing every pair of triangles.

#include "MeshTestUtil.h"
#include "RecordingSysApp.h"
#include "ZelSegments.h"
#include "assets/MeshUnwrapCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace MeshTest;

namespace
{
using Lines = std::vector<std::string>;

const char* const kWarning =
    "<warning> Mesh 'Leaf' does not have unwrapped uv coordinates and will not work with glowcast in Orvane\n";

// A square of two triangles whose texture coordinates are given per corner.
SMeshLod Square(const float (&uv)[4][2], std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3})
{
    const ZelVector3 corners[4] = {ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(1, 1, 0), ZelVector3(0, 1, 0)};
    std::vector<SMeshVertex> vertices;
    for (int i = 0; i < 4; ++i)
        vertices.push_back(Vertex(corners[i], ZelVector3(0, 0, 1), uv[i][0], uv[i][1]));
    return Lod(vertices, indices);
}

const float kUnitSquare[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// The check's planar tests on points of two consecutive floats.
bool SegmentsIntersect2D(const float* p1, const float* p2, const float* p3, const float* p4)
{
    return SegmentsIntersect(p1[0], p1[1], p2[0], p2[1], p3[0], p3[1], p4[0], p4[1]);
}

bool PointInTriangle2D(const float* p, const float* a, const float* b, const float* c)
{
    return PointInTriangle(ZelVector2::Load(p), ZelVector2::Load(a), ZelVector2::Load(b), ZelVector2::Load(c));
}

// Every pair of triangles compared, as the check is defined.
bool OverlapByEveryPair(const SMeshLod& lod)
{
    std::vector<std::array<float, 6>> pulled;
    for (size_t t = 0; t + 2 < lod.Indices.size(); t += 3)
    {
        std::array<float, 6> corners;
        for (int a = 0; a < 2; ++a)
        {
            const float* uv[3];
            for (int k = 0; k < 3; ++k)
                uv[k] = lod.Vertices[lod.Indices[t + k]].TexCoords;
            const float m = (uv[0][a] + uv[1][a] + uv[2][a]) * 0.33333334f;
            for (int k = 0; k < 3; ++k)
                corners[2 * k + a] = uv[k][a] + (m - uv[k][a]) * 0.01f;
        }
        pulled.push_back(corners);
    }
    for (size_t i = 0; i < pulled.size(); ++i)
        for (size_t j = 0; j < pulled.size(); ++j)
        {
            if (i == j)
                continue;
            const float* a = pulled[i].data();
            const float* b = pulled[j].data();
            for (int e = 0; e < 3; ++e)
                for (int f = 0; f < 3; ++f)
                    if (SegmentsIntersect2D(a + 2 * e, a + 2 * ((e + 1) % 3), b + 2 * f, b + 2 * ((f + 1) % 3)))
                        return true;
            // A triangle whose corners coincide covers nothing.
            const bool bOtherPoint = b[0] == b[2] && b[0] == b[4] && b[1] == b[3] && b[1] == b[5];
            if (!bOtherPoint && PointInTriangle2D(a, b, b + 2, b + 4))
                return true;
        }
    return false;
}

// A grid of n x n cells, each split into two triangles, with texture
// coordinates equal to the positions: a valid unwrap.
SMeshLod Grid(int n)
{
    std::vector<SMeshVertex> vertices;
    std::vector<uint32_t> indices;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            vertices.push_back(Vertex(ZelVector3(static_cast<float>(x), static_cast<float>(y), 0), ZelVector3(0, 0, 1),
                                      static_cast<float>(x) / n, static_cast<float>(y) / n));
    auto at = [n](int x, int y) { return static_cast<uint32_t>(y * (n + 1) + x); };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            indices.insert(indices.end(),
                           {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y), at(x + 1, y + 1), at(x, y + 1)});
    return Lod(vertices, indices);
}

bool Check(const SMeshLod& lod)
{
    SMeshAsset mesh;
    mesh.Lods[0] = lod;
    CheckUnwrappedUVs(mesh, 0);
    return !mesh.HasUnwrappedUVs;
}

class UnwrapCheck : public ::testing::Test
{
protected:
    RecordingSysApp m_app;
};
} // namespace

TEST_F(UnwrapCheck, AUnitSquarePassesAndItsLightmapCoordinatesEqualItsTextureCoordinates)
{
    const float shifted[4][2] = {{5, -3}, {6.5f, -3}, {6.5f, -1}, {5, -1}};
    for (const auto* uv : {&kUnitSquare, &shifted})
    {
        SMeshAsset mesh;
        mesh.Name = "Leaf";
        mesh.Lods[0] = Square(*uv);
        CheckUnwrappedUVs(mesh, 0);
        EXPECT_TRUE(mesh.HasUnwrappedUVs);
        for (const SMeshVertex& v : mesh.Lods[0].Vertices)
        {
            EXPECT_EQ(v.LightmapTexCoords[0], v.TexCoords[0]);
            EXPECT_EQ(v.LightmapTexCoords[1], v.TexCoords[1]);
        }
    }
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);
}

TEST_F(UnwrapCheck, OverlappingHalvesWarnAndClearTheMarkForGood)
{
    // Both halves use the same texture triangle.
    const float mirrored[4][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 0}};
    SMeshAsset mesh;
    mesh.Name = "Leaf";
    mesh.Lods[0] = Square(mirrored, {0, 1, 2, 0, 3, 2});
    mesh.Lods[1] = Square(kUnitSquare);
    CheckUnwrappedUVs(mesh, 0);
    EXPECT_FALSE(mesh.HasUnwrappedUVs);
    EXPECT_EQ(m_app.ConsoleLines(), Lines{kWarning});
    EXPECT_EQ(mesh.Lods[0].Vertices[3].LightmapTexCoords[0], 1.0f);

    m_app.ClearRecords();
    CheckUnwrappedUVs(mesh, 1);
    EXPECT_FALSE(mesh.HasUnwrappedUVs);
    EXPECT_EQ(m_app.ConsoleCallCount(), 0u);
    EXPECT_EQ(mesh.Lods[1].Vertices[2].LightmapTexCoords[1], 1.0f);
    CheckUnwrappedUVs(mesh, 5); // no such level: nothing happens
}

TEST_F(UnwrapCheck, TwoDimensionalTests)
{
    struct SegmentCase
    {
        float p[8];
        bool hit;
    };
    const SegmentCase segments[] = {
        {{0, 0, 2, 2, 0, 2, 2, 0}, true},  // crossing
        {{0, 0, 1, 0, 0, 1, 1, 1}, false}, // parallel
        {{0, 0, 1, 1, 1, 1, 2, 0}, true},  // touching at an end
        {{0, 0, 2, 0, 1, 0, 3, 0}, true},  // collinear, overlapping
        {{0, 0, 1, 0, 2, 0, 3, 0}, false}, // collinear, apart
        {{0, 0, 2, 0, 1, 0, 1, 5}, true},  // an end on the other segment
        {{0, 0, 2, 0, 3, 0, 3, 5}, false}, // an end on the line beyond the segment
    };
    for (const SegmentCase& c : segments)
    {
        EXPECT_EQ(SegmentsIntersect2D(c.p, c.p + 2, c.p + 4, c.p + 6), c.hit);
        EXPECT_EQ(SegmentsIntersect2D(c.p + 4, c.p + 6, c.p, c.p + 2), c.hit);
    }

    // Edge functions are classed only as negative or not: a point on an edge
    // is inside a counter-clockwise triangle and outside a clockwise one.
    struct PointCase
    {
        float p[2];
        bool insideCcw;
        bool insideCw;
    };
    const float ccw[6] = {0, 0, 4, 0, 0, 4};
    const float cw[6] = {0, 0, 0, 4, 4, 0};
    const PointCase points[] = {{{1, 1}, true, true},   {{2, 0}, true, false},   {{0, 0}, true, false},
                                {{3, 3}, false, false}, {{-1, 1}, false, false}};
    for (const PointCase& c : points)
    {
        EXPECT_EQ(PointInTriangle2D(c.p, ccw, ccw + 2, ccw + 4), c.insideCcw) << c.p[0] << " " << c.p[1];
        EXPECT_EQ(PointInTriangle2D(c.p, cw, cw + 2, cw + 4), c.insideCw) << c.p[0] << " " << c.p[1];
    }

    // Diagonals of a grid unwrap, pulled inwards: on almost the same line and
    // far apart, they do not cross (in float they seemed to).
    const float diagonals[8] = {0.049833335f, 0.0496666692f, 0.00033333333f, 0.000166666665f,
                                0.099833332f, 0.09966667f,   0.0503333323f,  0.0501666665f};
    EXPECT_FALSE(SegmentsIntersect2D(diagonals, diagonals + 2, diagonals + 4, diagonals + 6));
}

TEST_F(UnwrapCheck, AgreesWithComparingEveryPair)
{
    std::mt19937 rng(1100);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    struct Layout
    {
        const char* what;
        SMeshLod lod;
    };
    std::vector<Layout> layouts;
    layouts.push_back({"grid", Grid(20)});
    {
        // One triangle moved onto another somewhere in the middle.
        SMeshLod lod = Grid(20);
        const uint32_t moved = lod.Indices[3 * 301];
        lod.Vertices[moved].TexCoords[0] += 0.07f;
        layouts.push_back({"grid with a fold", lod});
    }
    {
        // One large triangle spanning the grid's cells, lying over it.
        SMeshLod lod = Grid(20);
        const uint32_t base = static_cast<uint32_t>(lod.Vertices.size());
        for (float u : {0.05f, 0.95f, 0.5f})
            lod.Vertices.push_back(Vertex(ZelVector3(), ZelVector3(0, 0, 1), u, u == 0.5f ? 0.9f : 0.1f));
        lod.Indices.insert(lod.Indices.end(), {base, base + 1, base + 2});
        layouts.push_back({"large triangle over the grid", lod});
    }
    {
        // Large triangles side by side without overlap: long thin strips.
        std::vector<SMeshVertex> vertices;
        std::vector<uint32_t> indices;
        for (int i = 0; i < 40; ++i)
        {
            const float y = static_cast<float>(i) / 40.0f;
            const uint32_t base = static_cast<uint32_t>(vertices.size());
            vertices.push_back(Vertex(ZelVector3(), ZelVector3(), 0.0f, y));
            vertices.push_back(Vertex(ZelVector3(), ZelVector3(), 1.0f, y + 0.01f));
            vertices.push_back(Vertex(ZelVector3(), ZelVector3(), 0.0f, y + 0.02f));
            indices.insert(indices.end(), {base, base + 1, base + 2});
        }
        layouts.push_back({"strips", Lod(vertices, indices)});
    }
    {
        SMeshLod lod = Grid(10);
        lod.Vertices[5].TexCoords[1] = std::nanf("");
        layouts.push_back({"not a number", lod});
    }
    {
        // A triangle whose texture corners coincide far from the grid: every
        // point counts as inside it.
        SMeshLod lod = Grid(10);
        const uint32_t base = static_cast<uint32_t>(lod.Vertices.size());
        for (int k = 0; k < 3; ++k)
            lod.Vertices.push_back(Vertex(ZelVector3(), ZelVector3(), 7.0f, 7.0f));
        lod.Indices.insert(lod.Indices.end(), {base, base + 1, base + 2});
        layouts.push_back({"texture corners coincide", lod});
        // Corners on a line through the grid's far corner, beyond the grid.
        lod = Grid(10);
        const float line[3] = {2.0f, 3.0f, 5.0f};
        for (float t : line)
            lod.Vertices.push_back(Vertex(ZelVector3(), ZelVector3(), t, t));
        lod.Indices.insert(lod.Indices.end(), {base, base + 1, base + 2});
        layouts.push_back({"texture corners on a line", lod});
    }
    for (int round = 0; round < 20; ++round)
    {
        // Small random triangles, sparse enough that some layouts pass.
        std::vector<SMeshVertex> vertices;
        std::vector<uint32_t> indices;
        const int count = 5 + round * 3;
        for (int t = 0; t < count; ++t)
        {
            const float u = unit(rng) * 10.0f, v = unit(rng) * 10.0f;
            for (int k = 0; k < 3; ++k)
            {
                indices.push_back(static_cast<uint32_t>(vertices.size()));
                vertices.push_back(Vertex(ZelVector3(), ZelVector3(), u + unit(rng), v + unit(rng)));
            }
        }
        layouts.push_back({"random", Lod(vertices, indices)});
    }

    int overlapping = 0;
    for (const Layout& layout : layouts)
    {
        SCOPED_TRACE(layout.what);
        const bool expected = OverlapByEveryPair(layout.lod);
        EXPECT_EQ(Check(layout.lod), expected);
        overlapping += expected ? 1 : 0;
    }
    // Both answers occur.
    EXPECT_GT(overlapping, 3);
    EXPECT_LT(overlapping, static_cast<int>(layouts.size()) - 3);
    EXPECT_FALSE(OverlapByEveryPair(Grid(20)));
}

TEST_F(UnwrapCheck, ATriangleShrunkToAPointAmongCleanOnesOverlapsNothing)
{
    // On one of the clean grid's texture corners, and far from the grid.
    for (float fAt : {0.5f, 7.0f})
    {
        SMeshLod lod = Grid(10);
        const uint32_t base = static_cast<uint32_t>(lod.Vertices.size());
        for (int k = 0; k < 3; ++k)
            lod.Vertices.push_back(Vertex(ZelVector3(), ZelVector3(), fAt, fAt));
        lod.Indices.insert(lod.Indices.end(), {base, base + 1, base + 2});
        EXPECT_FALSE(Check(lod)) << fAt;
    }
}
