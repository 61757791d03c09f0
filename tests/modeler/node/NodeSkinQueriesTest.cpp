/*
 * Exercises a skin's geometry edits and queries on small hand-made meshes: winding, doubling,
 * moving, bounds, ray casts, closest point and the vertex order used for welding. TestSkins::Fill
 * loads positions and indices, a test then overwrites single vertex fields through the skin's
 * pointers, runs one operation and reads back the lists or the hit record. Octree queries need
 * BuildOctree first, and the closest point query needs BuildPlaneCache, again after the triangles
 * have changed. The recording application lets tests count the errors that refused calls write to
 * the console.
 */
#include "node/NodeSkin.h"

#include "geometry/OctreeRayHit.h"
#include "node/COctree.h"

#include "../TestSkins.h"
#include "RecordingSysApp.h"
#include "HostServices.h"
#include "UnownedHostServices.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <iterator>
#include <map>
#include <vector>

using TestSkins::Point;

namespace
{
std::vector<std::uint32_t> Indices(const NodeSkin& skin)
{
    return std::vector<std::uint32_t>(skin.GetIndices(), skin.GetIndices() + skin.GetIndexCount());
}

std::vector<std::uint32_t> Quads(const NodeSkin& skin)
{
    return std::vector<std::uint32_t>(skin.GetQuadIndices(), skin.GetQuadIndices() + skin.GetQuadIndexCount());
}

void SetNormal(NodeSkin& skin, std::uint32_t i, float x, float y, float z)
{
    float* n = skin.GetVertices()[i].m_afNormal;
    n[0] = x;
    n[1] = y;
    n[2] = z;
}

// A unit square in z = 0 as quads (0, 1, 2, 3) and its two triangles.
void Square(NodeSkin& skin)
{
    TestSkins::Fill(skin, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {});
    const std::uint32_t quad[4] = {0, 1, 2, 3};
    // Fill was given no indices, so the triangles (0, 1, 2) and (0, 2, 3) that the tests expect
    // come out of this call.
    skin.SetQuads(quad, 4, true);
}

class NodeSkinQueriesTest : public ::testing::Test
{
protected:
    RecordingSysApp m_app;
};
} // namespace

