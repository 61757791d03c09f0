// Scene files read into records: axes turned Z-up as the file declares them,
// units kept, helper nodes of the import library folded away, and damaged
// files refused with the library's message.

#include "GltfTestFile.h"
#include "ImportTestSupport.h"
#include "TestDataFiles.h"

#include "import/CFbxScenePreview.h"
#include "import/CSceneFileReader.h"
#include "import/SceneAxisConversion.h"
#include "import/SceneCameraOptics.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sys/wait.h>

using namespace import_test;

namespace
{
struct AxisCase
{
    const char* m_pFile;
    const char* m_pMarker;
    bool m_bConverted;
    double m_dUnitScale; // centimetres per file unit
};

void PrintTo(const AxisCase& axisCase, std::ostream* pOut)
{
    *pOut << axisCase.m_pFile;
}

class SceneFileAxes : public ::testing::TestWithParam<AxisCase>
{
};

const AxisCase kAxisCases[] = {
    {"scenes/yup_scene.fbx", "Marker", true, 100.0},
    {"scenes/zup_scene.fbx", "Marker", false, 1.0},
    {"scenes/yup_scene.dae", "marker", true, 1.0},
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Fixtures, SceneFileAxes, ::testing::ValuesIn(kAxisCases),
                         [](const ::testing::TestParamInfo<AxisCase>& info) {
                             std::string strName = std::filesystem::path(info.param.m_pFile).filename().string();
                             for (char& c : strName)
                             {
                                 if (c == '.')
                                     c = '_';
                             }
                             return strName;
                         });

// A marker at (0, 1, 0) of a Y-up file lands on +Z; the Z-up file keeps it
// on +Y; the value 1 stays 1 whatever the file's unit.
TEST_P(SceneFileAxes, MarkerLandsOnTheSystemsAxesInFileUnits)
{
    const AxisCase& param = GetParam();
    SImportedScene scene;
    CSceneFileReader reader;
    ASSERT_TRUE(reader.Initialize(TestDataPath(param.m_pFile))) << reader.GetError();
    ASSERT_TRUE(reader.Import(scene)) << reader.GetError();
    EXPECT_NEAR(scene.Axes.UnitScale, param.m_dUnitScale, 1.0e-6 * param.m_dUnitScale);
    EXPECT_EQ(ConvertSceneToZUp(scene), param.m_bConverted);
    EXPECT_FALSE(ConvertSceneToZUp(scene)) << "a converted scene declares the system's axes";
    ExpectNear(GlobalPosition(scene, param.m_pMarker),
               param.m_bConverted ? ZelVector3(0.0f, 0.0f, 1.0f) : ZelVector3(0.0f, 1.0f, 0.0f));
    const int nMarker = FindNode(scene, param.m_pMarker);
    ASSERT_EQ(scene.Nodes[static_cast<size_t>(nMarker)].Meshes.size(), 1u);
    const SSceneMesh& mesh = scene.Meshes[static_cast<size_t>(scene.Nodes[static_cast<size_t>(nMarker)].Meshes[0])];
    EXPECT_EQ(mesh.Points.size(), 3u);
    EXPECT_EQ(mesh.Triangles, (std::vector<uint32_t>{0, 1, 2}));
}

// The pivot helpers of the import library fold back: "Marker" keeps its
// geometric translation as its own offset, and its child does not inherit it.
TEST(SceneFileReader, GeometricOffsetBelongsToTheNodeAlone)
{
    CFbxScenePreview preview(TestDataPath("scenes/yup_scene.fbx").c_str(), 720, 486);
    ASSERT_TRUE(preview.LoadFile()) << preview.GetImportError();
    const SImportedScene& scene = *preview.GetScene();
    for (const SSceneNode& node : scene.Nodes)
        EXPECT_EQ(node.Name.find("$AssimpFbx$"), std::string::npos) << node.Name;
    const int nMarker = FindNode(scene, "Marker");
    ASSERT_GE(nMarker, 0);
    ExpectNear(Origin(GeometricOffsetMatrix(scene, nMarker)), ZelVector3(0.0f, 0.0f, 5.0f));
    // Child sits 2.5 along X from the marker, in metres as the file holds them.
    ExpectNear(GlobalPosition(scene, "Child"), ZelVector3(2.5f, 0.0f, 1.0f));
    EXPECT_EQ(scene.Nodes[static_cast<size_t>(FindNode(scene, "Child"))].Parent, nMarker);
    // The marker's geometry: global x offset, file (0, 1, 5) turned Z-up.
    ZelMatrix4 world = EvaluateNodeGlobalMatrix(scene, nMarker, 0);
    world.Multiply(world, GeometricOffsetMatrix(scene, nMarker));
    ExpectNear(world.TransformPoint(ZelVector3()), ZelVector3(0.0f, -5.0f, 1.0f));
}

// What the library reads of a camera is taken; the rest are fixed defaults.
TEST(SceneFileReader, CamerasTakeTheFilesSettingsAndFixedDefaults)
{
    SImportedScene scene;
    CSceneFileReader reader;
    ASSERT_TRUE(reader.Initialize(TestDataPath("scenes/yup_scene.fbx")));
    ASSERT_TRUE(reader.Import(scene)) << reader.GetError();
    ASSERT_EQ(scene.Cameras.size(), 3u);
    const SSceneCamera* pCamera = nullptr;
    for (const SSceneCamera& camera : scene.Cameras)
    {
        if (camera.Name == "CamParent")
            pCamera = &camera;
    }
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(scene.Nodes[static_cast<size_t>(pCamera->Node)].Name, "CamParent");
    EXPECT_EQ(scene.Nodes[static_cast<size_t>(pCamera->Node)].Attribute, SceneAttribute::Camera);
    EXPECT_NEAR(pCamera->FieldOfView, 60.0, 1.0e-4);
    EXPECT_NEAR(pCamera->AspectWidth / pCamera->AspectHeight, 640.0 / 480.0, 1.0e-6);
    EXPECT_DOUBLE_EQ(pCamera->NearPlane, 2.0);
    EXPECT_DOUBLE_EQ(pCamera->FarPlane, 500.0);
    const SSceneCamera defaults = DefaultImportedCamera();
    EXPECT_EQ(pCamera->ApertureMode, SceneCameraSetting::kHorizontal);
    EXPECT_EQ(pCamera->GateFit, defaults.GateFit);
    EXPECT_EQ(pCamera->ProjectionType, SceneCameraSetting::kPerspective);
    EXPECT_DOUBLE_EQ(pCamera->FilmWidth, defaults.FilmWidth);
    EXPECT_EQ(pCamera->Target, -1);
    EXPECT_TRUE(pCamera->StackCurves.empty());
    EXPECT_EQ(scene.ProducerCameras.size(), 7u);
    ASSERT_EQ(scene.Stacks.size(), 1u);
    EXPECT_EQ(scene.Stacks[0].Name, "Take 001");
    EXPECT_DOUBLE_EQ(scene.Stacks[0].Stop, 1.0);
    EXPECT_EQ(scene.TextureFiles, (std::vector<std::string>{"bark.TGA", "leaf.png", "leaf.tga"}));
}

// Every fixture cut short is refused with the library's message, and the
// records of an earlier reading stay.
TEST(SceneFileReader, TruncatedFixturesAreRefused)
{
    ScratchFolder folder;
    for (const char* pFile : {"scenes/yup_scene.fbx", "scenes/zup_scene.fbx", "scenes/yup_scene.dae"})
    {
        std::string strError;
        const std::vector<uint8_t> bytes = ReadTestDataFile(pFile, strError);
        ASSERT_FALSE(bytes.empty()) << strError;
        const std::string strCut = folder.File("cut" + std::filesystem::path(pFile).extension().string());
        SImportedScene scene;
        CSceneFileReader reader;
        ASSERT_TRUE(reader.Initialize(TestDataPath(pFile)));
        ASSERT_TRUE(reader.Import(scene)) << reader.GetError();
        const size_t nNodes = scene.Nodes.size();
        for (size_t nCut : {size_t{1}, bytes.size() / 4, bytes.size() / 2, bytes.size() * 3 / 4, bytes.size() - 12})
        {
            std::ofstream(strCut, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(nCut));
            ASSERT_TRUE(reader.Initialize(strCut));
            EXPECT_FALSE(reader.Import(scene)) << pFile << " cut at " << nCut;
            EXPECT_FALSE(reader.GetError().empty()) << pFile << " cut at " << nCut;
            EXPECT_EQ(reader.GetError().find("reading process"), std::string::npos)
                << pFile << " cut at " << nCut << ": " << reader.GetError();
            EXPECT_EQ(scene.Nodes.size(), nNodes) << "a refused read leaves the records";
        }
    }
}

// A name whose extension no reader claims is read as FBX.
TEST(SceneFileReader, UnclaimedExtensionIsReadAsFbx)
{
    ScratchFolder folder;
    const std::string strCopy = folder.File("scene_without_extension");
    std::filesystem::copy_file(TestDataPath("scenes/zup_scene.fbx"), strCopy);
    SImportedScene scene;
    CSceneFileReader reader;
    ASSERT_TRUE(reader.Initialize(strCopy));
    ASSERT_TRUE(reader.Import(scene)) << reader.GetError();
    EXPECT_GE(FindNode(scene, "ZCam"), 0);
}

struct ConversionCase
{
    SSceneAxes m_axes;
    ZelVector3 m_in;
    ZelVector3 m_out;
};

TEST(SceneAxisConversion, MapsTheDeclaredAxesOntoZUp)
{
    const ConversionCase kCases[] = {
        // Y up, front +Z: (x, y, z) -> (x, -z, y).
        {SSceneAxes{1, 1, 2, 1, 0, 1, 1.0}, ZelVector3(1.0f, 2.0f, 3.0f), ZelVector3(1.0f, -3.0f, 2.0f)},
        // The system's own axes: unchanged.
        {SSceneAxes{}, ZelVector3(1.0f, 2.0f, 3.0f), ZelVector3(1.0f, 2.0f, 3.0f)},
        // Z up with front +Y and right -X: a turn half round Z.
        {SSceneAxes{2, 1, 1, 1, 0, -1, 1.0}, ZelVector3(1.0f, 2.0f, 3.0f), ZelVector3(-1.0f, -2.0f, 3.0f)},
        // Two roles on one axis: not a system; left alone.
        {SSceneAxes{1, 1, 1, 1, 0, 1, 1.0}, ZelVector3(1.0f, 2.0f, 3.0f), ZelVector3(1.0f, 2.0f, 3.0f)},
    };
    for (const ConversionCase& c : kCases)
        ExpectNear(SceneAxisConversionMatrix(c.m_axes).TransformPoint(c.m_in), c.m_out, 0.0f);
}

// Polygons arrive as triangles; lines are dropped with their points.
TEST(SceneFileReader, QuadsTriangulateAndLinesDrop)
{
    SImportedScene scene;
    CSceneFileReader reader;
    ASSERT_TRUE(reader.Initialize(TestDataPath("scenes/zup_scene.fbx")));
    ASSERT_TRUE(reader.Import(scene)) << reader.GetError();
    const int nStrip = FindNode(scene, "Strip");
    ASSERT_GE(nStrip, 0);
    ASSERT_EQ(scene.Nodes[static_cast<size_t>(nStrip)].Meshes.size(), 1u);
    const SSceneMesh& mesh = scene.Meshes[static_cast<size_t>(scene.Nodes[static_cast<size_t>(nStrip)].Meshes[0])];
    EXPECT_EQ(mesh.Triangles.size(), 6u);
    for (const ZelVector3& point : mesh.Points)
        EXPECT_EQ(point.z, 0.0f) << "the line's far point came along";
    EXPECT_EQ(scene.Meshes.size(), 2u);
}

namespace
{
const std::vector<float> kTriangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};

std::string WriteText(const std::string& strPath, const std::string& strText)
{
    std::ofstream(strPath, std::ios::binary) << strText;
    return strPath;
}

size_t TriangleCount(const SImportedScene& scene)
{
    size_t nCount = 0;
    for (const SSceneMesh& mesh : scene.Meshes)
        nCount += mesh.Triangles.size() / 3;
    return nCount;
}
} // namespace

