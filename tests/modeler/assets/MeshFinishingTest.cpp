// Finishing a mesh level: the frame mapping and winding, degenerate faces,
// FixWinding, measuring and unit size, and the vertex frames.

#include "MeshTestUtil.h"
#include "assets/MeshFinishing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace MeshTest;

namespace
{
std::vector<float> Floats(const ZelVector3& v)
{
    return {v.x, v.y, v.z};
}

std::vector<float> Box(const float* box)
{
    return std::vector<float>(box, box + 6);
}

// The corners of an axis-aligned cube from lo to hi as its eight vertices,
// with one triangle so that the level is not empty of faces.
SMeshLod Cube(float lo, float hi)
{
    std::vector<SMeshVertex> vertices;
    for (int i = 0; i < 8; ++i)
        vertices.push_back(Vertex(ZelVector3((i & 1) ? hi : lo, (i & 2) ? hi : lo, (i & 4) ? hi : lo)));
    return Lod(vertices, {0, 1, 3});
}
} // namespace

TEST(MeshFinishing, OrientFlipAndFlipNormalsMapTheMeshAndDecideTheWinding)
{
    struct Case
    {
        int orient;
        int flip;
        bool flipNormals;
        std::vector<float> mapped; // of (1, 2, 3)
        bool reversed;
    };
    const Case cases[] = {
        {0, 0, false, {1, 2, 3}, false},   {1, 0, false, {1, 3, 2}, true},    {2, 0, false, {2, 1, 3}, true},
        {3, 0, false, {2, -3, -1}, false}, {4, 0, false, {-3, 1, -2}, false}, {5, 0, false, {3, 2, 1}, true},
        {6, 0, false, {1, 2, 3}, false},   {7, 0, false, {1, -3, 2}, false},  {8, 0, false, {1, 2, -3}, true},
        {9, 0, false, {1, 3, 2}, true},    {42, 0, false, {1, 2, 3}, false},  {6, 1, false, {-1, 2, 3}, true},
        {6, 4, false, {-1, -2, 3}, false}, {6, 4, true, {-1, -2, 3}, true},   {6, 7, false, {-1, -2, -3}, true},
        {7, 6, false, {1, 3, -2}, false},  {6, 99, false, {1, 2, 3}, false},  {9, 0, true, {1, 3, 2}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "Orient " << c.orient << " Flip " << c.flip << " FlipNormals "
                                        << c.flipNormals);
        SMeshAsset mesh;
        mesh.Orient = c.orient;
        mesh.Flip = c.flip;
        mesh.FlipNormals = c.flipNormals;
        const ZelVector3 p(1, 2, 3);
        mesh.Lods[0] = Lod({Vertex(p, p), Vertex(ZelVector3(), p), Vertex(ZelVector3(1, 0, 0), p),
                            Vertex(ZelVector3(0, 1, 0), p)},
                           {0, 1, 2});
        mesh.Lods[0].QuadIndices = {1, 2, 0, 3};
        FinishMeshLod(mesh, 0);
        const SMeshLod& lod = mesh.Lods[0];
        const ZelVector3& q = lod.Vertices[0].Position;
        const float scale = lod.OrigScale;
        EXPECT_EQ((std::vector<float>{q.x * scale, q.y * scale, q.z * scale}), c.mapped);
        // Normals follow the mapping without renormalising; FlipNormals negates them.
        const float sign = c.flipNormals ? -1.0f : 1.0f;
        EXPECT_EQ(Floats(lod.Vertices[0].Normal),
                  (std::vector<float>{sign * c.mapped[0], sign * c.mapped[1], sign * c.mapped[2]}));
        EXPECT_EQ(lod.Indices, c.reversed ? (std::vector<uint32_t>{0, 2, 1}) : (std::vector<uint32_t>{0, 1, 2}));
        EXPECT_EQ(lod.QuadIndices,
                  c.reversed ? (std::vector<uint32_t>{1, 3, 0, 2}) : (std::vector<uint32_t>{1, 2, 0, 3}));
    }
}

TEST(MeshFinishing, DegenerateFacesGoAndTheRestKeepTheirOrder)
{
    SMeshAsset mesh;
    // 0-3 a unit square in the XY plane, 4 on the line through 0 and 1.
    mesh.Lods[0] = Lod({Vertex(ZelVector3(0, 0, 0)), Vertex(ZelVector3(1, 0, 0)), Vertex(ZelVector3(1, 1, 0)),
                        Vertex(ZelVector3(0, 1, 0)), Vertex(ZelVector3(2, 0, 0))},
                       {0, 1, 2, /*two equal corners*/ 0, 0, 2, /*collinear*/ 0, 1, 4, 0, 2, 3,
                        /*out of range*/ 0, 1, 9, /*incomplete*/ 1, 2});
    mesh.Lods[0].QuadIndices = {0, 1, 2, 2,           // one degenerate half: kept
                                0, 1, 4, 4,           // both halves degenerate: removed
                                0, 1, 2, 3,           // kept
                                0, 1, 3, 2,           // halves of opposite facing cancel out: removed
                                0, 1, 2, 7, /*incomplete*/ 3};
    FinishMeshLod(mesh, 0);
    EXPECT_EQ(mesh.Lods[0].Indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.Lods[0].QuadIndices, (std::vector<uint32_t>{0, 1, 2, 2, 0, 1, 2, 3}));
}