TEST_F(NodeSkinQueriesTest, FlipWindingAndInvert)
{
    NodeSkin skin;
    Square(skin);
    ASSERT_EQ(Indices(skin), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    // Each triangle keeps its first corner and swaps the other two. The quad also keeps its first
    // corner and reverses the rest, so (0, 1, 2, 3) becomes (0, 3, 2, 1).
    skin.FlipWinding();
    EXPECT_EQ(Indices(skin), (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2}));
    EXPECT_EQ(Quads(skin), (std::vector<std::uint32_t>{0, 3, 2, 1}));

    // Flips the winding a second time, which restores the original lists, and also negates the
    // normals, which FlipWinding alone does not promise here.
    skin.Invert();
    EXPECT_EQ(Indices(skin), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(Quads(skin), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(skin.GetVertices()[i].m_afNormal[2], -1.0f);

    // Vertices without triangles: nothing changes.
    NodeSkin loose;
    // A single vertex with an empty index list; its normal has to stay at +1.
    TestSkins::Fill(loose, {{0, 0, 0}}, {});
    loose.Invert();
    EXPECT_EQ(loose.GetVertices()[0].m_afNormal[2], 1.0f);
}

TEST_F(NodeSkinQueriesTest, FixWindingByNormals)
{
    // The flip hangs on the sign of the normals against the face direction. With the face at +z,
    // (1, 0, 0.05) gives +0.05 and stays, (1, 0, -0.05) gives -0.05 and flips. Exactly 0, from
    // perpendicular or zero normals, counts as no reason to flip.
    struct Case
    {
        const char* m_pName;
        float n[3];
        bool m_bFlipped;
    };
    // The triangle (0, 1, 2) faces +z.
    const Case cases[] = {
        {"normals agree", {0, 0, 1}, false},
        {"normals against the face", {0, 0, -1}, true},
        {"normals perpendicular", {1, 0, 0}, false},
        {"just under 90 degrees", {1, 0, 0.05f}, false},
        {"just over 90 degrees", {1, 0, -0.05f}, true},
        {"zero normals", {0, 0, 0}, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_pName);
        NodeSkin skin;
        TestSkins::Fill(skin, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
        for (std::uint32_t i = 0; i < 3; ++i)
            SetNormal(skin, i, k.n[0], k.n[1], k.n[2]);
        skin.FixWindingByNormals();
        EXPECT_EQ(Indices(skin), k.m_bFlipped ? (std::vector<std::uint32_t>{0, 2, 1}) : (std::vector<std::uint32_t>{0, 1, 2}));
    }
}

TEST_F(NodeSkinQueriesTest, MakeDoubleSidedOneTriangle)
{
    NodeSkin skin;
    TestSkins::Fill(skin, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        SetNormal(skin, i, 0.6f, 0, 0.8f);
        skin.GetVertices()[i].m_afTangent[1] = 0.5f;
        // Bone ids 4, 5 and 6 differ per vertex, so the check on the copies would notice a
        // mixed-up order.
        skin.GetExtras()[i].m_nBoneId = static_cast<std::int32_t>(i) + 4;
    }
    skin.MakeDoubleSided(UnownedHostServices());
    ASSERT_EQ(skin.GetVertexCount(), 6u);
    // The copies follow the originals, so the back of (0, 1, 2) uses 3, 4, 5. Its last two corners
    // are swapped to face the other way, giving (3, 5, 4).
    EXPECT_EQ(Indices(skin), (std::vector<std::uint32_t>{0, 1, 2, 3, 5, 4}));
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        const NodeSkinVertex& front = skin.GetVertices()[i];
        const NodeSkinVertex& back = skin.GetVertices()[i + 3];
        EXPECT_EQ(front.m_afNormal[0], 0.6f);
        EXPECT_EQ(back.m_afNormal[0], -0.6f);
        EXPECT_EQ(back.m_afNormal[2], -0.8f);
        EXPECT_EQ(back.m_afTangent[1], 0.5f) << "tangent unchanged";
        EXPECT_EQ(back.m_afPosition[0], front.m_afPosition[0]);
        EXPECT_EQ(back.m_afPosition[1], front.m_afPosition[1]);
        EXPECT_EQ(skin.GetExtras()[i + 3].m_nBoneId, static_cast<std::int32_t>(i) + 4);
    }

    // Both sides now answer a ray.
    NodeSkinVertex v;
    NodeSkinVertexExtra e;
    float t = 0;
    // The ray comes from below and runs up, along the front's face direction. Front and back lie
    // in the same place, so the normal tells which one answered: -0.8 belongs to the back.
    EXPECT_TRUE(skin.RayCast(ZelVector3(0.2f, 0.2f, -1), ZelVector3(0, 0, 1), v, e, t, FLT_MAX, 0, false, false, 1.0f));
    EXPECT_FLOAT_EQ(v.m_afNormal[2], -0.8f);
}

TEST_F(NodeSkinQueriesTest, MakeDoubleSidedQuadsAndEmptySkins)
{
    NodeSkin skin;
    Square(skin);
    skin.MakeDoubleSided(UnownedHostServices());
    EXPECT_EQ(skin.GetVertexCount(), 8u);
    // With four original vertices the copies start at 4. The triangle (0, 1, 2) turns into (4, 6,
    // 5) and (0, 2, 3) into (4, 7, 6), while the quad becomes (4, 7, 6, 5).
    EXPECT_EQ(Indices(skin), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6}));
    EXPECT_EQ(Quads(skin), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 7, 6, 5}));

    // Without triangles there is nothing to give a back to, so the vertices are not doubled
    // either.
    NodeSkin noTriangles;
    TestSkins::Fill(noTriangles, {{0, 0, 0}, {1, 0, 0}}, {});
    noTriangles.MakeDoubleSided(UnownedHostServices());
    EXPECT_EQ(noTriangles.GetVertexCount(), 2u);
    NodeSkin empty;
    empty.MakeDoubleSided(UnownedHostServices());
    EXPECT_EQ(empty.GetVertexCount(), 0u);
}

