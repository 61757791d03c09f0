/*
 * Checks how a tree model's asset library shows up elsewhere: in the root node's asset lists, in a
 * generator's mask and collection properties, and in the built-in leaf mesh. The generator tests
 * change the library or a generator, then update the properties and refresh the lists before
 * reading what the generator offers. Whether a compute prepared a collection is seen through the
 * host, which records the mesh-pane refreshes asked of it.
 */
#include "ModelTestFixture.h"

#include "ZelMultiProperty.h"
#include "assets/CAssets.h"
#include "node/AssetLibrary.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

// The model host, counting the mesh-pane refreshes a compute asks for.
class MeshPaneApp : public ModelTestApp
{
public:
    // The values are kept in call order, so a test can check how many requests came and what each
    // one carried.
    void RequestMeshPaneRefresh(int nValue) override { m_vMeshPaneRefreshes.push_back(nValue); }
    std::vector<int> m_vMeshPaneRefreshes;
};

class TreeModelAssets : public ::testing::Test
{
protected:
    CGenerator* MakeGenerator(const char* pName)
    {
        CGenerator* pGenerator = CreateGenerator(&m_model, m_model.GetNodeTemplates().Get(CTreeModel::kTemplateSpine));
        pGenerator->SetName(pName);
        return pGenerator;
    }

    static std::vector<std::string> OptionNames(const ZelProperty* pProperty)
    {
        std::vector<std::string> names;
        std::vector<int32_t> values;
        pProperty->GetOptions(names, values);
        return names;
    }

    // Members are built in this order and destroyed in reverse, so the host exists before the
    // model and outlives it.
    MeshPaneApp m_app;
    CTreeModel m_model;
};

TEST_F(TreeModelAssets, TheModelsLibraryAnswersItsNodesAndGenerators)
{
    CAssets& assets = m_model.GetAssets();
    EXPECT_STREQ("Assets", assets.GetTypeName());
    EXPECT_EQ((ZelGuid{{0x34cc16bdu, 0x4939a54fu, 0x5726f5a3u, 0xf18fe50du}}), assets.GetClassId());
    EXPECT_EQ(&m_model.GetAssetModel(), assets.GetOwner());
    EXPECT_EQ(3u, assets.GetColorSets().size());
    ASSERT_NE(nullptr, m_model.GetRootNode());
    EXPECT_EQ(static_cast<AssetLibrary*>(&assets), m_model.GetRootNode()->GetTreeModel()->GetAssetLibrary());

    // AddMaterial and AddMesh return a position in the library, while the asset lists pair names
    // with IDs, so each ID has to be looked up first.
    const int nMaterial = assets.GetMaterials()[assets.AddMaterial("Bark", -1)].ID;
    const int nMesh = assets.GetMeshes()[assets.AddMesh("Twig", -1)].ID;
    std::vector<std::pair<std::string, int>> materials, displacements, meshes;
    ASSERT_TRUE(m_model.GetAssetLists(materials, displacements, meshes));
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"Bark", nMaterial}}), materials);
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"Twig", nMesh}}), meshes);
    EXPECT_TRUE(displacements.empty());

    // The node tree's option lists come from the library without complaint.
    m_model.GetRootNode()->Edits().RefreshOptionLists(true);
    EXPECT_EQ(0u, m_app.CountConsole("Failed to get assets"));
}

TEST_F(TreeModelAssets, MaskOptionsFollowTheLibraryAndStaleMasksReadNone)
{
    CGenerator* pGenerator = MakeGenerator("Branches");
    const int nTerrain = m_model.GetAssets().GetMasks()[0].ID;
    ZelMultiProperty* pMasks = pGenerator->GetOwnProperties().m_pMasksProperty;
    ASSERT_NE(nullptr, pMasks);
    pGenerator->GetAssetDrops().ApplyDroppedMask(nTerrain);
    pGenerator->UpdateProperties();
    m_model.GetAssetTools().RefreshMaskLists(true, false);
    ASSERT_EQ(1, pMasks->GetRowCount());
    EXPECT_EQ((std::vector<std::string>{"None", "Terrain"}), OptionNames(pMasks->GetChild(0, 0)));

    // A changed mask list takes its options from the library: a mask the
    // library lacks reads "None".
    pGenerator->GetAssetDrops().ApplyDroppedMask(nTerrain + 1000);
    pGenerator->UpdateProperties();
    std::vector<int> ids;
    pGenerator->GetMaskIds(ids);
    // The unknown mask still takes up a row. It reads back as -1 behind the valid one instead of
    // being dropped, which leaves two entries.
    EXPECT_EQ((std::vector<int>{nTerrain, -1}), ids);
}

