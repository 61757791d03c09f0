// One level of a mesh record written as OBJ or as a text mesh: the exact
// text (against files under tests/data), faces with and without the quad
// switch, the scale back to file units, the choice by extension, and
// failures.

#include "DecimalCommaLocale.h"
#include "MeshTestUtil.h"
#include "RecordingSysApp.h"
#include "TestDataFiles.h"
#include "ZelTextScanner.h"
#include "model/TreeModel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Fixture that writes one level of m_mesh through the model's asset library and checks the text
// that reaches the disk. Export writes the file, reports the outcome to m_app and returns the
// content, so a test can check the file and the console after one call. Each test has its own
// folder, created in the constructor and removed in the destructor.
class MeshExport : public ::testing::Test
{
protected:
    MeshExport()
    {
        // The test name and the process id together make the folder unique, also when tests run
        // side by side.
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::temp_directory_path() /
                   ("verdaxion_meshexport_" + std::string(pInfo->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        m_mesh.Name = "Card";
        m_mesh.Lods[0] = Card(1.0f);
        // Held positions times OrigScale give file units: 0.05 * 20 = 1.
        m_mesh.Lods[0].OrigScale = 20.0f;
    }
    ~MeshExport() override
    {
        // The overload with an error code reports a failed removal without throwing, which matters
        // in a destructor.
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    // A card of 4 vertices held at a twentieth of its file size (times
    // fSize), as two triangles and as one quad.
    static SMeshLod Card(float fSize)
    {
        using MeshTest::Vertex;
        // Vertex 2 is the telling one: it is off the plane and has a tilted normal of unit length,
        // so swapped axes or a scaled normal would show up in the text.
        std::vector<SMeshVertex> vertices = {
            Vertex({0.0f, 0.0f, 0.0f}, {0, 0, 1}, 0, 0),
            Vertex({0.05f * fSize, 0.0f, 0.0f}, {0, 0, 1}, 1, 0),
            Vertex({0.05f * fSize, 0.05f * fSize, 0.0125f * fSize}, {0.6f, 0, 0.8f}, 1, 1),
            Vertex({0.0f, 0.05f * fSize, 0.0f}, {0, 0, 1}, 0, 1),
        };
        // The two components of the second texture set differ, as do the colour channels set here,
        // so a mix-up would be noticed.
        for (SMeshVertex& v : vertices)
        {
            v.TexCoords2[0] = 0.5f;
            v.TexCoords2[1] = 0.25f;
            v.Color[1] = 0.5f;
            v.Color[2] = 0.25f;
        }
        SMeshLod lod = MeshTest::Lod(vertices, {0, 1, 2, 0, 2, 3});
        lod.QuadIndices = {0, 1, 2, 3};
        return lod;
    }

    std::string Path(const std::string& strName) const { return (m_folder / strName).string(); }

    // Binary mode hands back the bytes as written, for an exact comparison. A file that can't be
    // opened gives an empty string.
    static std::string ReadFile(const std::string& strPath)
    {
        std::ifstream in(strPath, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // A newline at the end of the text adds no empty last line, and empty text gives no lines.
    static std::vector<std::string> Lines(const std::string& strText)
    {
        std::vector<std::string> lines;
        std::istringstream in(strText);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Writes the level under the name and reads the file back.
    std::string Export(const std::string& strName, int nLevel = 0)
    {
        m_model.GetAssets().WriteObjFile(m_mesh, nLevel, Path(strName)).Report(&m_app);
        return ReadFile(Path(strName));
    }

    // A read error fails the test but does not end it; the comparison that follows still runs.
    static std::string Stored(const char* pRelative)
    {
        std::string strError;
        const std::vector<uint8_t> bytes = ReadTestDataFile(pRelative, strError);
        EXPECT_TRUE(strError.empty()) << strError;
        return std::string(bytes.begin(), bytes.end());
    }

    RecordingSysApp m_app;
    CTreeModel m_model;
    SMeshAsset m_mesh;
    std::filesystem::path m_folder;
};

TEST_F(MeshExport, TrianglesWriteVertexLinesThenFacesAsStored)
{
    const std::string strText = Export("card.obj");
    EXPECT_EQ(Stored("meshes/export_card.obj"), strText);
    const std::vector<std::string> lines = Lines(strText);
    ASSERT_EQ(14u, lines.size());
    EXPECT_EQ("f 1/1/1 2/2/2 3/3/3", lines[12]);
    EXPECT_EQ(0u, m_app.ConsoleCallCount());
}

TEST_F(MeshExport, TheQuadSwitchWritesQuadsAndLoneTriangles)
{
    // The switch belongs to the model's root settings, not to the mesh, and the writer reached
    // through the same model follows it.
    m_model.GetRootSettings().SetQuadLeaves(true);
    struct Case
    {
        std::vector<uint32_t> m_quads;
        std::vector<std::string> m_faces;
    };
    // OBJ counts vertices from 1, so the quad {3, 2, 1, 1} is written as the triangle 4, 3, 2. The
    // repeated last index is dropped.
    const Case cases[] = {
        {{0, 1, 2, 3}, {"f 1/1/1 2/2/2 3/3/3 4/4/4"}},
        {{0, 1, 2, 2}, {"f 1/1/1 2/2/2 3/3/3"}},
        {{0, 1, 2, 3, 3, 2, 1, 1}, {"f 1/1/1 2/2/2 3/3/3 4/4/4", "f 4/4/4 3/3/3 2/2/2"}},
    };
    for (const Case& c : cases)
    {
        // Only the quad list is replaced. The triangle list still holds two faces, so the expected
        // lines can come only from the quads.
        m_mesh.Lods[0].QuadIndices = c.m_quads;
        const std::vector<std::string> lines = Lines(Export("card.obj"));
        ASSERT_EQ(12u + c.m_faces.size(), lines.size());
        EXPECT_EQ(c.m_faces, std::vector<std::string>(lines.begin() + 12, lines.end()));
    }
}

TEST_F(MeshExport, PositionsGoBackToFileUnitsAtEveryLevel)
{
    // Not Unitized: every level was divided by level 0's size.
    m_mesh.Lods[1] = Card(2.0f);
    // Differs from level 0's 20, so the result tells which scale was used.
    m_mesh.Lods[1].OrigScale = 3.0f;
    const std::vector<std::string> lines = Lines(Export("lod1.obj", 1));
    ASSERT_GE(lines.size(), 12u);
    // Vertex 2 of this card is held at (0.1, 0.1, 0.025); times level 0's 20 that is (2, 2, 0.5).
    EXPECT_EQ("v 2 2 0.5", lines[6]);
    // Normals are directions and are written without the scale.
    EXPECT_EQ("vn 0.6 0 0.8", lines[7]);

    // Unitized: levels 1 and 2 by their own, level 0 by its own.
    m_mesh.Unitized = true;
    // Now level 1's own 3 applies: 0.1 * 3 = 0.3 and 0.025 * 3 = 0.075.
    EXPECT_EQ("v 0.3 0.3 0.075", Lines(Export("lod1u.obj", 1))[6]);
    EXPECT_EQ("v 1 1 0.25", Lines(Export("lod0u.obj", 0))[6]);
}

TEST_F(MeshExport, TheExtensionChoosesTheFormat)
{
    struct Case
    {
        const char* m_pName;
        bool m_bTextMesh;
    };
    // Case is ignored but the whole extension must match, so vqm2 falls back to OBJ, as does a
    // name without a dot.
    const Case cases[] = {{"a.vqm", true},  {"b.VQM", true},  {"c.Vqm", true},
                          {"d.obj", false}, {"e_no_dot", false}, {"f.vqm2", false}};
    for (const Case& c : cases)
    {
        const std::vector<std::string> lines = Lines(Export(c.m_pName));
        ASSERT_FALSE(lines.empty()) << c.m_pName;
        // A text mesh starts with its number of triangles, 2 for the card, while an OBJ starts
        // with the first vertex.
        EXPECT_EQ(c.m_bTextMesh ? "2" : "v 0 0 0", lines[0]) << c.m_pName;
    }
}

TEST_F(MeshExport, ATextMeshRepeatsSharedVerticesAndReadsBack)
{
    const std::string strText = Export("card.vqm");
    EXPECT_EQ(Stored("meshes/export_card.vqm"), strText);
    // One count line and three corners for each of 2 triangles: 1 + 2 * 3 = 7.
    EXPECT_EQ(7u, Lines(strText).size());

    // The reader welds the repeated corners again: the same triangles of the
    // same vertices, in file units.
    SMeshAsset readBack;
    ZelTextScanner scanner;
    ASSERT_TRUE(scanner.Open(Path("card.vqm").c_str()));
    ReadTextMeshLod(scanner, readBack, 0, "card.vqm");
    const SMeshLod& lod = readBack.Lods[0];
    // Six corners were written; the two on the shared diagonal occur twice and are merged, which
    // leaves 4.
    EXPECT_EQ(4u, lod.Vertices.size());
    ASSERT_EQ(6u, lod.Indices.size());
    const SMeshLod& original = m_mesh.Lods[0];
    // Corners are compared through the index lists, so the order in which the reader stores its
    // vertices doesn't matter.
    for (size_t i = 0; i < 6; ++i)
    {
        const SMeshVertex& a = original.Vertices[original.Indices[i]];
        const SMeshVertex& b = lod.Vertices[lod.Indices[i]];
        EXPECT_FLOAT_EQ(a.Position.x * 20.0f, b.Position.x) << i;
        EXPECT_FLOAT_EQ(a.Position.y * 20.0f, b.Position.y) << i;
        EXPECT_FLOAT_EQ(a.Position.z * 20.0f, b.Position.z) << i;
        EXPECT_FLOAT_EQ(a.Normal.x, b.Normal.x) << i;
        EXPECT_FLOAT_EQ(a.Normal.z, b.Normal.z) << i;
        for (int k = 0; k < 2; ++k)
        {
            EXPECT_EQ(a.TexCoords[k], b.TexCoords[k]) << i;
            EXPECT_EQ(a.TexCoords2[k], b.TexCoords2[k]) << i;
        }
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(a.Color[k], b.Color[k]) << i;
    }
}

TEST_F(MeshExport, NumbersUseADecimalPointUnderACommaLocale)
{
    // Has to stay in scope while the exports below run. The test is skipped where no such locale
    // can be set.
    DecimalCommaLocale locale;
    if (!locale.IsActive())
        GTEST_SKIP() << DecimalCommaLocale::MissingMessage();
    // The same stored files as in the tests above, so the output must not depend on the locale at
    // all.
    EXPECT_EQ(Stored("meshes/export_card.obj"), Export("card.obj"));
    EXPECT_EQ(Stored("meshes/export_card.vqm"), Export("card.vqm"));
}

TEST_F(MeshExport, FailuresWriteNothingAndSaySo)
{
    // An empty name: nothing at all.
    m_model.GetAssets().WriteObjFile(m_mesh, 0, "").Report(&m_app);
    EXPECT_EQ(0u, m_app.ConsoleCallCount());

    // A folder that does not exist.
    const std::string strMissing = Path("missing/card.obj");
    m_model.GetAssets().WriteObjFile(m_mesh, 0, strMissing).Report(&m_app);
    EXPECT_EQ(1u, m_app.CountConsole("<error> Could not save file [" + strMissing + "]\n"));

    // A full device: the write or the close fails after the open.
    if (std::filesystem::exists("/dev/full"))
    {
        // This device opens normally but refuses data. Text this short can wait in a stream's
        // buffer until the flush, so a check of the open alone would miss the failure.
        m_model.GetAssets().WriteObjFile(m_mesh, 0, "/dev/full").Report(&m_app);
        EXPECT_EQ(1u, m_app.CountConsole("<error> Could not save file [/dev/full]\n"));
    }

    // An index past the vertices: reported, no file.
    m_mesh.Lods[0].Indices.back() = 9;
    m_model.GetAssets().WriteObjFile(m_mesh, 0, Path("broken.vqm")).Report(&m_app);
    EXPECT_FALSE(std::filesystem::exists(Path("broken.vqm")));
    EXPECT_EQ(1u, m_app.CountConsole("index past its vertices"));
}
} // namespace
