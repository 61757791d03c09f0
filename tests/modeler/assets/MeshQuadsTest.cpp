// Pairing triangles into quads: which pairs form, the quad's order and the
// cases that stay single triangles.

#include "MeshTestUtil.h"
#include "assets/MeshQuads.h"
#include "ZelVector3.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace MeshTest;

namespace
{
using Indices = std::vector<uint32_t>;

std::vector<SMeshVertex> Points(std::initializer_list<ZelVector3> positions)
{
    std::vector<SMeshVertex> vertices;
    for (const ZelVector3& p : positions)
        vertices.push_back(Vertex(p));
    return vertices;
}

// Triangle (0, 1, 2) faces +Z; triangle (0, 3, 1) shares the edge 0-1 and
// rises to height h on the far side of it.
SMeshLod Hinge(float h)
{
    return Lod(Points({ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(0.5f, 1, 0), ZelVector3(0.5f, -1, h)}),
               {0, 1, 2, 0, 3, 1});
}
} // namespace

TEST(MeshQuads, AFlatSquareBecomesOneQuadAndTheTrianglesStay)
{
    SMeshLod lod = Lod(Points({ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(1, 1, 0), ZelVector3(0, 1, 0)}),
                       {0, 1, 2, 0, 2, 3});
    lod.QuadIndices = {9, 9, 9, 9, 9, 9, 9, 9};
    BuildQuadIndices(lod);
    EXPECT_EQ(lod.QuadIndices, (Indices{0, 1, 2, 3}));
    EXPECT_EQ(lod.Indices, (Indices{0, 1, 2, 0, 2, 3}));

    // Nothing to pair: the list is emptied.
    SMeshLod empty;
    empty.QuadIndices = {1, 2, 3, 4};
    BuildQuadIndices(empty);
    EXPECT_TRUE(empty.QuadIndices.empty());
    // Indices past the vertices: no quads.
    SMeshLod broken = Lod(Points({ZelVector3(0, 0, 0)}), {0, 0, 5});
    BuildQuadIndices(broken);
    EXPECT_TRUE(broken.QuadIndices.empty());
}

TEST(MeshQuads, TrianglesPairOnlyWhenTheirNormalsAgreeBeyondPointNine)
{
    // A right angle: separate.
    SMeshLod rightAngle = Lod(Points({ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(0.5f, 1, 0),
                                      ZelVector3(0.5f, 0, -1)}),
                              {0, 1, 2, 0, 3, 1});
    BuildQuadIndices(rightAngle);
    EXPECT_EQ(rightAngle.QuadIndices, (Indices{0, 1, 2, 2, 0, 3, 1, 1}));

    // The hinge's normals meet at a dot product of 1 / sqrt(1 + h^2): find the
    // height where it is exactly 0.9 as computed, then one a little lower.
    auto dotAt = [](float h) {
        const SMeshLod lod = Hinge(h);
        auto normal = [&lod](int t) {
            const ZelVector3& a = lod.Vertices[lod.Indices[3 * t]].Position;
            const ZelVector3& b = lod.Vertices[lod.Indices[3 * t + 1]].Position;
            const ZelVector3& c = lod.Vertices[lod.Indices[3 * t + 2]].Position;
            return Normalised(Cross(c - b, a - b));
        };
        return Dot(normal(0), normal(1));
    };
    float h = std::sqrt(1.0f / 0.81f - 1.0f);
    h = std::nextafter(h, 0.0f);
    for (int step = 0; step < 64 && dotAt(h) != 0.9f; ++step)
        h = std::nextafter(h, dotAt(h) > 0.9f ? 1.0f : 0.0f);
    ASSERT_EQ(dotAt(h), 0.9f);
    SMeshLod exactly = Hinge(h);
    BuildQuadIndices(exactly);
    EXPECT_EQ(exactly.QuadIndices, (Indices{0, 1, 2, 2, 0, 3, 1, 1}));
    SMeshLod closer = Hinge(0.9f * h);
    ASSERT_GT(dotAt(0.9f * h), 0.9f);
    BuildQuadIndices(closer);
    EXPECT_EQ(closer.QuadIndices.size(), 4u);
}

