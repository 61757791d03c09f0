/*
 * Exercises the asset library's id lookups, removals and clearing, then the mesh helpers that
 * rescale levels and refresh vertex radii, and last the filename check. Most tests work on the
 * fixture's m_assets and read its side effects (console lines, undo pushes) from the recording
 * m_app. The fixture starts with the colour sets Bark, Leaves and Fronds and one mask, Terrain,
 * and the expected indices and lists count on that. Tests keep ids across removals, because a
 * removal shifts the indices behind it while the ids stay valid.
 */
#include "AssetLibraryTestSupport.h"

#include "assets/CheckFilenameCharacters.h"
#include "assets/MeshLodUnits.h"

#include <atomic>
#include <thread>

namespace
{

// For each kind, asks with -1 and with an id that was real until its record was removed. Getters
// must answer with a fixed default and setters must do nothing, without a console line or an undo
// push.
TEST_F(AssetLibraryTest, UnknownAndRemovedIdsGiveNeutralAnswersSilently)
{
    const int nMesh = m_assets.GetMeshes()[m_assets.AddMesh("Twig", -1)].ID;
    const int nMaterial = m_assets.GetMaterials()[m_assets.AddMaterial("Bark", -1)].ID;
    // This material survives the removal and moves to index 0, where the last check shows that
    // flagging a missing id marked no other record.
    m_assets.AddMaterial("Other", -1);
    m_assets.RemoveMesh(0);
    m_assets.RemoveMaterial(0);
    const int nMask = m_assets.GetMasks()[0].ID;
    m_assets.RemoveMask(0);
    // Drops whatever the setup recorded, so the zero counts at the end speak for the lookups
    // alone.
    m_app.ClearRecords();

    // Ids of different kinds may coincide, so each kind is asked its own.
    for (int nId : {-1, nMesh})
    {
        EXPECT_EQ(nullptr, m_assets.GetMesh(nId)) << nId;
        EXPECT_FALSE(m_assets.IsMeshCollection(nId)) << nId;
    }
    for (int nId : {-1, nMask})
        EXPECT_EQ(nullptr, m_assets.GetMask(nId)) << nId;
    for (int nId : {-1, nMaterial})
    {
        // Starting from 0 shows that the call writes both outputs even when the id is unknown.
        int nWidth = 0, nHeight = 0;
        m_assets.GetMaterialTextureSize(nId, nWidth, nHeight);
        EXPECT_EQ(128, nWidth) << nId;
        EXPECT_EQ(128, nHeight) << nId;
        EXPECT_FALSE(m_assets.MaterialBlendsBranchIntersections(nId)) << nId;
        EXPECT_EQ(1.0f, m_assets.GetMaterialUnwrapScale(nId)) << nId;
        EXPECT_FALSE(m_assets.MaterialHasDetailLayer(nId)) << nId;
        EXPECT_TRUE(m_assets.MaterialShowsBackFaces(nId)) << nId;
        m_assets.FlagMaterialUse(nId, true, true, true);
        m_assets.SetMaterialColorSet(nId, 1);
    }
    EXPECT_EQ(0u, m_app.ConsoleCallCount());
    EXPECT_TRUE(m_app.UndoPushes().empty());
    EXPECT_FALSE(m_assets.GetMaterials()[0].UsageMarks[0]);
}

TEST_F(AssetLibraryTest, MaterialLookupsAnswerFromTheRecordAndItsColorSet)
{
    const unsigned nIndex = m_assets.AddMaterial("Bark", -1);
    const int nId = m_assets.GetMaterials()[nIndex].ID;
    SMaterialAsset* pMaterial = m_assets.GetMaterialAt(nIndex);
    // A missing id answers false and 1.0, so the true and 3.0 expected below can only come from
    // this record.
    pMaterial->BlendBranchIntersections = true;
    pMaterial->UnwrapScale = 3.0f;
    EXPECT_TRUE(m_assets.MaterialBlendsBranchIntersections(nId));
    EXPECT_EQ(3.0f, m_assets.GetMaterialUnwrapScale(nId));
    // A Diffuse image that did not load gives the default size.
    pMaterial->LayerFile[0] = "missing.png";
    int nWidth = 0, nHeight = 0;
    m_assets.GetMaterialTextureSize(nId, nWidth, nHeight);
    EXPECT_EQ(128, nWidth);
    EXPECT_EQ(128, nHeight);
    EXPECT_FALSE(m_assets.MaterialHasDetailLayer(nId));
    m_assets.ResetUnwrapScales();
    EXPECT_EQ(1.0f, m_assets.GetMaterialUnwrapScale(nId));

    // ColorID 0 is "None", which is in no list and culls nothing; "Bark"
    // culls; a colour set that is gone culls nothing.
    EXPECT_TRUE(m_assets.MaterialShowsBackFaces(nId));
    m_assets.SetMaterialColorSet(nId, m_assets.GetColorSets()[0].ID);
    EXPECT_FALSE(m_assets.MaterialShowsBackFaces(nId));
    // Exactly one push so far: adding the material and resetting the unwrap scales left none, and
    // the colour-set assignment left one that names the library as its object.
    ASSERT_EQ(1u, m_app.UndoPushes().size());
    EXPECT_EQ("dropped color set", m_app.UndoPushes()[0].m_strDescription);
    EXPECT_EQ(&m_assets, m_app.UndoPushes()[0].m_pObject);
    m_assets.SetMaterialColorSet(nId, 999);
    EXPECT_EQ(999, m_assets.GetMaterial(nId)->ColorID) << "the colour-set id is not checked";
    EXPECT_TRUE(m_assets.MaterialShowsBackFaces(nId));

    // Marks are set, never cleared.
    m_assets.FlagMaterialUse(nId, true, false, false);
    // The false for the first mark must not undo the call before; together the two calls leave
    // marks 0 and 2 set and mark 1 clear.
    m_assets.FlagMaterialUse(nId, false, false, true);
    EXPECT_TRUE(pMaterial->UsageMarks[0]);
    EXPECT_FALSE(pMaterial->UsageMarks[1]);
    EXPECT_TRUE(pMaterial->UsageMarks[2]);
}

TEST_F(AssetLibraryTest, TheLaterOfTwoMeshesWithOneIdWins)
{
    m_assets.AddMesh("First", -1);
    const int nId = m_assets.GetMeshes()[m_assets.AddMesh("Second", -1)].ID;
    // The name clash comes before the record with the id: the scan stops
    // there, and a new record shares the id.
    const unsigned nLater = m_assets.AddMesh("First", nId);
    // The list is now "First", "Second", "First 1", with the last two sharing nId.
    ASSERT_EQ(3u, m_assets.GetMeshes().size());
    EXPECT_EQ(2u, nLater);
    EXPECT_EQ("First 1", m_assets.GetMeshes()[2].Name);
    EXPECT_EQ(nId, m_assets.GetMeshes()[2].ID);
    // Only the third record becomes a collection, so a lookup that settled on "Second" would
    // answer false below.
    m_assets.GetMeshAt(2)->Collection = true;
    EXPECT_EQ(m_assets.GetMeshAt(2), m_assets.GetMesh(nId));
    EXPECT_TRUE(m_assets.IsMeshCollection(nId));
    EXPECT_TRUE(m_assets.HasMeshCollection());
}

TEST_F(AssetLibraryTest, RemovalsKeepOrderAndDropColorSetReferences)
{
    const int nLeaves = m_assets.GetColorSets()[1].ID;
    const int nA = m_assets.GetMaterials()[m_assets.AddMaterial("A", -1)].ID;
    const int nB = m_assets.GetMaterials()[m_assets.AddMaterial("B", -1)].ID;
    const int nC = m_assets.GetMaterials()[m_assets.AddMaterial("C", -1)].ID;
    m_assets.SetMaterialColorSet(nA, nLeaves);
    m_assets.SetMaterialColorSet(nC, nLeaves);
    m_assets.SetMaterialColorSet(nB, m_assets.GetColorSets()[2].ID);

    AssetList sets;
    std::vector<int> unused;
    m_assets.GetColorSetList(sets, unused);
    // A 1 flags a colour set that no material uses: Bark is free, Leaves is held by A and C,
    // Fronds by B.
    EXPECT_EQ((std::vector<int>{1, 0, 0}), unused);

    m_assets.RemoveColorSet(1);
    EXPECT_EQ(0, m_assets.GetMaterial(nA)->ColorID);
    EXPECT_EQ(0, m_assets.GetMaterial(nC)->ColorID);
    // Fronds moved from index 2 to 1, but B refers to it by id and so needs no change; only
    // references to the removed set fall back to 0.
    EXPECT_EQ(m_assets.GetColorSets()[1].ID, m_assets.GetMaterial(nB)->ColorID);
    m_assets.GetColorSetList(sets, unused);
    EXPECT_EQ((std::vector<std::string>{"Bark", "Fronds"}), Names(sets));
    EXPECT_EQ((std::vector<int>{1, 0}), unused);

    // An index equal to the count changes nothing.
    m_assets.AddMesh("Twig", -1);
    m_assets.RemoveMesh(1);
    m_assets.RemoveMaterial(3);
    // Two colour sets are left once Leaves is gone, so 2 is one past the end, just as 1 is for the
    // single mesh and 3 for the three materials.
    m_assets.RemoveColorSet(2);
    m_assets.RemoveMask(1);
    m_assets.RemoveDisplacement(0);
    m_assets.RemoveEmitter(0);
    EXPECT_EQ(1u, m_assets.GetMeshes().size());
    EXPECT_EQ(3u, m_assets.GetMaterials().size());

    m_assets.RemoveMaterial(0);
    AssetList materials;
    m_assets.GetMaterialList(materials);
    EXPECT_EQ((std::vector<std::string>{"B", "C"}), Names(materials));
    EXPECT_EQ((std::vector<int>{nB, nC}), Ids(materials));
    // C slid from index 2 to 1; lookup by index and by id must reach the same record.
    EXPECT_EQ(m_assets.GetMaterialAt(1), m_assets.GetMaterial(nC));
}

TEST_F(AssetLibraryTest, ClearKeepsOnlyTheMasks)
{
    m_assets.AddMaterial("M", -1);
    m_assets.AddMesh("Twig", -1);
    m_assets.AddDisplacement("Bumps", -1);
    m_assets.AddEmitter("Sparks", -1);
    m_assets.AddMask("Rocks", -1);
    // Taken before Clear, because afterwards there is no record to read the id from.
    const int nMesh = m_assets.GetMeshes()[0].ID;
    m_assets.Clear();
    EXPECT_TRUE(m_assets.GetColorSets().empty());
    EXPECT_TRUE(m_assets.GetMaterials().empty());
    EXPECT_TRUE(m_assets.GetMeshes().empty());
    EXPECT_TRUE(m_assets.GetDisplacements().empty());
    EXPECT_TRUE(m_assets.GetEmitters().empty());
    AssetList masks;
    m_assets.GetMaskList(masks);
    EXPECT_EQ((std::vector<std::string>{"Terrain", "Rocks"}), Names(masks));
    EXPECT_EQ(nullptr, m_assets.GetMesh(nMesh));
    // Besides the names, the mask ids survive: the id listed for "Rocks" still leads to the record
    // at index 1.
    EXPECT_EQ(m_assets.GetMaskAt(1), m_assets.GetMask(masks[1].second));
}

// Pixel grids in every kind that holds them, released by removal, Clear and
// destruction; the sanitizer build reports a grid freed twice or leaked.
TEST_F(AssetLibraryTest, PixelGridsAreReleasedOnceWhateverRemovesThem)
{
    // Held by pointer so that the test can destroy the library at a chosen moment and look at the
    // copy afterwards.
    auto library = std::make_unique<CAssets>(nullptr);
    for (int i = 0; i < 2; ++i)
    {
        library->GetDisplacementAt(library->AddDisplacement("D", -1))->Pixels.assign(64, 0.5f);
        library->GetMaterialAt(library->AddMaterial("M", -1))->EmbeddedRoughness.Pixels.assign(64, 0.5f);
        library->GetMaskAt(library->AddMask("K", -1))->Pixels.assign(64, 0.5f);
    }
    // Copied before any removal, so this grid has to outlive the removals, Clear and the library
    // itself.
    const SRoughnessAsset kept = library->GetDisplacements()[1];
    library->RemoveDisplacement(0);
    library->RemoveMaterial(0);
    // Index 0 is the mask the library starts with, so both "K" masks stay, and Clear later leaves
    // those two. For displacements and materials, index 0 is the first record added.
    library->RemoveMask(0);
    EXPECT_EQ(64u, library->GetDisplacements()[0].Pixels.size());
    EXPECT_EQ(64u, library->GetMasks()[0].Pixels.size());
    library->Clear();
    EXPECT_EQ(2u, library->GetMasks().size());
    library.reset();
    EXPECT_EQ(64u, kept.Pixels.size()) << "a copy keeps its own grid";
}

TEST_F(AssetLibraryTest, UnitizingRescalesLevelsOneAndTwoOnce)
{
    SMeshAsset& mesh = *m_assets.GetMeshAt(m_assets.AddMesh("Twig", -1));
    // The expected factor for a level is level 0's scale over its own: 2 / 4 = 0.5 for level 1.
    // Level 2 has the scale 0 to reach the zero-divisor case.
    const float afScale[3] = {2.0f, 4.0f, 0.0f};
    for (int l = 0; l < 3; ++l)
    {
        mesh.Lods[l].OrigScale = afScale[l];
        mesh.Lods[l].Vertices.assign(1, SMeshVertex());
        mesh.Lods[l].Vertices[0].Position = ZelVector3(1.0f, -2.0f, 4.0f);
        for (int i = 0; i < 6; ++i)
            mesh.Lods[l].Extents[i] = 1.0f;
        mesh.Lods[l].OrigExtents[0] = 7.0f;
    }

    MeshLodUnits::SetMeshUnitized(mesh, true);
    // The second call finds the mesh already unitized and must leave it alone; scaling again would
    // take x on level 1 from 0.5 to 0.25.
    MeshLodUnits::SetMeshUnitized(mesh, true);
    EXPECT_TRUE(mesh.Unitized);
    EXPECT_EQ(ZelVector3(1.0f, -2.0f, 4.0f), mesh.Lods[0].Vertices[0].Position) << "level 0 is never rescaled";
    EXPECT_EQ(ZelVector3(0.5f, -1.0f, 2.0f), mesh.Lods[1].Vertices[0].Position);
    EXPECT_EQ(0.5f, mesh.Lods[1].Extents[3]);
    // The original extents keep their 7; only the working extents follow the vertices.
    EXPECT_EQ(7.0f, mesh.Lods[1].OrigExtents[0]);
    // A divisor of 0 makes the factor 0.
    EXPECT_EQ(ZelVector3(0.0f, 0.0f, 0.0f), mesh.Lods[2].Vertices[0].Position);

    // Going back applies the inverse, 4 / 2 = 2, so x on level 1 returns from 0.5 to 1. Level 2 is
    // not checked, since no factor brings positions back from 0.
    MeshLodUnits::SetMeshUnitized(mesh, false);
    EXPECT_FALSE(mesh.Unitized);
    EXPECT_EQ(ZelVector3(1.0f, -2.0f, 4.0f), mesh.Lods[1].Vertices[0].Position);
    EXPECT_EQ(1.0f, mesh.Lods[1].Extents[0]);
}

TEST_F(AssetLibraryTest, StaleRadiiAreRefreshedOnceWhenManyWorkersLookUp)
{
    SMeshAsset& mesh = *m_assets.GetMeshAt(m_assets.AddMesh("Twig", -1));
    const int nId = mesh.ID;
    // Vertices are pushed straight into level 1 without radii, which makes the level stale. The
    // refresh is left to the first lookup.
    for (float x : {0.0f, 1.0f, 4.0f})
        mesh.Lods[1].Vertices.push_back(SMeshVertex()), mesh.Lods[1].Vertices.back().Position = ZelVector3(x, 0, 0);
    ASSERT_EQ(0u, m_assets.GetStaleRadiiRefreshCount());

    // Workers spin on this gate until all eight exist. Without it the first could finish its
    // lookup before the last was started, and the lookups would hardly overlap.
    std::atomic<bool> bGo{false};
    std::atomic<int> nFound{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i)
    {
        workers.emplace_back([&] {
            while (!bGo.load())
                std::this_thread::yield();
            if (m_assets.GetMesh(nId) == &mesh)
                ++nFound;
        });
    }
    bGo = true;
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(8, nFound.load());
    // Eight lookups met one stale mesh, yet only one of them may do the refresh.
    EXPECT_EQ(1u, m_assets.GetStaleRadiiRefreshCount());
    // Radii are distances from the origin divided by the largest one: 0/4, 1/4 and 4/4. Reading
    // them here is free of races because all workers have been joined.
    EXPECT_EQ((std::vector<float>{0.0f, 0.25f, 1.0f}), mesh.Lods[1].VertexRadii);
    EXPECT_TRUE(mesh.Lods[0].VertexRadii.empty());

    // Current radii cost no refresh.
    m_assets.GetMesh(nId);
    EXPECT_EQ(1u, m_assets.GetStaleRadiiRefreshCount());
    // All vertices at the origin: radii 0, no division.
    mesh.Lods[2].Vertices.assign(2, SMeshVertex());
    CAssets::ComputeVertexRadii(mesh.Lods[2]);
    EXPECT_EQ((std::vector<float>{0.0f, 0.0f}), mesh.Lods[2].VertexRadii);
}

// Accepts the bytes from space to '~' and also the empty path. The rejected cases include 0x7f,
// just above '~', control characters and bytes from 0x80 up, which a signed char would hold as
// negative values.
TEST(AssetFileNames, OnlyPrintableAsciiPasses)
{
    RecordingSysApp app;
    struct Case
    {
        const char* m_pPath;
        bool m_bValid;
    };
    const Case cases[] = {
        {"", true},
        {"C:/textures/bark ~1.png", true},
        {" !~", true},
        {"bark\x7f.png", false},
        {"bark\t.png", false},
        {"b\xc3\xa4rk.png", false},
        {"\x80", false},
        {"line\nbreak", false},
    };
    for (const Case& c : cases)
    {
        // Cleared for each path, so the count below is 0 for a valid name and 1 for an invalid
        // one.
        app.ClearRecords();
        EXPECT_EQ(c.m_bValid, CheckFilenameCharacters(c.m_pPath)) << c.m_pPath;
        const std::string strMessage = std::string("<error>Filename [") + c.m_pPath + "] contains invalid characters\n";
        EXPECT_EQ(c.m_bValid ? 0u : 1u, app.ConsoleCallCount()) << c.m_pPath;
        // The count is tested again because EXPECT does not stop the test, and the first line must
        // not be read from an empty list.
        if (!c.m_bValid && app.ConsoleCallCount() == 1)
        {
            EXPECT_EQ(strMessage, app.ConsoleLines()[0]);
        }
    }
}

} // namespace