TEST_F(NodeSkinQueriesTest, TranslateAndNearestPointDistance)
{
    NodeSkin skin;
    TestSkins::Fill(skin, {{1, 2, 3}, {4, 5, 6}}, {});
    skin.GetVertices()[0].m_afLodPosition[0] = 10;
    // The offset is subtracted, from the positions and the LOD positions alike: (1, 2, 3) becomes
    // (0, 1, 2), and the LOD value 10 becomes 9. The other vertex's LOD position was never set
    // here and goes from 0 to -1.
    skin.Translate(ZelVector3(1, 1, 1));
    EXPECT_EQ(skin.GetVertices()[0].m_afPosition[0], 0.0f);
    EXPECT_EQ(skin.GetVertices()[1].m_afPosition[2], 5.0f);
    EXPECT_EQ(skin.GetVertices()[0].m_afLodPosition[0], 9.0f);
    EXPECT_EQ(skin.GetVertices()[1].m_afLodPosition[1], -1.0f);
    skin.Translate(ZelVector3(0, 0, 0));
    EXPECT_EQ(skin.GetVertices()[0].m_afLodPosition[0], 9.0f);

    // Positions now (0, 1, 2) and (3, 4, 5).
    skin.StoreNearestPointDistance({ZelVector3(0, 1, 0), ZelVector3(3, 4, 8), ZelVector3(100, 0, 0)});
    // From (0, 1, 2) the nearest given point is (0, 1, 0), 2 away; from (3, 4, 5) it is (3, 4, 8),
    // 3 away.
    EXPECT_FLOAT_EQ(skin.GetVertices()[0].m_afDetailTexCoord[1], 2.0f);
    EXPECT_FLOAT_EQ(skin.GetVertices()[1].m_afDetailTexCoord[1], 3.0f);
    EXPECT_EQ(skin.GetVertices()[0].m_afDetailTexCoord[0], 0.0f) << "only float 15";
    // With no points to measure against, the old distances are not kept but replaced by FLT_MAX.
    skin.StoreNearestPointDistance({});
    EXPECT_EQ(skin.GetVertices()[0].m_afDetailTexCoord[1], FLT_MAX);
}

TEST_F(NodeSkinQueriesTest, BoundsSphereAndArea)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    NodeSkin skin;
    // Vertex 3 has a NaN coordinate, vertex 4 is not referenced.
    TestSkins::Fill(skin, {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {fNaN, 50, 50}, {-9, -9, -9}}, {0, 1, 2, 0, 1, 3});
    ZelBox box;
    // Triangle (0, 1, 3) does use the NaN vertex, yet its 50s must not show up either: the whole
    // vertex is left out, not just the bad coordinate.
    skin.ExpandBounds(box);
    EXPECT_EQ(box, ZelBox(0, 0, 0, 2, 3, 0));

    skin.SetAnchor(ZelVector3(10, 0, 0), true);
    // A box that already holds the origin. The anchor moves the skin to x 10 to 12, and the result
    // spans 0 to 12 because the given box is kept.
    ZelBox anchored(0, 0, 0, 0, 0, 0);
    skin.ExpandBounds(anchored);
    EXPECT_EQ(anchored, ZelBox(0, 0, 0, 12, 3, 0)) << "grows the given box";

    NodeSkin tri;
    // Two triangles that make up a 2 by 2 square: area 2 + 2 = 4, centre (1, 1, 0), and a radius
    // from there to a corner of sqrt(2).
    TestSkins::Fill(tri, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}}, {0, 1, 2, 1, 3, 2});
    EXPECT_FLOAT_EQ(tri.GetSurfaceArea(), 4.0f);
    float sphere[4] = {9, 9, 9, 9};
    EXPECT_FLOAT_EQ(tri.GetBoundingSphere(sphere), std::sqrt(2.0f));
    EXPECT_FLOAT_EQ(sphere[0], 1.0f);
    EXPECT_FLOAT_EQ(sphere[1], 1.0f);
    EXPECT_FLOAT_EQ(sphere[2], 0.0f);
    EXPECT_FLOAT_EQ(sphere[3], std::sqrt(2.0f));
    tri.SetAnchor(ZelVector3(0, 0, 5), true);
    tri.GetBoundingSphere(sphere);
    EXPECT_FLOAT_EQ(sphere[2], 5.0f);

    // The sphere still holds the values of the call before, so the zeros show that an empty skin
    // overwrites the output.
    NodeSkin empty;
    EXPECT_EQ(empty.GetBoundingSphere(sphere), 0.0f);
    EXPECT_EQ(sphere[0], 0.0f);
    EXPECT_EQ(sphere[3], 0.0f);
    EXPECT_EQ(empty.GetSurfaceArea(), 0.0f);
}