TEST_F(TreeModelAssets, SwitchingACollectionOnPreparesItForTheNextCompute)
{
    CGenerator* pGenerator = MakeGenerator("Branches");
    CAssets& assets = m_model.GetAssets();
    const unsigned nIndex = assets.AddMesh("Twig", -1);
    const int nMesh = assets.GetMeshes()[nIndex].ID;
    m_model.GetAssetTools().RefreshMeshLists(true, false);
    ZelProperty* pSwitch = pGenerator->FindProperty("Generation:Collections:Twig");
    ASSERT_NE(nullptr, pSwitch);

    // Only a collection mesh's switch is editable.
    EXPECT_FALSE(pGenerator->IsPropertyEnabled(pSwitch));
    // The flag is set straight on the asset, and the switch turns editable without another list
    // refresh.
    assets.GetMeshAt(nIndex)->Collection = true;
    EXPECT_TRUE(pGenerator->IsPropertyEnabled(pSwitch));

    ASSERT_TRUE(m_model.GetCompute().Compute());
    // The compute with the switch still off is the baseline: it asks for no refresh, so the single
    // request seen later must come from switching the collection on.
    EXPECT_TRUE(m_app.m_vMeshPaneRefreshes.empty());
    pSwitch->SetBool(true);
    pGenerator->UpdateProperties();
    ASSERT_TRUE(m_model.GetCompute().Compute());
    EXPECT_EQ((std::vector<int>{1}), m_app.m_vMeshPaneRefreshes) << "mesh " << nMesh << " was prepared";
}

TEST_F(TreeModelAssets, TheBuiltInLeafIsOneCardOfTwoTriangles)
{
    const SMeshAsset& leaf = *m_model.GetBuiltInLeafMesh();
    EXPECT_EQ("Simple leaf", leaf.Name);
    EXPECT_EQ(1.0f, leaf.Weight);
    EXPECT_EQ(1.0f, leaf.CollisionScale);
    const SMeshLod& lod = leaf.Lods[0];
    ASSERT_EQ(4u, lod.Vertices.size());
    // The card is one unit wide and hangs from the origin: its top edge is centred at y = 0 and
    // its bottom edge lies at y = -1. The rows of uv follow the same corner order.
    const ZelVector3 corners[4] = {{0.5f, 0, 0}, {-0.5f, 0, 0}, {-0.5f, -1, 0}, {0.5f, -1, 0}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
    {
        const SMeshVertex& v = lod.Vertices[i];
        EXPECT_EQ(corners[i], v.Position) << i;
        EXPECT_EQ(ZelVector3(0, 0, 1), v.Normal) << i;
        EXPECT_EQ(ZelVector3(1, 0, 0), v.Tangent) << i;
        EXPECT_EQ(ZelVector3(0, -1, 0), v.Binormal) << i;
        EXPECT_EQ(1.0f, v.Color[2]) << i;
        for (int j = 0; j < 2; ++j)
        {
            EXPECT_EQ(uv[i][j], v.TexCoords[j]) << i;
            EXPECT_EQ(uv[i][j], v.TexCoords2[j]) << i;
            EXPECT_EQ(uv[i][j], v.LightmapTexCoords[j]) << i;
        }
        for (float f : v.Reserved)
            EXPECT_EQ(0.0f, f) << i;
        // A vertex radius is the corner's distance from the origin: 0.5 for the top corners and
        // sqrt(0.25 + 1), about 1.118, for the bottom ones.
        EXPECT_FLOAT_EQ(std::sqrt(Dot(corners[i], corners[i])), lod.VertexRadii[i]) << i;
    }
    // Both triangles share the diagonal from corner 0 to corner 2.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 2, 3}), lod.Indices);
    // The extents hold the three minimums first, then the three maximums.
    const float box[6] = {-0.5f, -1, 0, 0.5f, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(box[i], lod.Extents[i]) << i;
    EXPECT_TRUE(leaf.Lods[1].Vertices.empty());

    // Whichever leaf form is chosen, the built-in card keeps no quads.
    const_cast<SMeshLod&>(lod).QuadIndices = {0, 1, 2, 3};
    // Quad indices were planted just above so that the clearing can be seen; a list that was empty
    // from the start would pass even if this call did nothing.
    m_model.GetRootSettings().SetQuadLeaves(true);
    EXPECT_TRUE(m_model.GetRootSettings().IsQuadLeaves());
    EXPECT_TRUE(lod.QuadIndices.empty());
}

} // namespace
