// Mesh levels loaded from their files: the reader chosen by the extension,
// the failure messages and what a failed level keeps, run-time model files,
// levels 1 and 2 carried across a new level 0, embedded meshes, and the
// stored results of an OBJ, a text mesh and a scene file.

#include "AssetLibraryTestSupport.h"
#include "GltfTestFile.h"
#include "MeshBaseline.h"
#include "TestDataFiles.h"

#include "Core/Core.h"
#include "assets/MeshFiniteCheck.h"
#include "assets/MeshImportSettings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace
{
const char* const kObjSquare = "v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\nf 1 2 3 4\n";

std::vector<float> Box(const float* pBox)
{
    return std::vector<float>(pBox, pBox + 6);
}

std::vector<float> Positions(const SMeshLod& lod)
{
    std::vector<float> out;
    for (const SMeshVertex& v : lod.Vertices)
        out.insert(out.end(), {v.Position.x, v.Position.y, v.Position.z});
    return out;
}

class MeshFileLoading : public AssetLibraryTest
{
protected:
    MeshFileLoading()
    {
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() /
                   ("verdaxion_meshload_" + std::string(pInfo->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    ~MeshFileLoading() override
    {
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    std::string Write(const std::string& strName, const std::string& strContent) const
    {
        const std::string strPath = (m_folder / strName).string();
        std::ofstream(strPath, std::ios::binary) << strContent;
        return strPath;
    }

    std::string CopyFixture(const std::string& strFixture, const std::string& strName) const
    {
        const std::string strPath = (m_folder / strName).string();
        std::filesystem::copy_file(TestDataPath(strFixture), strPath,
                                   std::filesystem::copy_options::overwrite_existing);
        return strPath;
    }

    SMeshAsset& NewMesh()
    {
        return *m_assets.GetMeshAt(m_assets.AddMesh("Mesh", -1));
    }

    // The console's load failures, in order (unwrap warnings left out).
    std::string Failures() const
    {
        std::string strText;
        for (const std::string& strLine : m_app.ConsoleLines())
        {
            if (strLine.find("failed to load") != std::string::npos)
                strText += strLine;
        }
        return strText;
    }

    std::string FailureLine(const std::string& strFile, const std::string& strReason) const
    {
        return "<warning>Mesh [" + strFile + "] failed to load" + strReason + ".\n";
    }

    bool ConsoleHas(const std::string& strLine) const
    {
        const std::vector<std::string> lines = m_app.ConsoleLines();
        return std::find(lines.begin(), lines.end(), strLine) != lines.end();
    }

    // Loads level 0 of a new mesh from the file; the mesh.
    SMeshAsset& Load(const std::string& strPath)
    {
        m_app.ClearRecords();
        SMeshAsset& mesh = NewMesh();
        mesh.Lods[0].FileName = strPath;
        mesh.Lods[0].Loaded = false;
        m_assets.LoadMeshLod(mesh, 0);
        return mesh;
    }

    std::filesystem::path m_folder;
};
} // namespace

// The text after the last dot decides, in any letter case: OBJ names go to
// the OBJ reader (which finds nothing in a scene file), every other name to
// the scene reader.
TEST_F(MeshFileLoading, TheExtensionChoosesTheReader)
{
    const struct
    {
        const char* m_pName;
        const char* m_pFixture; // null: the square OBJ text
        bool m_bLoads;
    } kCases[] = {
        {"square.obj", nullptr, true},       {"square.Obj", nullptr, true},
        {"square.OBJ", nullptr, true},       {"scene.obj", "scenes/zup_scene.fbx", false},
        {"scene", "scenes/zup_scene.fbx", true}, {"scene.fbx", "scenes/zup_scene.fbx", true},
        {"scene.vqm.bak", "scenes/zup_scene.fbx", true}, {"scene.dae", "scenes/yup_scene.dae", true},
        {"leaf.vqm", "meshes/leaf_strip.vqm", true},
    };
    for (const auto& c : kCases)
    {
        SMeshAsset& mesh = NewMesh();
        mesh.Lods[0].FileName = c.m_pFixture ? CopyFixture(c.m_pFixture, c.m_pName) : Write(c.m_pName, kObjSquare);
        m_assets.LoadMeshLod(mesh, 0);
        EXPECT_EQ(!mesh.Lods[0].Vertices.empty(), c.m_bLoads) << c.m_pName << "\n" << m_app.ConsoleText();
        if (std::string(c.m_pName).rfind("square", 0) == 0)
        {
            // The OBJ quad stays one quad and gives the triangles (a, b, d), (b, c, d).
            EXPECT_EQ(mesh.Lods[0].QuadIndices.size(), 4u) << c.m_pName;
            EXPECT_EQ(mesh.Lods[0].Indices.size(), 6u) << c.m_pName;
        }
    }
    EXPECT_EQ(Failures(), FailureLine((m_folder / "scene.obj").string(), ""));
}

TEST_F(MeshFileLoading, FailuresWarnWithTheirReasonAndLeaveTheLevelEmpty)
{
    const std::string strShort = Write("short.vrt", "VRT 07");
    const std::string strOld = Write("old.vrt", "VRT 06.0.0 and the rest");
    const std::string strCut = Write("cut.vrt", std::string("VRT 07.0.0\0\0", 12));
    const struct
    {
        const char* m_pName;
        std::string m_strFile;
        std::string m_strExpected; // the whole console text
    } kCases[] = {
        {"no file name", "", ""},
        {"a missing file", (m_folder / "missing.obj").string(),
         FailureLine((m_folder / "missing.obj").string(), " [No such file or directory]")},
        {"a missing run-time model file", (m_folder / "missing.vrt").string(),
         FailureLine((m_folder / "missing.vrt").string(), " [No such file or directory]")},
        {"a folder", m_folder.string(), FailureLine(m_folder.string(), " [Is a directory]")},
        {"an OBJ without faces", Write("points.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n"),
         FailureLine((m_folder / "points.obj").string(), "")},
        {"a run-time model file under 10 bytes", strShort, FailureLine(strShort, " [not recognized as an .vrt file]")},
        {"another run-time header", strOld,
         FailureLine(strOld, " [vrt header 'VRT 06.0.0' does not match 'VRT 07.0.0']")},
        {"a run-time model the core refuses", strCut,
         FailureLine(strCut, " [premature end-of-file]")},
    };
    for (const auto& c : kCases)
    {
        m_app.ClearRecords();
        SMeshAsset& mesh = NewMesh();
        SMeshLod& lod = mesh.Lods[0];
        lod.FileName = c.m_strFile;
        lod.Loaded = false;
        lod.OrigScale = 3.0f;
        lod.Vertices.resize(2);
        lod.Indices = {0, 1, 1};
        lod.QuadIndices = {0, 1, 1, 1};
        m_assets.LoadMeshLod(mesh, 0);
        EXPECT_EQ(Failures(), c.m_strExpected) << c.m_pName;
        EXPECT_TRUE(lod.Vertices.empty() && lod.Indices.empty() && lod.QuadIndices.empty()) << c.m_pName;
        EXPECT_EQ(Box(lod.Extents), std::vector<float>(6, 0.0f)) << c.m_pName;
        EXPECT_EQ(Box(lod.OrigExtents), std::vector<float>(6, 0.0f)) << c.m_pName;
        EXPECT_FALSE(lod.Loaded) << c.m_pName;
        EXPECT_EQ(lod.OrigScale, 3.0f) << c.m_pName;
        EXPECT_EQ(mesh.RunTimeModel, nullptr) << c.m_pName;
    }
}

TEST_F(MeshFileLoading, ARefusedSceneGivesTheImportersMessage)
{
    const std::string strFile = Write("broken.fbx", "; FBX 7.4.0 project file\nObjects:  {\n\tModel: 1, \"M");
    SMeshAsset& mesh = NewMesh();
    mesh.Lods[0].FileName = strFile;
    m_assets.LoadMeshLod(mesh, 0);
    const std::string strText = m_app.ConsoleText();
    EXPECT_EQ(strText.rfind("<warning>Mesh [" + strFile + "] failed to load [", 0), 0u) << strText;
    EXPECT_GT(strText.size(), FailureLine(strFile, " []").size()) << strText;
    EXPECT_TRUE(mesh.Lods[0].Vertices.empty());
}

// A run-time model holds no mesh geometry: level 0 fails although the model
// loads (and is kept), and levels 1 and 2 stay as they were; a level-1 run-time
// file is never opened and finishes empty without a word.
TEST_F(MeshFileLoading, RunTimeModelFilesGiveNoGeometry)
{
    SMeshAsset& mesh = NewMesh();
    mesh.Lods[1].FileName = Write("one.obj", kObjSquare);
    m_assets.LoadMeshLod(mesh, 1);
    const std::vector<float> level1 = Positions(mesh.Lods[1]);
    ASSERT_FALSE(level1.empty());

    const std::string strVrt = CopyFixture("vrt/small_tree.vrt", "tree.vrt");
    mesh.Lods[0].FileName = strVrt;
    m_assets.LoadMeshLod(mesh, 0);
    EXPECT_EQ(Failures(), FailureLine(strVrt, " [run-time model files hold no mesh geometry]"));
    ASSERT_NE(mesh.RunTimeModel, nullptr);
    EXPECT_STREQ(mesh.RunTimeModel->GetFilename(), strVrt.c_str());
    EXPECT_TRUE(mesh.Lods[0].Vertices.empty());
    EXPECT_EQ(Positions(mesh.Lods[1]), level1);

    m_app.ClearRecords();
    mesh.Lods[2].FileName = (m_folder / "never_opened.VRT").string();
    mesh.Lods[2].Loaded = false;
    m_assets.LoadMeshLod(mesh, 2);
    EXPECT_EQ(m_app.ConsoleText(), "");
    EXPECT_TRUE(mesh.Lods[2].Vertices.empty());
    EXPECT_TRUE(mesh.Lods[2].Loaded);
}

// Level 0 read again twice as large: levels 1 and 2 keep their absolute
// size, so in level 0's new unit they are half as large; a failed reload
// leaves them exactly as they were.
TEST_F(MeshFileLoading, ReloadingLevelZeroCarriesLevelsOneAndTwo)
{
    SMeshAsset& mesh = NewMesh();
    mesh.Lods[0].FileName = Write("base.obj", kObjSquare);
    mesh.Lods[1].FileName = Write("one.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    mesh.Lods[2].FileName = Write("two.obj", "v 0 0 0\nv 0.5 0 0\nv 0 0.5 0\nf 1 2 3\n");
    m_assets.LoadMeshLod(mesh, -1);
    ASSERT_EQ(mesh.Lods[0].OrigScale, 2.0f);
    const std::vector<float> level1 = Positions(mesh.Lods[1]);
    // Levels 1 and 2 are measured with level 0's box in them.
    EXPECT_EQ(Box(mesh.Lods[2].Extents), (std::vector<float>{0, 0, 0, 1, 1, 0}));

    Write("base.obj", "v 0 0 0\nv 4 0 0\nv 4 4 0\nv 0 4 0\nf 1 2 3 4\n");
    m_assets.LoadMeshLod(mesh, 0);
    EXPECT_EQ(mesh.Lods[0].OrigScale, 4.0f);
    std::vector<float> halved = level1;
    for (float& f : halved)
        f *= 0.5f;
    EXPECT_EQ(Positions(mesh.Lods[1]), halved);
    EXPECT_EQ(Box(mesh.Lods[1].Extents), (std::vector<float>{0, 0, 0, 0.5f, 0.5f, 0}));
    EXPECT_EQ(Box(mesh.Lods[2].Extents), (std::vector<float>{0, 0, 0, 0.5f, 0.5f, 0}));

    // Awkward scales do not survive a multiply and divide exactly; a failed
    // reload must still give the levels back bit for bit.
    Write("base.obj", "v 0 0 0\nv 3 0 0\nv 3 3 0\nv 0 3 0\nf 1 2 3 4\n");
    m_assets.LoadMeshLod(mesh, 0);
    const std::vector<float> before1 = Positions(mesh.Lods[1]);
    const std::vector<float> before2 = Positions(mesh.Lods[2]);
    const std::vector<float> beforeBox = Box(mesh.Lods[2].Extents);
    std::filesystem::remove(mesh.Lods[0].FileName);
    m_assets.LoadMeshLod(mesh, 0);
    EXPECT_EQ(Positions(mesh.Lods[1]), before1);
    EXPECT_EQ(Positions(mesh.Lods[2]), before2);
    EXPECT_EQ(Box(mesh.Lods[2].Extents), beforeBox);
    EXPECT_EQ(mesh.Lods[0].OrigScale, 3.0f);
}

TEST_F(MeshFileLoading, EmbeddedMeshesAreNeverReadFromDisk)
{
    SMeshAsset& mesh = NewMesh();
    mesh.Embedded = true;
    mesh.Lods[0].FileName = Write("square.obj", kObjSquare);
    mesh.Lods[0].Vertices.resize(3);
    mesh.Lods[0].Vertices[1].Position = ZelVector3(4.0f, 0.0f, 0.0f);
    mesh.Lods[0].Vertices[2].Position = ZelVector3(0.0f, 2.0f, 0.0f);
    mesh.Lods[0].Indices = {0, 1, 2};
    m_assets.LoadMeshLod(mesh, -1);
    EXPECT_EQ(Positions(mesh.Lods[0]), (std::vector<float>{0, 0, 0, 4, 0, 0, 0, 2, 0}));
    EXPECT_EQ(mesh.Lods[0].VertexRadii, (std::vector<float>{0.0f, 1.0f, 0.5f}));
    EXPECT_EQ(mesh.Lods[0].QuadIndices, (std::vector<uint32_t>{0, 1, 2, 2}));
    EXPECT_EQ(mesh.Lods[0].Indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(m_app.ConsoleText(), "");
}

TEST_F(MeshFileLoading, ALevelOutsideTheRangeChangesNothing)
{
    SMeshAsset& mesh = NewMesh();
    for (SMeshLod& lod : mesh.Lods)
        lod.FileName = Write("square.obj", kObjSquare);
    for (int nLevel : {-2, 3, 100})
        m_assets.LoadMeshLod(mesh, nLevel);
    for (const SMeshLod& lod : mesh.Lods)
        EXPECT_TRUE(lod.Vertices.empty());
    EXPECT_EQ(m_app.ConsoleText(), "");
}

// Whole loads of stored fixtures, levels and all, against stored results.
TEST_F(MeshFileLoading, FixturesLoadToTheirStoredResults)
{
    const struct
    {
        const char* m_pFixture;
        int m_nOrient;
        const char* m_pBaseline;
    } kCases[] = {
        {"meshes/pot.obj", 6, "meshes/pot_loaded.txt"},
        {"meshes/leaf_strip.vqm", 7, "meshes/leaf_strip_loaded.txt"},
        {"scenes/zup_scene.fbx", 6, "meshes/zup_scene_loaded.txt"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pFixture);
        SMeshAsset& mesh = NewMesh();
        mesh.Orient = c.m_nOrient;
        mesh.Lods[0].FileName = TestDataPath(c.m_pFixture);
        m_assets.LoadMeshLod(mesh, 0);
        ASSERT_FALSE(mesh.Lods[0].Vertices.empty()) << m_app.ConsoleText();
        EXPECT_EQ(mesh.Lods[0].VertexRadii.size(), mesh.Lods[0].Vertices.size());
        MeshBaseline::ExpectMatchesStored(MeshBaseline::Dump(mesh.Lods[0]), c.m_pBaseline);
    }
}

// Values that are not finite numbers never reach a finished level: the
// faces using them go, counted in a warning that names the file, and a file
// with nothing else fails with that reason.
TEST_F(MeshFileLoading, FacesUsingValuesThatAreNotFiniteNumbersAreDropped)
{
    const float fInf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* m_pName;
        std::string m_strContent;
        size_t m_nTriangles; // left after loading; 0: the level fails
    } kCases[] = {
        {"far.obj", "v 1e39 0 0\nv 0 1 0\nv 0 0 0\nv 1 0 0\nf 1 2 3\nf 4 2 3\n", 1},
        // The first normal is infinite before it is normalised.
        {"far_normal.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvn 1e39 0 0\nvn 0 0 1\nf 1//1 2//1 3//1\nf 2//2 4//2 3//2\n",
         1},
        {"infinite.gltf", gltf_test::MakeGltf({0, 0, 0, 1, 0, 0, 0, 1, 0, fInf, 0, 0, 1, 0, 0, 0, 1, 0}), 1},
        {"only_far.obj", "v 1e39 0 0\nv 0 1 0\nv 0 0 0\nf 1 2 3\n", 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pName);
        const std::string strPath = Write(c.m_pName, c.m_strContent);
        const SMeshAsset& mesh = Load(strPath);
        const SMeshLod& lod = mesh.Lods[0];
        EXPECT_TRUE(ConsoleHas("<warning>Mesh [" + strPath +
                               "]: 1 faces use coordinates, normals or texture coordinates that are not finite "
                               "numbers; they were dropped.\n"))
            << m_app.ConsoleText();
        EXPECT_EQ(lod.Indices.size(), 3 * c.m_nTriangles);
        EXPECT_TRUE(IsMeshLodFinite(lod));
        EXPECT_EQ(Failures(), c.m_nTriangles > 0
                                  ? std::string()
                                  : FailureLine(strPath, " [every face uses values that are not finite numbers]"));
    }
    // Finite coordinates whose box is too wide for a float fail in the
    // finishing rather than turning every position into NaN.
    const std::string strWide = Write("wide.obj", "v 3e38 0 0\nv -3e38 0 0\nv 0 3e38 0\nf 1 2 3\n");
    const SMeshAsset& wide = Load(strWide);
    EXPECT_EQ(Failures(), FailureLine(strWide, " [the mesh is too large to be measured in single precision]"));
    EXPECT_TRUE(wide.Lods[0].Vertices.empty());
    EXPECT_TRUE(IsMeshLodFinite(wide.Lods[0]));
}

// A face is degenerate by its shape, not its size: a mesh keeps the same
// faces whatever its unit. Faces that go are counted, and a level left
// without faces fails instead of loading empty.
TEST_F(MeshFileLoading, DegenerateFacesAreCountedAndALevelWithoutFacesFails)
{
    // A sound triangle, a thin but sound one, and one with its corners on a line.
    const auto triangles = [](double dScale) {
        const double adPoints[5][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {1, 0.001}};
        std::string strText;
        for (const auto& p : adPoints)
        {
            char acLine[64];
            std::snprintf(acLine, sizeof(acLine), "v %.9g %.9g 0\n", p[0] * dScale, p[1] * dScale);
            strText += acLine;
        }
        return strText + "f 1 2 3\nf 1 4 5\nf 1 2 4\n";
    };
    for (double dScale : {100.0, 1.0, 0.019, 0.0019})
    {
        SCOPED_TRACE(dScale);
        const std::string strPath = Write("scaled.obj", triangles(dScale));
        const SMeshAsset& mesh = Load(strPath);
        EXPECT_EQ(mesh.Lods[0].Indices.size(), 6u);
        EXPECT_TRUE(ConsoleHas("<warning>Mesh [" + strPath + "]: 1 degenerate triangles were dropped.\n"))
            << m_app.ConsoleText();
        EXPECT_EQ(Failures(), "");
    }

    const std::string strFlat = Write("flat.obj", "v 0 0 0\nv 1 0 0\nv 2 0 0\nv 3 0 0\nf 1 2 3\nf 1 2 3 4\n");
    const SMeshAsset& mesh = Load(strFlat);
    EXPECT_EQ(Failures(), FailureLine(strFlat, " [every face is degenerate]"));
    EXPECT_TRUE(mesh.Lods[0].Vertices.empty());
    EXPECT_FALSE(mesh.Lods[0].Loaded);
    EXPECT_EQ(Box(mesh.Lods[0].Extents), std::vector<float>(6, 0.0f));
}

// Files that give nothing say why: the OBJ reader names the cause before
// the failure line.
TEST_F(MeshFileLoading, AnObjWithoutFacesSaysWhy)
{
    const struct
    {
        const char* m_pName;
        std::string m_strContent;
        const char* m_pReason;
    } kCases[] = {
        {"empty.obj", "", "the file is empty"},
        {"wide.obj", std::string("\xFF\xFEv\0 \0" "0\0 \0" "0\0 \0" "0\0\n\0", 18),
         "the file is UTF-16 text; save it as UTF-8 or ASCII"},
        {"lines.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\np 1\nl 1 2\nl 2 3\nf 1 2\n",
         "no faces to read (3 positions, 0 faces of three or more corners, 3 point or line statements)"},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pName);
        const std::string strPath = Write(c.m_pName, c.m_strContent);
        Load(strPath);
        EXPECT_EQ(m_app.ConsoleLines(),
                  (std::vector<std::string>{"<warning>OBJ file [" + strPath + "]: " + c.m_pReason + ".\n",
                                            FailureLine(strPath, "")}));
    }
    // A UTF-8 byte order mark does not cost the first statement.
    EXPECT_EQ(Load(Write("marked.obj", "\xEF\xBB\xBFv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")).Lods[0].Indices.size(), 3u);
}

// A name the scene library does not know by its extension is read by the
// format its content shows, not taken for FBX.
TEST_F(MeshFileLoading, TheSceneLibraryTellsAnUnknownExtensionByContent)
{
    const std::string strObj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    const std::string strPly = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                               "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
                               "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";
    const std::pair<const char*, std::string> kCases[] = {
        {"triangle.model", strObj},
        {"triangle", strObj},
        {"triangle.data", strPly},
        {"triangle.gltf.txt", gltf_test::MakeGltf({0, 0, 0, 1, 0, 0, 0, 1, 0})},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.first);
        const SMeshAsset& mesh = Load(Write(c.first, c.second));
        EXPECT_EQ(mesh.Lods[0].Indices.size(), 3u);
        EXPECT_EQ(Failures(), "");
    }
    // A point cloud reads, but gives no face: the refusal says so.
    const std::string strPoints =
        Write("points.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                            "property float z\nelement face 0\nproperty list uchar int vertex_indices\nend_header\n"
                            "0 0 0\n1 0 0\n0 1 0\n");
    Load(strPoints);
    EXPECT_EQ(Failures(), FailureLine(strPoints, " [the file holds no faces]"));
}

// The library's import limits hold for every reader, before anything is read.
TEST_F(MeshFileLoading, FilesBeyondTheImportLimitsAreRefusedNamingTheLimit)
{
    const std::string strObj = Write("square.obj", kObjSquare);
    const std::string strPly = Write("huge.ply", "ply\nformat binary_little_endian 1.0\nelement vertex 353000000000\n"
                                                 "property float x\nproperty float y\nproperty float z\nend_header\n");
    // Defaults hold a large mesh, not a claim of 353 billion vertices.
    EXPECT_FALSE(Load(strObj).Lods[0].Indices.empty());
    Load(strPly);
    EXPECT_EQ(Failures(), FailureLine(strPly, " [the file claims 353000000000 vertices, beyond the import limit of "
                                              "50000000 vertices]"));

    SImportLimits limits;
    limits.MaxFileBytes = 16;
    SetMeshImportLimits(limits);
    const std::string strSize = std::to_string(std::filesystem::file_size(strObj));
    const std::string strScene = CopyFixture("scenes/zup_scene.fbx", "scene.fbx");
    const std::string strSceneSize = std::to_string(std::filesystem::file_size(strScene));
    for (const std::string& strPath : {strObj, strScene})
    {
        const SMeshAsset& mesh = Load(strPath);
        EXPECT_TRUE(mesh.Lods[0].Vertices.empty());
        EXPECT_EQ(Failures(), FailureLine(strPath, " [the file has " + (strPath == strObj ? strSize : strSceneSize) +
                                                       " bytes, beyond the import limit of 16 bytes]"));
    }
    SetMeshImportLimits(SImportLimits());
}

// A scene file whose reading passes the time limit fails to load with the
// limit named, and the next load under the default limit reads it.
TEST_F(MeshFileLoading, ASceneReadingPastTheTimeLimitFailsNamingTheLimit)
{
    const std::string strScene = CopyFixture("scenes/zup_scene.fbx", "scene.fbx");
    SImportLimits limits;
    limits.MaxSeconds = 0.0;
    SetMeshImportLimits(limits);
    EXPECT_TRUE(Load(strScene).Lods[0].Vertices.empty());
    SetMeshImportLimits(SImportLimits());
    EXPECT_EQ(Failures(), FailureLine(strScene, " [reading the file took longer than the import limit of 0 seconds; "
                                                "it was stopped]"));
    EXPECT_FALSE(Load(strScene).Lods[0].Vertices.empty());
}