TEST_F(NodeSkinQueriesTest, RayCastOptions)
{
    // Triangle 0 at z = 0, triangle 1 at z = 1, both facing +z; normals of
    // triangle 1 point down (against its face).
    std::vector<Point> vPositions;
    std::vector<std::uint32_t> vIndices;
    TestSkins::AddTriangle(vPositions, vIndices, {0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    TestSkins::AddTriangle(vPositions, vIndices, {0, 0, 1}, {2, 0, 1}, {0, 2, 1});
    NodeSkin skin;
    TestSkins::Fill(skin, vPositions, vIndices);
    for (std::uint32_t i = 3; i < 6; ++i)
        SetNormal(skin, i, 0, 0, -1);
    const ZelVector3 down(0, 0, -1);

    struct Case
    {
        const char* m_pName;
        ZelVector3 o;
        float m_fMax;
        // Counts entries of the index list, not triangles: 3 is the start of triangle 1, and 4
        // lies inside it.
        std::uint32_t m_uiFirst;
        bool m_bAnchored, m_bStopEarly;
        // Upper limit for the hit normal's direction along the ray. Here triangle 0 gives -1 and
        // triangle 1 gives +1, so a limit of 1 takes both and a limit of 0 only triangle 0.
        float m_fFacing;
        bool m_bHit;
        float t;
    };
    // Rays from z = 5 reach triangle 1 after 4 and triangle 0 after 5. Stopping early returns
    // triangle 0 because it comes first in the list, though it is farther away. With a maximum of
    // 4.5 its 5 is too far, so the search goes on and finds 4.
    const Case cases[] = {
        {"nearest of both", ZelVector3(0.5f, 0.5f, 5), FLT_MAX, 0, false, false, 1.0f, true, 4.0f},
        // Normals of triangle 0 face up, against the ray; triangle 1's face along it.
        {"facing limit 0 keeps normals against the ray", ZelVector3(0.5f, 0.5f, 5), FLT_MAX, 0, false, false, 0.0f,
         true, 5.0f},
        {"stop early takes the first in order", ZelVector3(0.5f, 0.5f, 5), 100.0f, 0, false, true, 1.0f, true, 5.0f},
        {"stop early beyond the maximum goes on", ZelVector3(0.5f, 0.5f, 5), 4.5f, 0, false, true, 1.0f, true, 4.0f},
        {"from the second triangle on", ZelVector3(0.5f, 0.5f, 0.5f), FLT_MAX, 3, false, false, 1.0f, false, 0},
        {"first index inside a triangle starts there", ZelVector3(0.5f, 0.5f, 5), FLT_MAX, 4, false, false, 1.0f, true,
         4.0f},
        {"first index past the list", ZelVector3(0.5f, 0.5f, 5), FLT_MAX, 6, false, false, 1.0f, false, 0},
        {"first index far past the list", ZelVector3(0.5f, 0.5f, 5), FLT_MAX, 0xFFFFFFFFu, false, false, 1.0f, false, 0},
        {"between: the one behind is not taken", ZelVector3(0.5f, 0.5f, 0.5f), FLT_MAX, 0, false, false, 1.0f, true,
         0.5f},
        {"anchored: positions moved by the anchor", ZelVector3(10.5f, 0.5f, 5), FLT_MAX, 0, true, false, 1.0f, true,
         4.0f},
        {"not anchored ignores the anchor", ZelVector3(10.5f, 0.5f, 5), FLT_MAX, 0, false, false, 1.0f, false, 0},
    };
    // The anchor is set for all the cases, but only the one that passes m_bAnchored may see it.
    skin.SetAnchor(ZelVector3(10, 0, 0), false);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_pName);
        NodeSkinVertex v;
        NodeSkinVertexExtra e;
        // A value no hit can produce, so a miss can be shown to leave the output distance alone.
        float t = -3.0f;
        ASSERT_EQ(skin.RayCast(k.o, down, v, e, t, k.m_fMax, k.m_uiFirst, k.m_bAnchored, k.m_bStopEarly, k.m_fFacing),
                  k.m_bHit);
        EXPECT_EQ(t, k.m_bHit ? k.t : -3.0f);
        if (k.m_bHit)
        {
            // The hit position lies on the ray as given. In the anchored case x is therefore 10.5,
            // with the anchor included, and not the skin's own 0.5.
            EXPECT_FLOAT_EQ(v.m_afPosition[0], k.o.x);
            EXPECT_FLOAT_EQ(v.m_afPosition[2], k.o.z - k.t);
        }
    }
}

