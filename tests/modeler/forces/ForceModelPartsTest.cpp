/*
 * Checks what an included mesh force contributes to the model: triangles and bounds in the
 * statistics, entries in the lightmap layout, a world-space mesh and geometry for the occlusion
 * bake. The tests start from the one placed triangle of MakeIncludedForce, then change whether the
 * force is shown, included, selected or given a material and look at whether it still takes part.
 * Lightmap and occlusion both run in two steps, gathering from the pieces and then writing results
 * back into them, with the layout key or a running cursor tying the two together.
 */
#include "ForceTestFixture.h"

#include "ZelAxisAngle.h"
#include "ZelMatrix4.h"
#include "assets/CAssets.h"
#include "node/TreeStatistics.h"
#include "node/UnwrapSettings.h"
#include "node/LightmapLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// An included mesh force over one triangle with corners (0, 0, 0), (1, 0, 0)
// and (0, 1, 0) facing +Z, at two levels of detail, moved by (0, 0, 5) and
// turned a quarter about X (so +Z normals face -Y).
class ForceModelPartsTest : public ForceTest
{
protected:
    // Not 0, since a force with material 0 gathers no lightmap piece.
    static constexpr int kMaterial = 3;

    CForceObject* MakeIncludedForce()
    {
        CAssets& assets = m_model.GetAssets();
        SMeshAsset& mesh = *assets.GetMeshAt(assets.AddMesh("Triangle", -1));
        SMeshLod& lod = mesh.Lods[0];
        const float afCorners[3][2] = {{0, 0}, {1, 0}, {0, 1}};
        for (const auto& corner : afCorners)
        {
            SMeshVertex v;
            v.Position = ZelVector3(corner[0], corner[1], 0.0f);
            v.Normal = ZelVector3(0, 0, 1);
            v.Tangent = ZelVector3(0, 1, 0);
            v.Binormal = ZelVector3(1, 0, 0);
            v.TexCoords[0] = 2.0f * corner[0];
            v.TexCoords[1] = 2.0f * corner[1];
            v.LightmapTexCoords[0] = v.TexCoords[0];
            v.LightmapTexCoords[1] = v.TexCoords[1];
            lod.Vertices.push_back(v);
        }
        // Only mesh level 0 is filled, so the force's second piece has to fall back to this same
        // triangle.
        lod.Indices = {0, 1, 2};
        lod.OrigScale = 1.0f;

        CForceObject* pForce = NewForce("Rock");
        Prop(pForce, "Force:Type")->SetInt(CForceObject::kMesh);
        AssetLibrary::AssetList meshes;
        assets.GetMeshList(meshes);
        pForce->SetMeshList(meshes);
        pForce->SetMaterialList({{"Bark", kMaterial}});
        Prop(pForce, "Mesh:Mesh")->SetInt(mesh.ID);
        Prop(pForce, "Mesh:Material:Material")->SetInt(kMaterial);
        Prop(pForce, "Mesh:Include in model")->SetBool(true);
        pForce->SetTranslation({0, 0, 5});
        // The quarter turn takes (0, 1, 0) to (0, 0, 1), so with the translation corner 2 ends at
        // (0, 0, 6), while the normal (0, 0, 1) becomes (0, -1, 0). The tests below expect these
        // numbers.
        pForce->SetRotation(ZelAxisAngle(1, 0, 0, 90));
        // The view places the object by its local matrix.
        ZelMatrix4 matPlace;
        pForce->GetMatrix(matPlace);
        pForce->SetLocalMatrix(matPlace);
        pForce->UpdateFromProperties();
        pForce->UpdateCachedFrame();
        pForce->SetLodCount(2, true);
        pForce->RebuildLodMeshes();
        pForce->RebuildCollisionSkin();
        return pForce;
    }
};