// A part of the file beside its geometry that the library's check refuses
// (a spot light's cones, a camera's planes, an empty solid) does not block
// the file's mesh: the refusal becomes a warning.
TEST(SceneFileReader, BrokenPartsBesideTheMeshesBecomeWarnings)
{
    gltf_test::SGltfParts light;
    light.ExtraNodes = {"{\"extensions\":{\"KHR_lights_punctual\":{\"light\":0}}}"};
    light.ExtraMembers = ",\"extensionsUsed\":[\"KHR_lights_punctual\"],\"extensions\":{\"KHR_lights_punctual\":"
                         "{\"lights\":[{\"type\":\"spot\",\"spot\":{\"innerConeAngle\":0.7,\"outerConeAngle\":0.3}}]}}";
    gltf_test::SGltfParts camera;
    camera.ExtraNodes = {"{\"camera\":0}"};
    camera.ExtraMembers = ",\"cameras\":[{\"type\":\"perspective\",\"perspective\":{\"yfov\":0.8,\"znear\":10,"
                          "\"zfar\":1}}]";
    const std::pair<const char*, std::string> kCases[] = {
        {"light.gltf", gltf_test::MakeGltf(kTriangle, light)},
        {"camera.gltf", gltf_test::MakeGltf(kTriangle, camera)},
        {"empty_solid.stl", "solid empty\nendsolid empty\nsolid b\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n"
                            "vertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid b\n"}};
    ScratchFolder folder;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.first);
        const std::string strPath = WriteText(folder.File(c.first), c.second);
        SImportedScene scene;
        CSceneFileReader reader;
        ASSERT_TRUE(reader.Initialize(strPath));
        ASSERT_TRUE(reader.Import(scene)) << reader.GetError();
        EXPECT_EQ(TriangleCount(scene), 1u);
        ASSERT_EQ(reader.GetWarnings().size(), 1u);
        EXPECT_NE(reader.GetWarnings()[0].find("check refused part of the file (Validation failed"), std::string::npos)
            << reader.GetWarnings()[0];
    }
}