// The hit record of a ray cast is the barycentric blend of the hit
// triangle's corners in every carried field (both the plain and the octree
// cast), and leaves the fields it does not carry as the caller set them.
TEST_F(NodeSkinQueriesTest, RayHitBlendsEveryCarriedField)
{
    NodeSkin skin;
    TestSkins::Fill(skin, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2});
    struct Field
    {
        const char* m_pName;
        // Returns a reference, so the same table entry serves to fill the corners and to read the
        // blended result. Lambdas without captures convert to this plain function pointer.
        float& (*m_pAt)(NodeSkinVertex&, NodeSkinVertexExtra&);
    };
#define SKIN_FIELD(NAME, EXPR) {NAME, [](NodeSkinVertex& v, NodeSkinVertexExtra& e) -> float& { (void)v; (void)e; return EXPR; }}
    const Field fields[] = {
        SKIN_FIELD("base U", v.m_afTexCoord[0]),
        SKIN_FIELD("base V", v.m_afTexCoord[1]),
        SKIN_FIELD("wind extra 1", v.m_afWindNonBranch[0]),
        SKIN_FIELD("wind extra 2", v.m_afWindNonBranch[1]),
        SKIN_FIELD("wind extra 3", v.m_fWindNonBranchZ),
        SKIN_FIELD("tangent x", v.m_afTangent[0]),
        SKIN_FIELD("binormal y", v.m_afBinormal[1]),
        SKIN_FIELD("detail U", v.m_afDetailTexCoord[0]),
        SKIN_FIELD("detail V", v.m_afDetailTexCoord[1]),
        SKIN_FIELD("normal z", v.m_afNormal[2]),
        SKIN_FIELD("detail source U", e.m_afDetailSource[0]),
        SKIN_FIELD("detail source V", e.m_afDetailSource[1]),
        SKIN_FIELD("occlusion 0", e.m_afAmbientOcclusion[0]),
        SKIN_FIELD("occlusion 1", e.m_afAmbientOcclusion[1]),
        SKIN_FIELD("occlusion 2", e.m_afAmbientOcclusion[2]),
        SKIN_FIELD("occlusion factor", e.m_afAmbientOcclusion[3]),
        SKIN_FIELD("base U span low", e.m_afBaseUSpan[0]),
        SKIN_FIELD("base U span high", e.m_afBaseUSpan[1]),
        SKIN_FIELD("detail U span low", e.m_afDetailUSpan[0]),
        SKIN_FIELD("detail U span high", e.m_afDetailUSpan[1]),
    };