TEST_F(ForceModelPartsTest, StatisticsCountOnlyShownIncludedForcesAndTheSelection)
{
    struct Case
    {
        const char* pName;
        bool bIncluded;
        bool bVisible;
        bool bSelected;
        uint32_t uiModel;
        uint32_t uiSelection;
    };
    // Selection alone counts for nothing: a hidden or left-out force adds to neither total.
    const Case aCases[] = {
        {"included", true, true, false, 1, 0},
        {"included and selected", true, true, true, 1, 1},
        {"hidden", true, false, true, 0, 0},
        {"not included", false, true, true, 0, 0},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pName);
        CForceObject* pForce = MakeIncludedForce();
        // Changed after the pieces were built, so each case has geometry and just the state
        // decides.
        Prop(pForce, "Mesh:Include in model")->SetBool(c.bIncluded);
        pForce->SetSelected(c.bSelected);
        pForce->SetVisible(c.bVisible);
        TreeStatistics model;
        TreeStatistics selection;
        InitTreeStatistics(model);
        InitTreeStatistics(selection);
        // A start of 10 shows that the call adds to the total and does not overwrite it: 10 + 1 =
        // 11.
        model.m_total.m_uiTriangles = 10;
        // The force holds two pieces of one triangle each, but one alone may be counted.
        pForce->AddToModelStatistics(model, selection);
        EXPECT_EQ(model.m_total.m_uiTriangles, 10 + c.uiModel);
        EXPECT_EQ(selection.m_total.m_uiTriangles, c.uiSelection);
        EXPECT_EQ(model.m_bounds.IsValid(), c.uiModel != 0);
        if (c.uiModel != 0)
        {
            // The collision skin's box: the triangle turned up into the XZ plane at z 5.
            EXPECT_VEC_NEAR(model.m_bounds.m_vMin, 0, 0, 5);
            EXPECT_VEC_NEAR(model.m_bounds.m_vMax, 1, 0, 6);
        }
    }
}

// The lightmap pass: a shown included force with a material gathers its
// level's piece (its base texture coordinates as unwrapped ones) under the
// key (force, 0, material) with its occlusion values and lightmap scale, and
// applies the packed rectangle to it afterwards.
class ForceLightmapTest : public ForceModelPartsTest
{
protected:
    // The settings are shared, so the old mode is saved in the initializer before the body
    // overwrites it, and the destructor puts it back for later tests.
    ForceLightmapTest() : m_nMeshMode(GetUnwrapSettings().m_nMeshMode) { GetUnwrapSettings().m_nMeshMode = 2; }
    ~ForceLightmapTest() override { GetUnwrapSettings().m_nMeshMode = m_nMeshMode; }
    int m_nMeshMode;
};

TEST_F(ForceLightmapTest, OnlyAShownIncludedForceWithAMaterialGathersItsPiece)
{
    struct Case
    {
        const char* pName;
        bool bIncluded;
        bool bVisible;
        int nMaterial;
        int nLod;
        int nSelectedOnly;
        bool bSelected;
        int nMode;
        bool bGathered;
    };
    // The force has pieces 0 and 1, so level 2 finds nothing. A selected-only value of 1 skips
    // unselected forces, and mesh mode 0 keeps the piece out altogether.
    const Case aCases[] = {
        {"included", true, true, kMaterial, 0, 0, false, 2, true},
        {"level 1", true, true, kMaterial, 1, 0, false, 2, true},
        {"a level past the pieces", true, true, kMaterial, 2, 0, false, 2, false},
        {"not included", false, true, kMaterial, 0, 0, false, 2, false},
        {"hidden", true, false, kMaterial, 0, 0, false, 2, false},
        {"no material", true, true, 0, 0, 0, false, 2, false},
        {"selected only, not selected", true, true, kMaterial, 0, 1, false, 2, false},
        {"selected only, selected", true, true, kMaterial, 0, 1, true, 2, true},
        {"meshes left out of the layout", true, true, kMaterial, 0, 0, false, 0, false},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pName);
        CForceObject* pForce = MakeIncludedForce();
        Prop(pForce, "Mesh:Include in model")->SetBool(c.bIncluded);
        Prop(pForce, "Mesh:Material:Material")->SetInt(c.nMaterial);
        Prop(pForce, "Mesh:Material:Ambient Occlusion:Contrast")->SetFloat(0.75);
        Prop(pForce, "Mesh:Material:Lightmap:Scale")->SetFloat(0.5);
        pForce->SetVisible(c.bVisible);
        pForce->SetSelected(c.bSelected);
        GetUnwrapSettings().m_nMeshMode = c.nMode;
        LightmapLayout layout;
        pForce->GatherLightmapParts(c.nLod, c.nSelectedOnly, layout);
        // One entry, not two: just the asked level's piece is gathered.
        ASSERT_EQ(c.bGathered ? 1u : 0u, layout.GetCount());
        if (!c.bGathered)
            continue;
        // The middle key part stays 0 for level 1 too, so the key does not tell levels apart.
        const LightmapLayoutEntry* pEntry = layout.Find(pForce, 0, kMaterial);
        ASSERT_NE(nullptr, pEntry);
        // The entry points at the piece's own skin, so the vector of pieces must not be resized
        // while the layout is in use.
        EXPECT_EQ(&pForce->GetMeshLods()[static_cast<size_t>(c.nLod)].m_cSkin, pEntry->m_pSkin);
        EXPECT_FLOAT_EQ(0.5f, pEntry->m_fScalar);
        EXPECT_FLOAT_EQ(0.75f, pEntry->m_afSettings[1]);
        // The base coordinates (0 .. 2 both ways) as the unwrapped ones.
        EXPECT_FLOAT_EQ(0.0f, pEntry->m_afMinUv[0]);
        EXPECT_FLOAT_EQ(2.0f, pEntry->m_afMaxUv[0]);
        EXPECT_FLOAT_EQ(2.0f, pEntry->m_afMaxUv[1]);
    }
}

