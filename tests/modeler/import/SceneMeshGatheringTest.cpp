// Scene meshes gathered into a mesh level on hand-made records: placement by
// the node's transform and geometric offset, normals turned but not scaled,
// one weld per node, and damaged triangles skipped.

#include "../assets/MeshBaseline.h"
#include "RecordingSysApp.h"
#include "TestDataFiles.h"
#include "geometry/MeshVertexLess.h"
#include "geometry/SMeshLod.h"
#include "import/CFbxScenePreview.h"
#include "import/SImportedScene.h"
#include "import/SceneMeshGathering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
ZelMatrix4 Translation(float x, float y, float z)
{
    ZelMatrix4 m;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

ZelMatrix4 Scale(float s)
{
    ZelMatrix4 m;
    m[0] = m[5] = m[10] = s;
    return m;
}

// A triangle with one normal (0, 0, 1) and texture coordinates per point.
SSceneMesh Triangle(const char* pName)
{
    SSceneMesh mesh;
    mesh.Name = pName;
    mesh.Points = {ZelVector3(0, 0, 0), ZelVector3(1, 0, 0), ZelVector3(0, 1, 0)};
    mesh.Normals.assign(3, ZelVector3(0, 0, 1));
    mesh.UvSets = {{0, 0, 1, 0, 0, 1}};
    mesh.Triangles = {0, 1, 2};
    return mesh;
}

int AddNode(SImportedScene& scene, int nParent, const ZelMatrix4& local, SceneAttribute eAttribute)
{
    SSceneNode node;
    node.Parent = nParent;
    node.Steps.push_back(SSceneTransformStep{"Local", local});
    node.Attribute = eAttribute;
    scene.Nodes.push_back(node);
    const int nNode = static_cast<int>(scene.Nodes.size()) - 1;
    if (nParent >= 0)
        scene.Nodes[static_cast<size_t>(nParent)].Children.push_back(nNode);
    return nNode;
}

std::vector<float> Positions(const SMeshLod& lod)
{
    std::vector<float> out;
    for (const SMeshVertex& v : lod.Vertices)
        out.insert(out.end(), {v.Position.x, v.Position.y, v.Position.z});
    return out;
}
} // namespace

// Root -> camera "Cam" (scaled by 2, moved up 1) -> mesh node "Leaf" with a
// geometric offset (0, 0, 5) -> mesh node "Child": the offset moves only
// Leaf's own mesh, the scale reaches positions but not normals, and a
// camera's mesh children are gathered.
TEST(SceneMeshGathering, TransformsPlaceEachNodesMeshes)
{
    RecordingSysApp app;
    SImportedScene scene;
    const int nRoot = AddNode(scene, -1, ZelMatrix4(), SceneAttribute::None);
    const int nCam = AddNode(scene, nRoot, [] {
        ZelMatrix4 m = Scale(2.0f);
        m[14] = 1.0f;
        return m;
    }(), SceneAttribute::Camera);
    const int nLeaf = AddNode(scene, nCam, ZelMatrix4(), SceneAttribute::Mesh);
    const int nChild = AddNode(scene, nLeaf, Translation(10, 0, 0), SceneAttribute::Mesh);
    scene.Nodes[static_cast<size_t>(nLeaf)].GeometricOffset = Translation(0, 0, 5);
    scene.Meshes = {Triangle("leaf"), Triangle("child")};
    scene.Nodes[static_cast<size_t>(nLeaf)].Meshes = {0};
    scene.Nodes[static_cast<size_t>(nChild)].Meshes = {1};

    SMeshLod lod;
    lod.Vertices.resize(1); // vertices already held stay, new indices follow them
    GatherNodeMeshes(scene, nRoot, 0, -1, lod);
    EXPECT_EQ(Positions(lod), (std::vector<float>{0, 0, 0, 0, 0, 11, 0, 2, 11, 2, 0, 11,
                                                  20, 0, 1, 20, 2, 1, 22, 0, 1}));
    EXPECT_EQ(lod.Indices, (std::vector<uint32_t>{1, 3, 2, 4, 6, 5}));
    for (size_t i = 1; i < lod.Vertices.size(); ++i)
    {
        const SMeshVertex& v = lod.Vertices[i];
        EXPECT_EQ((std::vector<float>{v.Normal.x, v.Normal.y, v.Normal.z, v.Color[0], v.Color[1], v.Color[2]}),
                  (std::vector<float>{0, 0, 1, 1, 1, 1}));
    }
    // Point 2's texture coordinates; one set leaves the second at zero.
    EXPECT_EQ(lod.Vertices[2].TexCoords[1], 1.0f);
    EXPECT_EQ(lod.Vertices[2].TexCoords2[1], 0.0f);
}