TEST(MeshFinishing, FixWindingTurnsFacesBeyondNinetyDegreesFromTheirNormals)
{
    struct Case
    {
        ZelVector3 normal;
        bool turned;
    };
    // The face normal of (0, 1, 2) is +Z.
    const Case cases[] = {
        {ZelVector3(0, 0, 1), false},     {ZelVector3(0, 0, -1), true},   {ZelVector3(1, 0, 0), false},
        {ZelVector3(1, 0, -0.01f), true}, {ZelVector3(1, 0, 0.01f), false}, {ZelVector3(0, 0, 0), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.normal.x << " " << c.normal.y << " " << c.normal.z);
        for (bool fix : {false, true})
        {
            SMeshAsset mesh;
            mesh.FixWinding = fix;
            mesh.Lods[0] = Lod({Vertex(ZelVector3(0, 0, 0), c.normal), Vertex(ZelVector3(1, 0, 0), c.normal),
                                Vertex(ZelVector3(0, 1, 0), c.normal), Vertex(ZelVector3(1, 1, 0), c.normal)},
                               {0, 1, 2});
            mesh.Lods[0].QuadIndices = {0, 1, 3, 2};
            FinishMeshLod(mesh, 0);
            const bool turned = fix && c.turned;
            EXPECT_EQ(mesh.Lods[0].Indices,
                      turned ? (std::vector<uint32_t>{0, 2, 1}) : (std::vector<uint32_t>{0, 1, 2}));
            EXPECT_EQ(mesh.Lods[0].QuadIndices,
                      turned ? (std::vector<uint32_t>{0, 2, 3, 1}) : (std::vector<uint32_t>{0, 1, 3, 2}));
        }
    }
}

TEST(MeshFinishing, LevelsAreMeasuredFromTheOriginAndScaledToUnitSize)
{
    {
        SMeshAsset mesh;
        mesh.Lods[0] = Cube(1, 3);
        FinishMeshLod(mesh, 0);
        EXPECT_EQ(Box(mesh.Lods[0].OrigExtents), (std::vector<float>{0, 0, 0, 3, 3, 3}));
        EXPECT_EQ(mesh.Lods[0].OrigScale, 3.0f);
        EXPECT_EQ(Box(mesh.Lods[0].Extents), (std::vector<float>{0, 0, 0, 1, 1, 1}));
    }
    for (float lo : {-1.0f, 0.0f})
    {
        SMeshAsset mesh;
        mesh.Lods[0] = Cube(lo, lo + 2);
        FinishMeshLod(mesh, 0);
        EXPECT_EQ(mesh.Lods[0].OrigScale, 2.0f);
        const float corner = (lo + 2) / 2;
        EXPECT_EQ(Floats(mesh.Lods[0].Vertices[7].Position), (std::vector<float>{corner, corner, corner}));
        EXPECT_EQ(mesh.Lods[0].Extents[3], (lo + 2) / 2);
    }
}

TEST(MeshFinishing, LaterLevelsAreMeasuredAgainstLevelZero)
{
    struct Case
    {
        float level1Half;
        bool unitized;
        float expectedCorner; // level 1's largest position after finishing
        float expectedScale;
    };
    // Level 0 is the cube from -1 to 1 (size 2, corner 0.5).
    const Case cases[] = {
        {0.5f, false, 0.25f, 2.0f}, {0.5f, true, 0.25f, 2.0f}, // inside: stays half
        {2.0f, false, 1.0f, 4.0f},  {2.0f, true, 0.5f, 4.0f},  // beyond: own size only when unitized
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.level1Half << (c.unitized ? " unitized" : ""));
        SMeshAsset mesh;
        mesh.Unitized = c.unitized;
        mesh.Lods[0] = Cube(-1, 1);
        mesh.Lods[1] = Cube(-c.level1Half, c.level1Half);
        FinishMeshLod(mesh, 0);
        FinishMeshLod(mesh, 1);
        EXPECT_EQ(mesh.Lods[0].Vertices[7].Position.x, 0.5f);
        EXPECT_EQ(mesh.Lods[1].Vertices[7].Position.x, c.expectedCorner);
        EXPECT_EQ(mesh.Lods[1].OrigScale, c.expectedScale);
    }

    // Empty levels: zero boxes and scale 0.
    SMeshAsset mesh;
    FinishMeshLod(mesh, 0);
    FinishMeshLod(mesh, 2);
    for (int level : {0, 2})
    {
        EXPECT_EQ(Box(mesh.Lods[level].OrigExtents), std::vector<float>(6, 0.0f));
        EXPECT_EQ(Box(mesh.Lods[level].Extents), std::vector<float>(6, 0.0f));
        EXPECT_EQ(mesh.Lods[level].OrigScale, 0.0f);
    }
    FinishMeshLod(mesh, 3); // no such level: nothing happens
}