namespace
{
// An OpenGEX scene of one triangle and the camera "Cam" (fov 0.8 radians,
// planes near and far as given), and whatever more is handed in.
std::string OpenGexScene(const std::string& strNear, const std::string& strFar, const std::string& strMore)
{
    return "GeometryNode $node1\n{\n\tName {string {\"Mesh\"}}\n\tObjectRef {ref {$geometry1}}\n}\n\n"
           "CameraNode $node2\n{\n\tName {string {\"Cam\"}}\n\tObjectRef {ref {$camera1}}\n}\n\n" +
           strMore +
           "GeometryObject $geometry1\n{\n\tMesh (primitive = \"triangles\")\n\t{\n"
           "\t\tVertexArray (attrib = \"position\")\n\t\t{\n\t\t\tfloat[3]\n\t\t\t{\n"
           "\t\t\t\t{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}\n\t\t\t}\n\t\t}\n\n"
           "\t\tIndexArray\n\t\t{\n\t\t\tunsigned_int32[3]\n\t\t\t{\n\t\t\t\t{0, 1, 2}\n\t\t\t}\n\t\t}\n\t}\n}\n\n"
           "CameraObject $camera1\n{\n\tParam (attrib = \"fov\") {float {0.8}}\n"
           "\tParam (attrib = \"near\") {float {" +
           strNear + "}}\n\tParam (attrib = \"far\") {float {" + strFar + "}}\n}\n";
}
} // namespace

