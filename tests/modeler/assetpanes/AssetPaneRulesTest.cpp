// The asset panes' rules apart from their widgets: names from files, the
// drag filter test, paste and counter names, and the list edit of the
// add/remove dialog applied to a library.

#include "assetpanes/AssetKind.h"
#include "assetpanes/AssetListEdit.h"
#include "assetpanes/AssetNames.h"
#include "assets/CAssets.h"
#include "model/AssetDropRecord.h"
#include "model/TreeModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(AssetPaneRulesTest, NamesFromFilesAndTheFilterTest)
{
    const struct
    {
        const char* pPath;
        const char* pName;
    } names[] = {{"C:/dir.old/file", "file"}, {"C:\\maps\\bark.tga", "bark"}, {"a.b.png", "a.b"}, {"plain", "plain"}};
    for (const auto& c : names)
        EXPECT_EQ(AssetNameFromPath(c.pPath), c.pName) << c.pPath;

    const std::string strFilter = AssetKind::ImageFileFilter();
    const struct
    {
        const char* pPath;
        bool bPasses;
    } files[] = {{"/x/a.TGA", true}, {"/x/b", true},           {"/x/m.obj", false},
                 {"/x/p.jp", true},  {"/dir.obj/c.png", true}, {"/dir.png/m.obj", false}};
    for (const auto& c : files)
        EXPECT_EQ(PassesExtensionFilter(c.pPath, strFilter), c.bPasses) << c.pPath;

    // The mesh pane's drops: scene formats in either case, no pictures.
    const std::string strMeshFilter = AssetKind::MeshFileFilter();
    const struct
    {
        const char* pPath;
        bool bPasses;
    } meshes[] = {{"/x/tree.fbx", true}, {"/x/SCENE.DAE", true}, {"/x/bark.png", false}};
    for (const auto& c : meshes)
        EXPECT_EQ(PassesExtensionFilter(c.pPath, strMeshFilter), c.bPasses) << c.pPath;
}

TEST(AssetPaneRulesTest, PasteAndCounterNames)
{
    EXPECT_EQ(MakePasteName("Bark", {"Leaf"}), "Bark");
    EXPECT_EQ(MakePasteName("Bark", {"Bark"}), "Bark Copy");
    EXPECT_EQ(MakePasteName("Bark", {"Bark", "Bark Copy"}), "Bark Copy 2");
    EXPECT_EQ(MakePasteName("Bark", {"Bark Copy 2", "Bark", "Bark Copy"}), "Bark Copy 3");

    // Three entries: the counter starts at 3.
    int nCounter = 3;
    EXPECT_EQ(MakeCounterName("Mask", nCounter, {"A", "B", "C"}), "Mask 4");
    EXPECT_EQ(MakeCounterName("Mask", nCounter, {"A", "B", "C", "Mask 4"}), "Mask 5");
    // Mask 5 was removed again: the counter still rises.
    EXPECT_EQ(MakeCounterName("Mask", nCounter, {"A", "B", "C", "Mask 4"}), "Mask 6");
    nCounter = 3;
    EXPECT_EQ(MakeCounterName("Mask", nCounter, {"Mask 4", "Mask 5"}), "Mask 6");
}

class AssetListEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* pName : {"A", "B", "C", "D"})
        {
            const unsigned n = Assets().AddDisplacement(pName, -1);
            m_ids.push_back(Assets().GetDisplacements()[n].ID);
        }
    }
    CAssets& Assets() { return m_model.GetAssets(); }
    AssetLibrary::AssetList Listed()
    {
        AssetLibrary::AssetList list;
        Assets().GetDisplacementList(list);
        return list;
    }

    CTreeModel m_model;
    std::vector<int> m_ids;
};

TEST_F(AssetListEditTest, LibraryEndsInTheDialogsOrderAndNames)
{
    const AssetKind& kind = *AssetKind::Find(AssetDropRecord::kDisplacement);
    Assets().GetDisplacementAt(2)->FileName = "c.png";
    // B goes, D moves first, C is renamed to a name another entry keeps, two
    // entries are new (one under an existing name).
    AssetLibrary::AssetList entries = {
        {"D", m_ids[3]}, {"A", m_ids[0]}, {"New", -1}, {"A", m_ids[2]}, {"D", -1}};
    ApplyAssetListEdit(kind, Assets(), entries);

    const AssetLibrary::AssetList listed = Listed();
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(listed, entries);
    EXPECT_NE(entries[2].second, -1);
    EXPECT_NE(entries[4].second, -1);
    // Whole records moved: C's file went with its id.
    EXPECT_EQ(Assets().GetDisplacementAt(3)->FileName, "c.png");
}

TEST_F(AssetListEditTest, EmptyEditRemovesEverything)
{
    AssetLibrary::AssetList entries;
    ApplyAssetListEdit(*AssetKind::Find(AssetDropRecord::kDisplacement), Assets(), entries);
    EXPECT_TRUE(Listed().empty());
}

} // namespace