TEST(MeshQuads, TheFirstCandidateFormingAConvexQuadIsThePartner)
{
    // Triangle 0 is (a, b, c); two candidates share its edge a-b: 3 and 4.
    struct Case
    {
        const char* what;
        ZelVector3 first;  // fourth corner of the first candidate, vertex 3
        Indices firstTriangle; // wound to face +Z
        Indices quads;
    };
    const Case cases[] = {
        // The first candidate's corner lies inside (a, b, c): concave, so the second wins.
        {"first concave", ZelVector3(1, 0.5f, 0), {0, 1, 3}, {1, 2, 0, 4, 0, 1, 3, 3}},
        {"both convex", ZelVector3(1, -0.5f, 0), {0, 3, 1}, {3, 1, 2, 0, 0, 4, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Indices triangles = {0, 1, 2};
        triangles.insert(triangles.end(), c.firstTriangle.begin(), c.firstTriangle.end());
        triangles.insert(triangles.end(), {0, 4, 1});
        SMeshLod lod = Lod(Points({ZelVector3(0, 0, 0), ZelVector3(2, 0, 0), ZelVector3(1, 2, 0), c.first,
                                   ZelVector3(1, -1, 0)}),
                           triangles);
        BuildQuadIndices(lod);
        EXPECT_EQ(lod.QuadIndices, c.quads);
    }
}

TEST(MeshQuads, FindQuadOrderRejectsConcaveFoursAndSplitsAlongTheBetterDiagonal)
{
    const SMeshLod lod = Lod(Points({ZelVector3(0, 0, 0), ZelVector3(2, 0, 0), ZelVector3(1, 2, 0),
                                     ZelVector3(1, 0.5f, 0), ZelVector3(2, 1, 0), ZelVector3(0, 1, 0)}),
                             {});
    const ZelVector3 up(0, 0, 1);
    uint32_t concave[4] = {0, 1, 2, 3};
    EXPECT_FALSE(FindQuadOrder(up, lod, concave));
    EXPECT_EQ(Indices(concave, concave + 4), (Indices{0, 1, 2, 3}));

    // The square 0, 1, 4, 5 given crossed: reordered to a convex cycle wound
    // against +Z's corner normal test, first corner on a diagonal of 90
    // degree triangles.
    uint32_t square[4] = {0, 4, 1, 5};
    ASSERT_TRUE(FindQuadOrder(up, lod, square));
    EXPECT_EQ(Indices(square, square + 4), (Indices{0, 1, 4, 5}));
    uint32_t down[4] = {0, 4, 1, 5};
    ASSERT_TRUE(FindQuadOrder(ZelVector3(0, 0, -1), lod, down));
    EXPECT_EQ(Indices(down, down + 4), (Indices{5, 4, 1, 0}));

    uint32_t outside[4] = {0, 1, 2, 6};
    EXPECT_FALSE(FindQuadOrder(up, lod, outside));
}

TEST(MeshQuads, LargestTriangleAngle)
{
    struct Case
    {
        ZelVector3 a, b, c;
        float degrees;
    };
    const Case cases[] = {
        {ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(0, 1, 0), 90.0f},
        {ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(0.5f, std::sqrt(0.75f), 0), 60.0f},
        {ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(2, 0, 0), 180.0f},
        {ZelVector3(0, 0, 0), ZelVector3(0, 0, 0), ZelVector3(0, 1, 0), 0.0f},
        {ZelVector3(0, 0, 0), ZelVector3(0, 0, 0), ZelVector3(0, 0, 0), 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LargestTriangleAngle(Vertex(c.a), Vertex(c.b), Vertex(c.c)), c.degrees, 1e-4f);
}