// The library's check refuses these OpenGEX scenes for their camera's planes
// or for a light its reader adds twice; the second reading must not hand out
// the cameras and lights the first one freed.
TEST(SceneFileReader, OpenGexCamerasSurviveTheReadingAfterARefusedCheck)
{
    const std::string strLamp = "LightNode $node3\n{\n\tName {string {\"Lamp\"}}\n\tObjectRef {ref {$light1}}\n}\n\n"
                                "LightObject $light1 (type = \"point\")\n{\n"
                                "\tColor (attrib = \"light\") {float[3] {{1.0, 1.0, 1.0}}}\n}\n\n";
    const struct
    {
        const char* m_pName;
        std::string m_strContent;
        double m_dNear;
        double m_dFar;
        const char* m_pRefusal;
    } kCases[] = {
        {"planes_crossed.ogex", OpenGexScene("10.0", "1.0", ""), 10.0, 1.0, "mClipPlaneFar"},
        {"camera_and_light.ogex", OpenGexScene("0.5", "100.0", strLamp), 0.5, 100.0, "mLights"},
    };
    ScratchFolder folder;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pName);
        SImportedScene scene;
        CSceneFileReader reader;
        ASSERT_TRUE(reader.Initialize(WriteText(folder.File(c.m_pName), c.m_strContent)));
        ASSERT_TRUE(reader.Import(scene)) << reader.GetError();
        EXPECT_EQ(TriangleCount(scene), 1u);
        ASSERT_EQ(scene.Cameras.size(), 1u);
        const SSceneCamera& camera = scene.Cameras[0];
        EXPECT_EQ(camera.Name, "Cam");
        EXPECT_NEAR(camera.FieldOfView, 0.8 * 180.0 / 3.14159265358979323846, 1.0e-4);
        EXPECT_NEAR(camera.NearPlane, c.m_dNear, 1.0e-6);
        EXPECT_NEAR(camera.FarPlane, c.m_dFar, 1.0e-6);
        ASSERT_GE(camera.Node, 0);
        EXPECT_EQ(scene.Nodes[static_cast<size_t>(camera.Node)].Name, "Cam");
        ASSERT_EQ(reader.GetWarnings().size(), 1u);
        EXPECT_NE(reader.GetWarnings()[0].find(c.m_pRefusal), std::string::npos) << reader.GetWarnings()[0];
    }
}