// The meshes of one node weld together (the import splits a mesh per
// material); equal vertices of two nodes stay two. A triangle naming a
// missing point is skipped with a warning.
TEST(SceneMeshGathering, OneWeldPerNodeAndDamagedTrianglesSkipped)
{
    RecordingSysApp app;
    SImportedScene scene;
    const int nRoot = AddNode(scene, -1, ZelMatrix4(), SceneAttribute::Mesh);
    const int nOther = AddNode(scene, nRoot, ZelMatrix4(), SceneAttribute::Mesh);
    SSceneMesh damaged = Triangle("damaged");
    damaged.Triangles = {0, 2, 1, 0, 1, 7};
    damaged.Normals.clear();
    scene.Meshes = {Triangle("first"), Triangle("second"), damaged};
    scene.Nodes[static_cast<size_t>(nRoot)].Meshes = {0, 1};
    scene.Nodes[static_cast<size_t>(nOther)].Meshes = {2};

    SMeshLod lod;
    GatherNodeMeshes(scene, nRoot, 0, -1, lod);
    EXPECT_EQ(lod.Vertices.size(), 6u);
    EXPECT_EQ(lod.Indices, (std::vector<uint32_t>{0, 2, 1, 0, 2, 1, 3, 4, 5}));
    EXPECT_EQ(lod.Vertices[3].Normal.z, 0.0f);
    EXPECT_EQ(app.ConsoleText(), "<warning>Scene mesh [damaged]: polygon 1 refers to a missing point; it was skipped.\n");
}

// Stored scenes with deformers, gathered through the preview: a skinned
// triangle whose bone rises 2 along the file's Z over the first second, and
// a triangle with a morph target 4 up the file's Z weighted 50 % at the start
// and 100 % after a second. The files are Y-up, so the file's Z is the
// gathered -Y. Without a selected stack the morph weights have no curve.
TEST(SceneMeshGathering, StoredScenesDeformToTheCurrentTime)
{
    const struct
    {
        const char* m_pFile;
        bool m_bSelectStack;
        int m_nFrame;
        float m_fY; // of every gathered point
    } kCases[] = {
        {"skinned_triangle.gltf", false, 0, 0.0f}, // bind pose: unskinned positions
        {"skinned_triangle.gltf", true, 15, -1.0f},
        {"skinned_triangle.gltf", true, 30, -2.0f},
        {"morph_triangle.gltf", false, 0, 0.0f},
        {"morph_triangle.gltf", true, 0, -2.0f}, // 50 %: halfway
        {"morph_triangle.gltf", true, 30, -4.0f},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(std::string(c.m_pFile) + " frame " + std::to_string(c.m_nFrame));
        const std::string strFile = TestDataPath(std::string("scenes/") + c.m_pFile);
        CFbxScenePreview preview(strFile.c_str(), 720, 486);
        ASSERT_TRUE(preview.LoadFile()) << preview.GetImportError();
        if (c.m_bSelectStack)
        {
            ASSERT_TRUE(preview.SetCurrentAnimStack(0));
            preview.SetCurrentFrame(c.m_nFrame);
        }
        SMeshLod lod;
        preview.GatherMeshes(lod);
        ASSERT_EQ(lod.Vertices.size(), 3u);
        std::vector<float> expected = {0, c.m_fY, 0, 0, c.m_fY, 1, 1, c.m_fY, 0};
        const std::vector<float> actual = Positions(lod);
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1.0e-5f) << i;
        EXPECT_EQ(lod.Indices, (std::vector<uint32_t>{0, 2, 1}));
    }
}

