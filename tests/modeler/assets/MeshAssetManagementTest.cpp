// Mesh assets beyond add and remove: agreeing triangle and quad lists,
// switching collection use, and the source files neither embedded nor found.

#include "AssetLibraryTestSupport.h"
#include "MeshTestUtil.h"

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using MeshTest::Vertex;

namespace
{
// A flat square of four vertices: 0 (0, 0), 1 (1, 0), 2 (1, 1), 3 (0, 1).
SMeshLod Square(std::vector<uint32_t> triangles, std::vector<uint32_t> quads)
{
    SMeshLod lod = MeshTest::Lod({Vertex(ZelVector3(0, 0, 0)), Vertex(ZelVector3(1, 0, 0)),
                                  Vertex(ZelVector3(1, 1, 0)), Vertex(ZelVector3(0, 1, 0)),
                                  Vertex(ZelVector3(2, 0, 0))},
                                 std::move(triangles));
    lod.QuadIndices = std::move(quads);
    return lod;
}

// Fixture for tests that drive the asset library through m_assets. They create records with
// AddMesh and reach them through GetMeshAt, and those that touch the disk work in a folder of
// their own.
class MeshAssetManagement : public AssetLibraryTest
{
};
} // namespace

TEST_F(MeshAssetManagement, SyncMakesBothListsDescribeTheSameFaces)
{
    // A quad splits along its 1-3 diagonal, so {0, 1, 2, 3} gives {0, 1, 3} and {1, 2, 3}. A quad
    // that repeats its last index, such as {0, 1, 2, 2}, stands for one triangle. When triangles
    // are the only input they stay as given, here split along 0-2. When both lists hold faces, the
    // triangles are paired into quads first and then derived again, so the diagonal changes to
    // 1-3.
    const struct
    {
        const char* m_pName;
        std::vector<uint32_t> m_vTriangles;
        std::vector<uint32_t> m_vQuads;
        // Keep protects two filled lists from being merged. A list that is empty is still built
        // from the other one, as the quads only with keep case shows.
        bool m_bKeep;
        std::vector<uint32_t> m_vExpectedTriangles;
        std::vector<uint32_t> m_vExpectedQuads;
    } kCases[] = {
        {"quads only", {}, {0, 1, 2, 3}, false, {0, 1, 3, 1, 2, 3}, {0, 1, 2, 3}},
        {"an unpaired triangle stored as a quad", {}, {0, 1, 2, 2}, false, {0, 1, 2}, {0, 1, 2, 2}},
        {"triangles only: quads built, triangles kept", {0, 1, 2, 0, 2, 3}, {}, false, {0, 1, 2, 0, 2, 3},
         {0, 1, 2, 3}},
        {"both: quads for all faces, triangles derived", {0, 1, 2, 0, 2, 3}, {1, 4, 2, 2}, false,
         {0, 1, 3, 1, 2, 3, 1, 4, 2}, {0, 1, 2, 3, 1, 4, 2, 2}},
        {"both with keep: unchanged", {0, 1, 2}, {1, 4, 2, 2}, true, {0, 1, 2}, {1, 4, 2, 2}},
        {"quads only with keep", {}, {0, 1, 2, 3}, true, {0, 1, 3, 1, 2, 3}, {0, 1, 2, 3}},
        {"nothing", {}, {}, false, {}, {}},
    };
    for (const auto& c : kCases)
    {
        // Vertex 4 lies outside the square at (2, 0, 0), which makes 1, 4, 2 a separate triangle
        // beside it. The level is built anew for each case because the sync changes it in place.
        SMeshLod lod = Square(c.m_vTriangles, c.m_vQuads);
        CAssets::SyncLodIndexLists(lod, c.m_bKeep);
        EXPECT_EQ(lod.Indices, c.m_vExpectedTriangles) << c.m_pName;
        EXPECT_EQ(lod.QuadIndices, c.m_vExpectedQuads) << c.m_pName;
    }
}

