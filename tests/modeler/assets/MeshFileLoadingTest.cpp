// Mesh levels loaded from their files: the reader chosen by the extension,
// the failure messages and what a failed level keeps, run-time model files,
// levels 1 and 2 carried across a new level 0, embedded meshes, and the
// stored results of an OBJ, a text mesh and a scene file.

#include "AssetLibraryTestSupport.h"
#include "MeshBaseline.h"
#include "TestDataFiles.h"

#include "Core/Core.h"

#include <filesystem>
#include <fstream>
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
        {"a missing file", (m_folder / "missing.obj").string(), FailureLine((m_folder / "missing.obj").string(), "")},
        {"an OBJ without faces", Write("points.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n"),
         FailureLine((m_folder / "points.obj").string(), "")},
        {"a run-time model file under 10 bytes", strShort, FailureLine(strShort, " [not recognized as an .vrt file]")},
        {"another run-time header", strOld,
         FailureLine(strOld, " [vrt header 'VRT 06.0.0' does not match 'VRT 07.0.0']")},
        {"a run-time model the core refuses", strCut,
         FailureLine(strCut, "CParser::ParseHeader, premature end-of-file\n")},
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
