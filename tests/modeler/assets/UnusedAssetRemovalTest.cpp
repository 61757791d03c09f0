// The library's removal of the records that no id set names: which records
// go, which colour sets follow them, what stays, the pane refresh, and the
// list that names them beforehand.

#include "AssetLibraryTestSupport.h"

#include "assets/AssetsNotUsed.h"

#include <set>
#include <string>
#include <vector>

namespace
{
// The host, counting the asset-pane refreshes.
class PaneCountingApp : public RecordingSysApp
{
public:
    void RequestAssetPaneRefresh() override { ++m_nPaneRefreshes; }
    int m_nPaneRefreshes = 0;
};

class UnusedAssetRemoval : public ::testing::Test
{
protected:
    UnusedAssetRemoval()
    {
        // Bark, Leaves, Fronds come with the library; the mask Terrain too.
        for (const SColorSetAsset& colorSet : m_assets.GetColorSets())
            m_colorSets.push_back(colorSet.ID);
        m_nTerrain = m_assets.GetMasks()[0].ID;
        for (const char* pName : {"Bark", "Leaf", "Moss"})
            m_materials.push_back(m_assets.GetMaterials()[m_assets.AddMaterial(pName, -1)].ID);
        m_assets.GetMaterialAt(0)->ColorID = m_colorSets[0];
        m_assets.GetMaterialAt(1)->ColorID = m_colorSets[1];
        m_assets.GetMaterialAt(2)->ColorID = m_colorSets[1];
        for (const char* pName : {"Twig", "Rock"})
            m_meshes.push_back(m_assets.GetMeshes()[m_assets.AddMesh(pName, -1)].ID);
        m_nDisplacement = m_assets.GetDisplacements()[m_assets.AddDisplacement("Bumps", -1)].ID;
        m_assets.GetDisplacementAt(0)->Pixels.assign(4, 1.0f);
        m_nMask = m_assets.GetMasks()[m_assets.AddMask("Slope", -1)].ID;
        m_nEmitter = m_assets.GetEmitters()[m_assets.AddEmitter("Sparks", -1)].ID;
    }

    template <class Record>
    static std::vector<std::string> Names(const std::vector<Record>& records)
    {
        std::vector<std::string> names;
        for (const Record& record : records)
            names.push_back(record.Name);
        return names;
    }