TEST_F(ForceLightmapTest, ThePackedRectangleBecomesThePiecesUnwrappedCoordinates)
{
    struct Case
    {
        const char* pName;
        int nLod;
        bool bFinal;
        size_t nAppended;
    };
    // Three vertices with two coordinates each append 6 floats. In the final pass level 1 appends
    // nothing, though its piece still gets its coordinates.
    const Case aCases[] = {
        {"level 0", 0, true, 6},
        {"level 1, final: level 0 only", 1, true, 0},
        {"level 1, not final", 1, false, 6},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pName);
        CForceObject* pForce = MakeIncludedForce();
        LightmapLayout layout;
        // Gathered at level 0 even when level 1 is unwrapped below; the level-1 pass finds the
        // same entry by its key.
        pForce->GatherLightmapParts(0, 0, layout);
        LightmapLayoutEntry* pEntry = layout.Find(pForce, 0, kMaterial);
        ASSERT_NE(nullptr, pEntry);
        // The rectangle is set by hand, without a packing step. Corner 1 has base u 2, the far end
        // of the 0 .. 2 span, and so lands at 0.5 + 0.25 = 0.75.
        pEntry->m_sPack.m_fU = 0.5f;
        pEntry->m_sPack.m_fV = 0.25f;
        pEntry->m_sPack.m_fDu = 0.25f;
        pEntry->m_sPack.m_fDv = 0.5f;

        // One value already present must stay in front, with the new ones following it.
        std::vector<float> coordinates = {9.0f};
        std::vector<uint32_t> table;
        pForce->GatherUnwrappedUvs(c.nLod, 0, layout, coordinates, table, 0, c.bFinal);
        ASSERT_EQ(1 + c.nAppended, coordinates.size());
        // Corners (0, 0), (1, 0), (0, 1) of the rectangle at (0.5, 0.25)
        // sized (0.25, 0.5), in the level's own piece either way.
        const float afExpected[6] = {0.5f, 0.25f, 0.75f, 0.25f, 0.5f, 0.75f};
        const NodeSkin& skin = pForce->GetMeshLods()[static_cast<size_t>(c.nLod)].m_cSkin;
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_FLOAT_EQ(afExpected[2 * k], skin.GetExtras()[k].m_afUnwrappedUv[0]) << k;
            EXPECT_FLOAT_EQ(afExpected[2 * k + 1], skin.GetExtras()[k].m_afUnwrappedUv[1]) << k;
        }
        for (size_t k = 0; k < c.nAppended; ++k)
            EXPECT_FLOAT_EQ(afExpected[k], coordinates[1 + k]) << k;
        // Level 0's base coordinates come back from the backup.
        pForce->RestoreTexCoords(0);
        EXPECT_FLOAT_EQ(2.0f, pForce->GetMeshLods()[0].m_cSkin.GetVertices()[1].m_afTexCoord[0]);
    }
}