TEST(MeshFinishing, VertexFramesFollowTheTextureDirectionsOrAreRepaired)
{
    struct Case
    {
        const char* what;
        ZelVector3 normal;
        float uSign;                  // u = uSign x, v = y; 0 keeps the texture coordinates constant
        std::vector<float> tangent;
        std::vector<float> binormal;
    };
    const Case cases[] = {
        {"u along x", ZelVector3(0, 0, 1), 1.0f, {0, 1, 0}, {1, 0, 0}},
        {"u mirrored", ZelVector3(0, 0, 1), -1.0f, {0, 1, 0}, {-1, 0, 0}},
        {"constant, normal Z", ZelVector3(0, 0, 1), 0.0f, {0, 1, 0}, {1, 0, 0}},
        {"constant, normal X", ZelVector3(1, 0, 0), 0.0f, {0, 0, 1}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SMeshAsset mesh;
        std::vector<SMeshVertex> vertices;
        for (const ZelVector3& p : {ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(0, 1, 0)})
            vertices.push_back(Vertex(p, c.normal, c.uSign * p.x, c.uSign == 0.0f ? 0.0f : p.y));
        mesh.Lods[0] = Lod(vertices, {0, 1, 2});
        FinishMeshLod(mesh, 0);
        for (const SMeshVertex& v : mesh.Lods[0].Vertices)
        {
            EXPECT_EQ(Floats(v.Tangent), c.tangent);
            EXPECT_EQ(Floats(v.Binormal), c.binormal);
        }
    }

    // A sound frame is left as it is, a short one rebuilt.
    SMeshVertex v = Vertex(ZelVector3(), ZelVector3(0, 0, 1));
    v.Tangent = ZelVector3(0.2f, 0, 0);
    v.Binormal = ZelVector3(0, 0.3f, 0);
    RepairVertexFrame(v);
    EXPECT_EQ(Floats(v.Tangent), (std::vector<float>{0.2f, 0, 0}));
    v.Binormal = ZelVector3(0, 0.05f, 0);
    RepairVertexFrame(v);
    EXPECT_EQ(Floats(v.Tangent), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(Floats(v.Binormal), (std::vector<float>{1, 0, 0}));
}

// Whether a face is degenerate depends on its shape alone: the same faces
// stay at every size of the mesh, and the count of triangles that go comes
// back.
TEST(MeshFinishing, DegenerateFacesAreToldByShapeAtEverySize)
{
    for (float scale : {1e-7f, 1e-4f, 0.019f, 1.0f, 1e4f, 1e7f})
    {
        SCOPED_TRACE(scale);
        SMeshAsset mesh;
        // 0-2 a right triangle, 3 on the line through 0 and 1, 4 the tip of
        // a thin but sound triangle, 5 a square's fourth corner.
        const float points[6][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 0.001f}, {1, 1}};
        std::vector<SMeshVertex> vertices;
        for (const auto& p : points)
            vertices.push_back(Vertex(ZelVector3(p[0] * scale, p[1] * scale, 0)));
        mesh.Lods[0] = Lod(vertices, {0, 1, 2, /*collinear*/ 0, 1, 3, /*thin*/ 0, 3, 4});
        mesh.Lods[0].QuadIndices = {0, 1, 5, 2, /*flat*/ 0, 1, 3, 1};
        EXPECT_EQ(FinishMeshLod(mesh, 0), 1u);
        EXPECT_EQ(mesh.Lods[0].Indices, (std::vector<uint32_t>{0, 1, 2, 0, 3, 4}));
        EXPECT_EQ(mesh.Lods[0].QuadIndices, (std::vector<uint32_t>{0, 1, 5, 2}));
    }
}

// A frame or normal that is not a number is rebuilt rather than kept.
TEST(MeshFinishing, AFrameThatIsNotANumberIsRepaired)
{
    SMeshVertex v = Vertex(ZelVector3(), ZelVector3(0, 0, 1));
    v.Tangent = ZelVector3(NAN, 0, 0);
    v.Binormal = ZelVector3(0, 1, 0);
    RepairVertexFrame(v);
    EXPECT_EQ(Floats(v.Tangent), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(Floats(v.Binormal), (std::vector<float>{1, 0, 0}));
}