TEST_F(MeshAssetManagement, CollectionUseEmptiesTheLevelsAndLeavingItReloads)
{
    // The process id keeps test runs that go on at the same time out of each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("verdaxion_collection_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SMeshAsset& mesh = *m_assets.GetMeshAt(m_assets.AddMesh("Mesh", -1));
    for (int i = 0; i < SMeshAsset::kLodCount; ++i)
    {
        mesh.Lods[i].FileName = (folder / ("level" + std::to_string(i) + ".obj")).string();
        std::ofstream(mesh.Lods[i].FileName) << "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n";
    }
    // The -1 loads every level instead of a single one.
    m_assets.LoadMeshLod(mesh, -1);
    const std::vector<SMeshVertex> loaded = mesh.Lods[2].Vertices;
    ASSERT_EQ(loaded.size(), 4u);

    // To its present value: nothing happens, not even a reload.
    std::filesystem::remove(mesh.Lods[0].FileName);
    // Level 0's file is gone by now, so a reload would log a failure. The unchanged vertex count
    // and the silent console together show that no read was tried.
    m_assets.SetMeshCollection(mesh, false);
    EXPECT_EQ(mesh.Lods[0].Vertices.size(), 4u);
    EXPECT_EQ(m_app.CountConsole("failed to load"), 0u);

    // Values other than zero, so that the reset done by the switch can be seen.
    mesh.CollectionBaseVertexCount = 7;
    mesh.CollectionBaseIndexCount = 9;
    mesh.CollectionAnchor[1] = 2.0f;
    m_assets.SetMeshCollection(mesh, true);
    EXPECT_TRUE(mesh.Collection);
    EXPECT_EQ(mesh.CollectionBaseVertexCount, 0);
    EXPECT_EQ(mesh.CollectionBaseIndexCount, 0);
    EXPECT_EQ(mesh.CollectionAnchor[1], 0.0f);
    for (const SMeshLod& lod : mesh.Lods)
    {
        EXPECT_TRUE(lod.Vertices.empty() && lod.Indices.empty() && lod.QuadIndices.empty() &&
                    lod.VertexRadii.empty());
        // An empty box has its minimums at FLT_MAX and its maximums at -FLT_MAX, so the first
        // point folded in replaces both.
        EXPECT_EQ(std::vector<float>(lod.Extents, lod.Extents + 6),
                  (std::vector<float>{FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX}));
        EXPECT_EQ(std::vector<float>(lod.OrigExtents, lod.OrigExtents + 6),
                  std::vector<float>(lod.Extents, lod.Extents + 6));
    }

    // Off again: all three levels are read from their files (level 0's is gone).
    m_assets.SetMeshCollection(mesh, false);
    EXPECT_FALSE(mesh.Collection);
    // Exactly one warning: a level that fails to load does not stop the ones after it.
    EXPECT_EQ(m_app.CountConsole("<warning>Mesh [" + mesh.Lods[0].FileName +
                                 "] failed to load [No such file or directory].\n"),
              1u);
    EXPECT_EQ(mesh.Lods[1].Vertices.size(), 4u);
    EXPECT_EQ(mesh.Lods[2].Vertices.size(), 4u);
    EXPECT_EQ(mesh.Lods[2].VertexRadii.size(), 4u);
    std::filesystem::remove_all(folder);
}

TEST_F(MeshAssetManagement, UnembeddedMeshesListFilesNeitherLoadedNorFound)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("verdaxion_unembedded_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string strExisting = (folder / "there.obj").string();
    std::ofstream(strExisting) << "v 0 0 0\n";
    const std::string strMissing = (folder / "gone.obj").string();

    // Each record is filled in before the next call, so no reference is used after a later
    // AddMesh.
    auto add = [this](const char* pName, bool bEmbedded) -> SMeshAsset& {
        SMeshAsset& mesh = *m_assets.GetMeshAt(m_assets.AddMesh(pName, -1));
        mesh.Embedded = bEmbedded;
        return mesh;
    };
    SMeshAsset& missing = add("Twig", false);
    missing.Lods[1].FileName = strMissing;
    // This level meets all the conditions at once: not embedded, a file name set, not loaded and
    // no such file on disk. Each level set up below, and level 2 here, misses one of them.
    missing.Lods[1].Loaded = false;
    missing.Lods[2].FileName = strMissing; // loaded once: not listed
    SMeshAsset& existing = add("Cone", false);
    existing.Lods[0].FileName = strExisting;
    existing.Lods[0].Loaded = false;
    SMeshAsset& embedded = add("Stone", true);
    embedded.Lods[0].FileName = strMissing;
    embedded.Lods[0].Loaded = false;
    SMeshAsset& unnamed = add("Blank", false);
    // No file name was given, so there is nothing to look for and no entry.
    unnamed.Lods[0].Loaded = false;

    // The entry already present must survive, as the call appends to the list and does not clear
    // it.
    std::vector<std::string> entries = {"kept"};
    m_assets.GetUnembeddedMeshes(entries);
    EXPECT_EQ(entries, (std::vector<std::string>{"kept", "Twig: " + strMissing}));
    std::filesystem::remove_all(folder);
}