#undef SKIN_FIELD
    auto floatOf = [](NodeSkinVertex& v, NodeSkinVertexExtra& e, const Field& f) -> float& { return f.m_pAt(v, e); };
    // Corner k holds 1 + k + 10 x (field number) in every field.
    for (std::uint32_t k = 0; k < 3; ++k)
        for (size_t f = 0; f < std::size(fields); ++f)
            floatOf(skin.GetVertices()[k], skin.GetExtras()[k], fields[f]) =
                1.0f + static_cast<float>(k) + 10.0f * static_cast<float>(f);
    // (0.5, 0.5) has weights (0.5, 0.25, 0.25): the blend is 1.75 + 10 f.
    const ZelVector3 o(0.5f, 0.5f, 1.0f);
    const ZelVector3 d(0, 0, -1);
    // The box reaches beyond the triangle on all sides. The plain cast does not need the octree,
    // but building it once here serves both rounds of the loop.
    ASSERT_TRUE(skin.BuildOctree(UnownedHostServices(), ZelBox(-1, -1, -1, 3, 3, 1)));
    for (bool bOctree : {false, true})
    {
        SCOPED_TRACE(bOctree ? "octree" : "plain");
        NodeSkinVertex v;
        NodeSkinVertexExtra e;
        // The complete initialisation comes first, as it would otherwise be free to overwrite the
        // markers set below.
        v.InitComplete();
        v.m_afLodPosition[0] = -7.0f;
        v.m_afBlendTexCoord[2] = -8.0f;
        e.m_nBoneId = 42;
        e.m_afGrowthVelocity[1] = -9.0f;
        float t = 0.0f;
        ASSERT_TRUE(bOctree ? skin.RayCastOctree(o, d, v, e, t)
                            : skin.RayCast(o, d, v, e, t, FLT_MAX, 0, false, false, 1.0f));
        // For field 2 the corners hold 21, 22 and 23, so the blend is 10.5 + 5.5 + 5.75 = 21.75.
        // As the three weights differ from an even split, taking one corner or a plain average
        // would fail.
        for (size_t f = 0; f < std::size(fields); ++f)
            EXPECT_NEAR(1.75f + 10.0f * static_cast<float>(f), floatOf(v, e, fields[f]), 1e-4f) << fields[f].m_pName;
        EXPECT_EQ(-7.0f, v.m_afLodPosition[0]);
        EXPECT_EQ(-8.0f, v.m_afBlendTexCoord[2]);
        EXPECT_EQ(42, e.m_nBoneId);
        EXPECT_EQ(-9.0f, e.m_afGrowthVelocity[1]);
    }
}

TEST_F(NodeSkinQueriesTest, ClosestPointWithoutOctree)
{
    NodeSkin skin;
    TestSkins::Fill(skin, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2});
    ZelVector3 c(7, 7, 7);
    float fDistance = -1;
    // Without the plane cache the query cannot run.
    EXPECT_EQ(skin.FindClosestPoint(UnownedHostServices(), ZelVector3(0.5f, 0.5f, 1), c, fDistance), -1);
    EXPECT_EQ(m_app.CountConsole("<error>"), 1u);
    // A refused query leaves the distance as the caller set it, unlike a query that runs and finds
    // nothing, further down.
    EXPECT_EQ(fDistance, -1.0f);

    skin.BuildPlaneCache();
    EXPECT_EQ(skin.FindClosestPoint(UnownedHostServices(), ZelVector3(0.5f, 0.5f, 1), c, fDistance), 0);
    EXPECT_FLOAT_EQ(c.x, 0.5f);
    EXPECT_FLOAT_EQ(c.y, 0.5f);
    EXPECT_FLOAT_EQ(c.z, 0.0f);
    EXPECT_FLOAT_EQ(fDistance, 1.0f);
    // Beyond an edge: the nearest point of the edge.
    EXPECT_EQ(skin.FindClosestPoint(UnownedHostServices(), ZelVector3(3, -1, 0.5f), c, fDistance), 0);
    // The point lies beyond two edges at once in x and y, so the answer is the corner they share,
    // (2, 0, 0).
    EXPECT_FLOAT_EQ(c.x, 2.0f);
    EXPECT_FLOAT_EQ(c.y, 0.0f);

    c = ZelVector3(7, 7, 7);
    // The point is on the back of the only triangle, which does not count as a candidate. The
    // distance is still written, but the closest point keeps its 7s, so callers have to test for
    // -1 before using either.
    EXPECT_EQ(skin.FindClosestPoint(UnownedHostServices(), ZelVector3(0.5f, 0.5f, -1), c, fDistance), -1);
    EXPECT_FLOAT_EQ(fDistance, 1.8446743e19f);
    EXPECT_EQ(c.x, 7.0f);

    // A cache of the triangles before an edit is not read past its end.
    skin.MakeDoubleSided(UnownedHostServices());
    // Drops the error counted earlier in this test, so the count below belongs to the next call
    // alone.
    m_app.ClearRecords();
    EXPECT_EQ(skin.FindClosestPoint(UnownedHostServices(), ZelVector3(0.5f, 0.5f, -1), c, fDistance), -1);
    EXPECT_EQ(m_app.CountConsole("<error>"), 1u);
    skin.BuildPlaneCache();
    // The result is the triangle's first place in the index list, not its number: the back is the
    // second triangle and starts at 3.
    EXPECT_EQ(skin.FindClosestPoint(UnownedHostServices(), ZelVector3(0.5f, 0.5f, -1), c, fDistance), 3);
    EXPECT_FLOAT_EQ(fDistance, 1.0f);
}