namespace
{
// A unit cube as the import delivers it: one point per polygon corner (36),
// twelve triangles. Faced: each face's own normal and texture coordinates
// by the corner's place in the face; smooth: one normal per cube corner and
// no texture coordinates.
SSceneMesh Cube(bool bFaced)
{
    // Per face: normal axis and sign; corners as (u, v) on the face.
    const float afSquare[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const int anCorners[6] = {0, 1, 2, 0, 2, 3};
    SSceneMesh mesh;
    mesh.Name = "cube";
    std::vector<float> uvs;
    for (int nAxis = 0; nAxis < 3; ++nAxis)
    {
        for (float fSide : {0.0f, 1.0f})
        {
            for (int c : anCorners)
            {
                float afPoint[3];
                afPoint[nAxis] = fSide;
                afPoint[(nAxis + 1) % 3] = afSquare[c][0];
                afPoint[(nAxis + 2) % 3] = afSquare[c][1];
                const ZelVector3 point(afPoint[0], afPoint[1], afPoint[2]);
                ZelVector3 normal;
                if (bFaced)
                {
                    float afNormal[3] = {0, 0, 0};
                    afNormal[nAxis] = fSide * 2.0f - 1.0f;
                    normal = ZelVector3(afNormal[0], afNormal[1], afNormal[2]);
                    uvs.insert(uvs.end(), {afSquare[c][0], afSquare[c][1]});
                }
                else
                {
                    normal = Normalised(point - ZelVector3(0.5f, 0.5f, 0.5f));
                }
                mesh.Triangles.push_back(static_cast<uint32_t>(mesh.Points.size()));
                mesh.Points.push_back(point);
                mesh.Normals.push_back(normal);
            }
        }
    }
    if (bFaced)
        mesh.UvSets = {uvs};
    return mesh;
}
} // namespace

// Corners weld by their whole data: a cube with a normal per face keeps four
// vertices per face, a smooth one without texture coordinates one per cube
// corner. Vertices come out in weld order, indices in corner order.
TEST(SceneMeshGathering, CubesWeldByCornerData)
{
    const struct
    {
        bool m_bFaced;
        size_t m_nVertices;
    } kCases[] = {{true, 24}, {false, 8}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_bFaced ? "faced" : "smooth");
        SImportedScene scene;
        AddNode(scene, -1, ZelMatrix4(), SceneAttribute::Mesh);
        scene.Meshes = {Cube(c.m_bFaced)};
        scene.Nodes[0].Meshes = {0};
        SMeshLod lod;
        GatherNodeMeshes(scene, 0, 0, -1, lod);
        ASSERT_EQ(lod.Vertices.size(), c.m_nVertices);
        ASSERT_EQ(lod.Indices.size(), 36u);
        for (size_t i = 1; i < lod.Vertices.size(); ++i)
            EXPECT_TRUE(MeshVertexLess(lod.Vertices[i - 1], lod.Vertices[i])) << i;
        const SSceneMesh& cube = scene.Meshes[0];
        for (size_t i = 0; i < 36; ++i)
        {
            const SMeshVertex& v = lod.Vertices[lod.Indices[i]];
            EXPECT_EQ(v.Position, cube.Points[i]) << i;
            EXPECT_EQ(v.Normal, cube.Normals[i]) << i;
            if (c.m_bFaced)
            {
                EXPECT_EQ(v.TexCoords[0], cube.UvSets[0][2 * i]) << i;
            }
        }
    }
}