TEST_F(ForceModelPartsTest, WorldMeshIsTheModelSpaceSkinWithTheMaterial)
{
    CForceObject* pForce = MakeIncludedForce();
    std::vector<NodeSkinVertex> vertices;
    std::vector<std::uint32_t> indices;
    int nMaterial = -1;
    ASSERT_TRUE(pForce->GetWorldMesh(vertices, indices, nMaterial));
    EXPECT_EQ(nMaterial, kMaterial);
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_VEC_NEAR(ZelVector3::Load(vertices[2].m_afPosition), 0, 0, 6);

    Prop(pForce, "Mesh:Include in model")->SetBool(false);
    // Emptied and reset so that the refused call can be seen to leave its outputs alone.
    vertices.clear();
    nMaterial = -1;
    EXPECT_FALSE(pForce->GetWorldMesh(vertices, indices, nMaterial));
    EXPECT_TRUE(vertices.empty());
    EXPECT_EQ(nMaterial, -1);
}

TEST_F(ForceModelPartsTest, AmbientOcclusionBakeGathersAndStoresInVertexOrder)
{
    CForceObject* pForce = MakeIncludedForce();
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<uint8_t> twoSided;

    // Without the mesh-force flag, past the pieces or without material: nothing.
    pForce->GatherAmbientOcclusionGeometry(0, 0x1F, positions, normals, twoSided);
    // The force has no piece 2. The mask 0x1F above sets the bits below 0x20 but not that one.
    pForce->GatherAmbientOcclusionGeometry(2, 0x20, positions, normals, twoSided);
    EXPECT_TRUE(positions.empty());

    pForce->GatherAmbientOcclusionGeometry(0, 0x20, positions, normals, twoSided);
    ASSERT_EQ(positions.size(), 9u);
    ASSERT_EQ(normals.size(), 9u);
    // One flag per vertex, not per triangle.
    EXPECT_EQ(twoSided, (std::vector<uint8_t>{1, 1, 1}));
    EXPECT_VEC_NEAR(ZelVector3::Load(positions.data() + 3), 1, 0, 5);
    EXPECT_VEC_NEAR(ZelVector3::Load(positions.data() + 6), 0, 0, 6);
    EXPECT_VEC_NEAR(ZelVector3::Load(normals.data()), 0, -1, 0);

    // Records from the cursor on; a short array leaves the rest alone but
    // still moves the cursor past the piece.
    const std::vector<float> values = {9, 9, 9, 9, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    // The cursor counts records of four floats: 1 skips the nines, vertex 0 takes 0.1 to 0.4 and
    // vertex 1 takes 0.5 to 0.8. Vertex 2 would need floats 12 to 15 of an array of 12, so it
    // keeps its 1.0, and the cursor ends at 1 + 3 = 4.
    size_t nCursor = 1;
    pForce->SetAmbientOcclusionValues(0, 0x20, values, nCursor);
    EXPECT_EQ(nCursor, 4u);
    EXPECT_TRUE(pForce->NeedsLodMeshRebuild());
    // Read again after ApplyAmbientOcclusion, so the last checks rely on that call writing in
    // place.
    const NodeSkinVertexExtra* pExtras = pForce->GetMeshLods()[0].m_cSkin.GetExtras();
    EXPECT_FLOAT_EQ(pExtras[0].m_afAmbientOcclusion[0], 0.1f);
    EXPECT_FLOAT_EQ(pExtras[1].m_afAmbientOcclusion[3], 0.8f);
    EXPECT_FLOAT_EQ(pExtras[2].m_afAmbientOcclusion[3], 1.0f);

    // Applying with nothing pending resets every piece to unoccluded.
    pForce->ApplyAmbientOcclusion();
    EXPECT_FLOAT_EQ(pExtras[0].m_afAmbientOcclusion[0], 0.0f);
    EXPECT_FLOAT_EQ(pExtras[1].m_afAmbientOcclusion[3], 1.0f);
}

} // namespace