    PaneCountingApp m_app;
    CAssets m_assets{nullptr};
    std::vector<int> m_colorSets;
    std::vector<int> m_materials;
    std::vector<int> m_meshes;
    int m_nDisplacement = 0;
    int m_nTerrain = 0;
    int m_nMask = 0;
    int m_nEmitter = 0;
};

TEST_F(UnusedAssetRemoval, ALibraryWhoseRecordsAreAllUsedStaysAndStillRefreshes)
{
    m_assets.GetMaterialAt(2)->ColorID = m_colorSets[2];
    m_assets.RemoveAssetsNotUsed({m_materials.begin(), m_materials.end()}, {m_meshes.begin(), m_meshes.end()},
                                 {m_nDisplacement}, {m_nTerrain, m_nMask});
    EXPECT_EQ((std::vector<std::string>{"Bark", "Leaf", "Moss"}), Names(m_assets.GetMaterials()));
    EXPECT_EQ((std::vector<std::string>{"Bark", "Leaves", "Fronds"}), Names(m_assets.GetColorSets()));
    EXPECT_EQ(2u, m_assets.GetMeshes().size());
    EXPECT_EQ(1u, m_assets.GetDisplacements().size());
    EXPECT_EQ(4u, m_assets.GetDisplacements()[0].Pixels.size());
    EXPECT_EQ(2u, m_assets.GetMasks().size());
    EXPECT_EQ(1, m_app.m_nPaneRefreshes);
}

TEST_F(UnusedAssetRemoval, EmptySetsLeaveOnlyTheEmitters)
{
    m_assets.RemoveAssetsNotUsed({}, {}, {}, {});
    EXPECT_TRUE(m_assets.GetMaterials().empty());
    EXPECT_TRUE(m_assets.GetColorSets().empty());
    EXPECT_TRUE(m_assets.GetMeshes().empty());
    EXPECT_TRUE(m_assets.GetDisplacements().empty());
    EXPECT_TRUE(m_assets.GetMasks().empty());
    ASSERT_EQ(1u, m_assets.GetEmitters().size());
    // The emitter keeps the ids of the records that went.
    EXPECT_EQ(m_meshes[0], m_assets.GetEmitters()[0].MeshID);
    EXPECT_EQ(m_materials[0], m_assets.GetEmitters()[0].MaterialID);
    // The id maps follow: nothing is found by the old ids.
    EXPECT_EQ(nullptr, m_assets.GetMaterial(m_materials[0]));
    EXPECT_EQ(nullptr, m_assets.GetMesh(m_meshes[0]));
    EXPECT_EQ(nullptr, m_assets.GetMask(m_nTerrain));
    EXPECT_EQ(1, m_app.m_nPaneRefreshes);
}

TEST_F(UnusedAssetRemoval, AdjacentUnusedRecordsGoAndTheRestKeepOrderAndIds)
{
    // Leaf and Moss lie side by side. The list names beforehand what goes.
    const std::vector<std::string> expected = {"Material: Leaf",    "Material: Moss", "Color set: Leaves",
                                               "Color set: Fronds", "Mesh: Twig",     "Displacement: Bumps",
                                               "Mask: Terrain"};
    EXPECT_EQ(expected, ListAssetsNotUsed(m_assets, {m_materials[0]}, {m_meshes[1]}, {}, {m_nMask}));
    m_assets.RemoveAssetsNotUsed({m_materials[0]}, {m_meshes[1]}, {}, {m_nMask});
    EXPECT_TRUE(ListAssetsNotUsed(m_assets, {m_materials[0]}, {m_meshes[1]}, {}, {m_nMask}).empty());
    EXPECT_EQ((std::vector<std::string>{"Bark"}), Names(m_assets.GetMaterials()));
    // Leaves was named only by the removed materials.
    EXPECT_EQ((std::vector<std::string>{"Bark"}), Names(m_assets.GetColorSets()));
    EXPECT_EQ((std::vector<std::string>{"Rock"}), Names(m_assets.GetMeshes()));
    EXPECT_EQ((std::vector<std::string>{"Slope"}), Names(m_assets.GetMasks()));
    ASSERT_NE(nullptr, m_assets.GetMaterial(m_materials[0]));
    EXPECT_EQ("Bark", m_assets.GetMaterial(m_materials[0])->Name);
    ASSERT_NE(nullptr, m_assets.GetMesh(m_meshes[1]));
    EXPECT_EQ("Rock", m_assets.GetMesh(m_meshes[1])->Name);
    EXPECT_EQ(nullptr, m_assets.GetMesh(m_meshes[0]));
    // New records keep drawing new ids.
    const int nNew = m_assets.GetMaterials()[m_assets.AddMaterial("Leaf", -1)].ID;
    EXPECT_GT(nNew, m_materials[2]);
}

TEST_F(UnusedAssetRemoval, AColourSetStaysWhileARemainingMaterialNamesIt)
{
    // Leaf and Moss both name Leaves; Fronds is named by none.
    m_assets.RemoveAssetsNotUsed({m_materials[0], m_materials[2]}, {}, {}, {});
    EXPECT_EQ((std::vector<std::string>{"Bark", "Moss"}), Names(m_assets.GetMaterials()));
    EXPECT_EQ((std::vector<std::string>{"Bark", "Leaves"}), Names(m_assets.GetColorSets()));
    ASSERT_NE(nullptr, m_assets.GetColorSet(m_colorSets[1]));
    EXPECT_EQ(nullptr, m_assets.GetColorSet(m_colorSets[2]));
}
} // namespace