// Two texture coordinate sets: corners differing only in the second stay
// two vertices; everything the gather does not write is zero.
TEST(SceneMeshGathering, SecondCoordinatesKeepCornersApartAndTheRestIsZero)
{
    SImportedScene scene;
    AddNode(scene, -1, ZelMatrix4(), SceneAttribute::Mesh);
    SSceneMesh mesh = Triangle("two sets");
    mesh.Points.push_back(mesh.Points[0]);
    mesh.Normals.push_back(mesh.Normals[0]);
    mesh.UvSets[0].insert(mesh.UvSets[0].end(), {0, 0});
    mesh.UvSets.push_back({0.25f, 0.5f, 0, 0, 0, 0, 0.75f, 0.5f});
    mesh.Triangles = {0, 1, 2, 3, 1, 2};
    scene.Meshes = {mesh};
    scene.Nodes[0].Meshes = {0};
    SMeshLod lod;
    GatherNodeMeshes(scene, 0, 0, -1, lod);
    ASSERT_EQ(lod.Vertices.size(), 4u);
    EXPECT_EQ(lod.Indices, (std::vector<uint32_t>{0, 3, 2, 1, 3, 2}));
    EXPECT_EQ(lod.Vertices[0].TexCoords2[0], 0.25f);
    EXPECT_EQ(lod.Vertices[1].TexCoords2[0], 0.75f);
    for (const SMeshVertex& v : lod.Vertices)
    {
        const float* pFloats = &v.Position.x;
        for (int f = 6; f < 12; ++f)
            EXPECT_EQ(pFloats[f], 0.0f) << f;
        for (int f = 19; f < 37; ++f)
            EXPECT_EQ(pFloats[f], 0.0f) << f;
    }
}

// A preview that read nothing, or has not read yet, adds nothing.
TEST(SceneMeshGathering, PreviewsWithoutASceneAddNothing)
{
    const std::string strMissing = TestDataPath("scenes/no_such_scene.fbx");
    CFbxScenePreview missing(strMissing.c_str(), 720, 486);
    ASSERT_EQ(missing.GetState(), NotLoaded);
    const std::string strFile = TestDataPath("scenes/zup_scene.fbx");
    CFbxScenePreview pending(strFile.c_str(), 720, 486);
    ASSERT_EQ(pending.GetState(), ImportPending);
    for (CFbxScenePreview* pPreview : {&missing, &pending})
    {
        SMeshLod lod;
        lod.Vertices.resize(2);
        lod.Indices = {1, 0, 1};
        pPreview->GatherMeshes(lod);
        EXPECT_EQ(lod.Vertices.size(), 2u);
        EXPECT_EQ(lod.Indices, (std::vector<uint32_t>{1, 0, 1}));
    }
}

// Whole gathers of stored scenes against stored results: nested nodes, a
// geometric offset and a camera's mesh child in a Y-up file; a morph halfway
// through its animation.
TEST(SceneMeshGathering, StoredScenesGatherToTheirStoredLevels)
{
    const struct
    {
        const char* m_pFile;
        int m_nFrame; // with the first stack selected; -1 for none
        const char* m_pBaseline;
    } kCases[] = {
        {"scenes/yup_scene.fbx", -1, "meshes/yup_scene_gathered.txt"},
        {"scenes/morph_triangle.gltf", 15, "meshes/morph_triangle_gathered.txt"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pFile);
        const std::string strFile = TestDataPath(c.m_pFile);
        CFbxScenePreview preview(strFile.c_str(), 720, 486);
        ASSERT_TRUE(preview.LoadFile()) << preview.GetImportError();
        if (c.m_nFrame >= 0)
        {
            ASSERT_TRUE(preview.SetCurrentAnimStack(0));
            preview.SetCurrentFrame(c.m_nFrame);
        }
        SMeshLod lod;
        preview.GatherMeshes(lod);
        ASSERT_FALSE(lod.Vertices.empty());
        MeshBaseline::ExpectMatchesStored(MeshBaseline::Dump(lod), c.m_pBaseline);
    }
}