// Counts a header claims are held to the limits before the library reads
// the file, and so is the size of every file it opens; the refusal names
// the limit.
TEST(SceneFileReader, FilesBeyondTheImportLimitsAreRefusedBeforeReading)
{
    gltf_test::SGltfParts claim;
    claim.ExtraAccessors = ",{\"bufferView\":0,\"componentType\":5126,\"count\":353000000000,\"type\":\"VEC3\"}";
    std::string strStl(80, ' ');
    strStl += std::string("\xff\xff\xff\x7f", 4) + std::string(50, '\0');
    const std::string strBuffered = "{\"asset\":{\"version\":\"2.0\"},\"buffers\":[{\"byteLength\":4096,\"uri\":"
                                    "\"big.bin\"}],\"bufferViews\":[{\"buffer\":0,\"byteLength\":36}],\"accessors\":"
                                    "[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\"}],"
                                    "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0}}]}],"
                                    "\"nodes\":[{\"mesh\":0}],\"scenes\":[{\"nodes\":[0]}],\"scene\":0}";
    std::string strEmptyArray;
    std::string strUnreadableArrayCount;
    std::string strLargeAccessor;
    std::string strLetterInList;
    std::string strFarOffset;
    std::string strArrayWithoutCount;
    std::string strSingleQuotedArrayCount;
    {
        std::string strError;
        const std::vector<uint8_t> bytes = ReadTestDataFile("scenes/yup_scene.dae", strError);
        const std::string strDae(bytes.begin(), bytes.end());
        // The position array's count, and its accessor's.
        const size_t nArray = strDae.find("count=\"9\"", strDae.find("<float_array"));
        const size_t nAccessor = strDae.find("count=\"3\"", strDae.find("<accessor"));
        ASSERT_NE(nArray, std::string::npos);
        ASSERT_NE(nAccessor, std::string::npos);
        strEmptyArray = std::string(strDae).replace(nArray, 9, "count=\"0\"");
        strUnreadableArrayCount = std::string(strDae).replace(nArray, 9, "count=\"\xb9\"");
        strArrayWithoutCount = std::string(strDae).replace(nArray, 9, "");
        strSingleQuotedArrayCount = std::string(strDae).replace(nArray, 9, "count = '90000'");
        strLargeAccessor = std::string(strDae).replace(nAccessor, 9, "count=\"353000000000\"");
        const size_t nList = strDae.find("<p>0 1 2</p>");
        ASSERT_NE(nList, std::string::npos);
        strLetterInList = std::string(strDae).replace(nList, 12, "<p>0 1$2</p>");
        const size_t nOffset = strDae.find("offset=\"0\"");
        ASSERT_NE(nOffset, std::string::npos);
        strFarOffset = std::string(strDae).replace(nOffset, 10, "offset=\"2147483648\"");
        EXPECT_NE(strEmptyArray, strDae);
        EXPECT_NE(strLargeAccessor, strDae);
    }
    const struct
    {
        const char* m_pName;
        std::string m_strContent;
        std::string m_strError;
    } kCases[] = {
        {"vertices.ply", "ply\nformat ascii 1.0\nelement vertex 353000000000\nproperty float x\nend_header\n",
         "the file claims 353000000000 vertices, beyond the import limit of 1000 vertices"},
        {"faces.ply", "ply\r\nformat ascii 1.0\r\nelement vertex 3\r\nelement face 5000\r\nend_header\r\n",
         "the file claims 5000 faces, beyond the import limit of 2000 faces"},
        {"triangles.stl", strStl, "the file claims 2147483647 triangles, beyond the import limit of 2000 faces"},
        {"accessor.gltf", gltf_test::MakeGltf(kTriangle, claim),
         "the file claims 353000000000 elements in one accessor, beyond the import limit of 6000 elements "
         "(vertices, or three indices per face)"},
        {"accessor.glb", gltf_test::MakeGlb(gltf_test::MakeGltf(kTriangle, claim)),
         "the file claims 353000000000 elements in one accessor, beyond the import limit of 6000 elements "
         "(vertices, or three indices per face)"},
        {"vertices.off", "OFF\n# a comment\n500000000 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
         "the file claims 500000000 vertices, beyond the import limit of 1000 vertices"},
        {"faces_without_extension", "COFF 3 90000000 0\n0 0 0 1 1 1 1\n",
         "the file claims 90000000 faces, beyond the import limit of 2000 faces"},
        {"empty_array.dae", strEmptyArray, "claims no values (count=\"0\")"},
        {"unreadable_array_count.dae", strUnreadableArrayCount, "holds an array whose count is not a number"},
        {"array_without_count.dae", strArrayWithoutCount,
         "the file holds an array (\"float_array\") without a count, which the scene library cannot read"},
        {"single_quoted_array_count.dae", strSingleQuotedArrayCount,
         "the file claims 90000 values in one array, beyond the import limit of 24000 values"},
        {"index_list.dae", strLetterInList,
         "the file's index list \"<p>\" holds a character that is not part of a whole number ('$')"},
        {"offset.dae", strFarOffset, "the file claims an input offset of 2147483648, beyond the limit of 1024"},
        {"accessor.dae", strLargeAccessor,
         "the file claims 353000000000 elements in one list, beyond the import limit of 6000 elements"},
        {"object.ac", "AC3D\nOBJECT world\nkids 1\nOBJECT poly\nnumvert 900000000\n0 0 0\n",
         "the file claims 900000000 vertices, beyond the import limit of 1000 vertices"},
        {"mesh.ase", "*3DSMAX_ASCIIEXPORT 200\n*GEOMOBJECT {\n*MESH {\n*MESH_NUMVERTEX 3\n"
                     "*MESH_NUMFACES 700000000\n",
         "the file claims 700000000 faces, beyond the import limit of 2000 faces"},
        {"mesh.x", "xof 0303txt 0032\nFrame Root {\n Mesh Cube {\n  800000000;\n  0.0;0.0;0.0;,\n",
         "the file claims 800000000 vertices, beyond the import limit of 1000 vertices"},
        {"large.dae", std::string(5000, ' '), "the file has 5000 bytes, beyond the import limit of 4000 bytes"},
        {"buffered.gltf", strBuffered, "beyond the import limit of 4000 bytes"},
    };
    ScratchFolder folder;
    WriteText(folder.File("big.bin"), std::string(4096, '\0'));
    SImportLimits limits;
    limits.MaxFileBytes = 4000;
    limits.MaxVertices = 1000;
    limits.MaxFaces = 2000;
    // A file that slipped past the limits is not read for minutes.
    limits.MaxSeconds = 60.0;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pName);
        const std::string strPath = WriteText(folder.File(c.m_pName), c.m_strContent);
        SImportedScene scene;
        CSceneFileReader reader;
        ASSERT_TRUE(reader.Initialize(strPath));
        EXPECT_FALSE(reader.Import(scene, limits));
        EXPECT_NE(reader.GetError().find(c.m_strError), std::string::npos) << reader.GetError();
    }
    // Within the limits the small files read.
    SImportedScene scene;
    CSceneFileReader reader;
    ASSERT_TRUE(reader.Initialize(WriteText(folder.File("small.gltf"), gltf_test::MakeGltf(kTriangle))));
    EXPECT_TRUE(reader.Import(scene, limits)) << reader.GetError();
    EXPECT_EQ(TriangleCount(scene), 1u);
}

