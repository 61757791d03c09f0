#include "ForceTestFixture.h"

#include "ZelAxisAngle.h"
#include "ZelMatrix4.h"
#include "assets/CAssets.h"
#include "model/TreeStatistics.h"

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
            lod.Vertices.push_back(v);
        }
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
        Prop(pForce, "Mesh:Include in model")->SetBool(c.bIncluded);
        pForce->SetSelected(c.bSelected);
        pForce->SetVisible(c.bVisible);
        TreeStatistics model;
        TreeStatistics selection;
        InitTreeStatistics(model);
        InitTreeStatistics(selection);
        model.m_total.m_uiTriangles = 10;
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
    pForce->GatherAmbientOcclusionGeometry(2, 0x20, positions, normals, twoSided);
    EXPECT_TRUE(positions.empty());

    pForce->GatherAmbientOcclusionGeometry(0, 0x20, positions, normals, twoSided);
    ASSERT_EQ(positions.size(), 9u);
    ASSERT_EQ(normals.size(), 9u);
    EXPECT_EQ(twoSided, (std::vector<uint8_t>{1, 1, 1}));
    EXPECT_VEC_NEAR(ZelVector3::Load(positions.data() + 3), 1, 0, 5);
    EXPECT_VEC_NEAR(ZelVector3::Load(positions.data() + 6), 0, 0, 6);
    EXPECT_VEC_NEAR(ZelVector3::Load(normals.data()), 0, -1, 0);

    // Records from the cursor on; a short array leaves the rest alone but
    // still moves the cursor past the piece.
    const std::vector<float> values = {9, 9, 9, 9, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    size_t nCursor = 1;
    pForce->SetAmbientOcclusionValues(0, 0x20, values, nCursor);
    EXPECT_EQ(nCursor, 4u);
    EXPECT_TRUE(pForce->NeedsLodMeshRebuild());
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