TEST_F(NodeSkinQueriesTest, OctreeLifecycle)
{
    NodeSkin skin;
    TestSkins::Fill(skin, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 1, 2});
    NodeSkinVertex v;
    NodeSkinVertexExtra e;
    float t = -1;
    std::vector<OctreeRayHit> vHits;
    const ZelVector3 o(0.5f, 0.5f, 1), d(0, 0, -1);

    // Without an octree the octree queries do nothing.
    EXPECT_FALSE(skin.RayCastOctree(o, d, v, e, t));
    skin.RayCastAll(o, d, vHits);
    EXPECT_TRUE(vHits.empty());

    // A default box is refused with an error and leaves no octree behind.
    EXPECT_FALSE(skin.BuildOctree(UnownedHostServices(), ZelBox()));
    EXPECT_EQ(skin.GetOctree(), nullptr);
    EXPECT_EQ(m_app.CountConsole("<error>"), 1u);

    ASSERT_TRUE(skin.BuildOctree(UnownedHostServices(), ZelBox(-1, -1, -1, 3, 3, 1)));
    EXPECT_TRUE(skin.RayCastOctree(o, d, v, e, t));
    // Copies do not share or copy the octree; assignment and FreeAll release it.
    NodeSkin copy(skin);
    EXPECT_EQ(copy.GetOctree(), nullptr);
    // Gives the copy an octree of its own, so that the assignment below has one to release.
    copy.BuildOctree(UnownedHostServices(), ZelBox(-1, -1, -1, 3, 3, 1));
    copy = skin;
    EXPECT_EQ(copy.GetOctree(), nullptr);
    skin.FreeAll();
    EXPECT_EQ(skin.GetOctree(), nullptr);
    EXPECT_FALSE(skin.RayCastOctree(o, d, v, e, t));
}

TEST_F(NodeSkinQueriesTest, VertexOrderForWelding)
{
    // Both start out equal, and equal vertices must compare as not less in either direction, or a
    // map would never find them as one key.
    NodeSkinVertex a, b;
    a.InitComplete();
    b.InitComplete();
    NodeSkinVertex::Less less;
    EXPECT_FALSE(less(a, b));
    EXPECT_FALSE(less(b, a));

    // The last float decides when all before are equal.
    b.m_afNormal[2] = 2.0f;
    EXPECT_TRUE(less(a, b));
    EXPECT_FALSE(less(b, a));
    // An earlier float wins over later ones.
    a.m_afPosition[1] = -1.0f;
    EXPECT_TRUE(less(a, b));
    // Now b is less through the earlier position, even though its normal, compared later, is still
    // the larger one.
    a.m_afPosition[1] = 1.0f;
    EXPECT_FALSE(less(a, b));
    EXPECT_TRUE(less(b, a));
    // A NaN compares neither way and the next float decides.
    a = NodeSkinVertex();
    b = NodeSkinVertex();
    a.InitComplete();
    b.InitComplete();
    a.m_afPosition[0] = std::numeric_limits<float>::quiet_NaN();
    b.m_afPosition[1] = 1.0f;
    // The NaN in the first float settles nothing in either direction, so the second decides: a's
    // value there is below b's 1.
    EXPECT_TRUE(less(a, b));
    EXPECT_FALSE(less(b, a));

    // Usable as a welding map's order.
    std::map<NodeSkinVertex, int, NodeSkinVertex::Less> weld;
    NodeSkinVertex c;
    c.InitComplete();
    weld[c] = 1;
    // An equal key overwrites the entry instead of adding one. The changed texture coordinate then
    // makes a second key, hence the size of 2.
    weld[c] = 2;
    c.m_afTexCoord[0] = 0.5f;
    weld[c] = 3;
    EXPECT_EQ(weld.size(), 2u);
}