// The library's reading is held to the time limit: at a limit it cannot meet
// the reading is stopped and the file refused naming the limit, the scene
// kept and no process left behind; the same reader then reads the file.
TEST(SceneFileReader, AReadingPastTheTimeLimitIsStoppedAndRefusedNamingTheLimit)
{
    SImportLimits limits;
    limits.MaxSeconds = 0.0;
    SImportedScene scene;
    scene.DefaultCamera = "kept";
    CSceneFileReader reader;
    ASSERT_TRUE(reader.Initialize(TestDataPath("scenes/yup_scene.fbx")));
    EXPECT_FALSE(reader.Import(scene, limits));
    EXPECT_EQ(reader.GetError(), "reading the file took longer than the import limit of 0 seconds; it was stopped");
    EXPECT_EQ(scene.DefaultCamera, "kept");
    EXPECT_TRUE(waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD);
    ASSERT_TRUE(reader.Import(scene)) << reader.GetError();
    EXPECT_EQ(scene.Cameras.size(), 3u);
}

// A reading that grows past the memory limit is stopped and refused naming
// the limit, as an OFF file does whose header claims more vertices than it
// holds, once its counts are within the other limits.
TEST(SceneFileReader, AReadingPastTheMemoryLimitIsStoppedAndRefusedNamingTheLimit)
{
    EXPECT_GT(SImportLimits().MaxMemoryBytes, 0u) << "a cap applies by default";
    ScratchFolder folder;
    SImportLimits limits;
    limits.MaxVertices = uint64_t{1} << 40;
    limits.MaxMemoryBytes = uint64_t{256} << 20;
    limits.MaxSeconds = 120.0;
    SImportedScene scene;
    scene.DefaultCamera = "kept";
    CSceneFileReader reader;
    ASSERT_TRUE(reader.Initialize(
        WriteText(folder.File("claims.off"), "OFF\n500000000 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n")));
    EXPECT_FALSE(reader.Import(scene, limits));
    EXPECT_EQ(reader.GetError(),
              "reading the file needed more memory than the import limit of 268435456 bytes; it was stopped");
    EXPECT_EQ(scene.DefaultCamera, "kept");
    EXPECT_TRUE(waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD);
}

// A file that cannot be opened is refused with the system's reason.
TEST(SceneFileReader, AFileThatCannotBeOpenedIsRefusedWithTheSystemsReason)
{
    ScratchFolder folder;
    const std::string strMissing = folder.File("missing.fbx");
    CSceneFileReader reader;
    EXPECT_FALSE(reader.Initialize(strMissing));
    EXPECT_EQ(reader.GetError(), "Unable to open file \"" + strMissing + "\" (No such file or directory).");
}
