#include "AssetLibraryTestSupport.h"

namespace
{

struct NameCase
{
    std::vector<std::string> m_vExisting;
    const char* m_pWanted;
    const char* m_pExpected;
};

TEST(AssetNaming, UniqueNamesFollowTheBaseBeforeTheLastSpace)
{
    const NameCase cases[] = {
        {{}, "Bark", "Bark"},
        {{"Bark"}, "Bark", "Bark 1"},
        {{"Bark", "Bark 1"}, "Bark", "Bark 2"},
        // Whatever follows the last space is dropped from the base.
        {{"Leaf Card"}, "Leaf Card", "Leaf 1"},
        // Numbers after the base count, and each exact match one more.
        {{"Bark", "Bark 7"}, "Bark", "Bark 8"},
        {{"Bark 7", "Bark"}, "Bark", "Bark 9"},
        {{"Bark 3"}, "Bark", "Bark 4"},
        // A name ending in a space has nothing after it to count; other
        // text after the space counts 0.
        {{"Bark ", "Bark"}, "Bark", "Bark 1"},
        {{"Bark x", "Bark"}, "Bark", "Bark 2"},
        {{"Barks 9", "Bark"}, "Bark", "Bark 1"},
        {{"Bark \t5", "Bark"}, "Bark", "Bark 2"},
        {{"Bark -3", "Bark +4"}, "Bark 2", "Bark 5"},
        // The numbered result is still taken: numbered on until free.
        {{"Bark 2", "Bark 1"}, "Bark 2", "Bark 3"},
        {{"Bark 2", "Bark 1", "Bark 3"}, "Bark 2", "Bark 4"},
    };
    for (const NameCase& c : cases)
    {
        std::vector<SMaskAsset> records(c.m_vExisting.size());
        for (size_t i = 0; i < records.size(); ++i)
            records[i].Name = c.m_vExisting[i];
        EXPECT_EQ(c.m_pExpected, CAssets::MakeUniqueAssetName(c.m_pWanted, records)) << c.m_pWanted;
    }
}

TEST_F(AssetLibraryTest, AddsNameNewRecordsUniquelyAndReuseExistingIds)
{
    AssetList list;
    const unsigned nBark1 = m_assets.AddColorSet("Bark", -1);
    const unsigned nBark2 = m_assets.AddColorSet("Bark", -1);
    std::vector<int> flags;
    m_assets.GetColorSetList(list, flags);
    EXPECT_EQ((std::vector<std::string>{"Bark", "Leaves", "Fronds", "Bark 1", "Bark 2"}), Names(list));
    EXPECT_EQ(3u, nBark1);
    EXPECT_EQ(4u, nBark2);

    // Two adds with -1 draw consecutive ids, skipping ids the kind holds.
    const SMaterialAsset& first = m_assets.GetMaterials()[m_assets.AddMaterial("Material", -1)];
    const int nFirstId = first.ID;
    m_assets.AddMaterial("Explicit", nFirstId + 1);
    m_assets.AddMaterial("Explicit too", nFirstId + 2);
    const unsigned nSecond = m_assets.AddMaterial("Material", -1);
    const unsigned nThird = m_assets.AddMaterial("Other", -1);
    EXPECT_EQ(nFirstId + 3, m_assets.GetMaterials()[nSecond].ID);
    EXPECT_EQ(nFirstId + 4, m_assets.GetMaterials()[nThird].ID);
    EXPECT_EQ("Material 1", m_assets.GetMaterials()[nSecond].Name);
    // No material is named exactly "Plain": the numbered one does not count.
    m_assets.AddMaterial("Plain 3", -1);
    EXPECT_EQ("Plain", m_assets.GetMaterials()[m_assets.AddMaterial("Plain", -1)].Name);

    // An existing id: same name adds nothing, another name renames it.
    const size_t nCount = m_assets.GetMaterials().size();
    EXPECT_EQ(1u, m_assets.AddMaterial("Explicit", nFirstId + 1));
    EXPECT_EQ(nCount, m_assets.GetMaterials().size());
    EXPECT_EQ(2u, m_assets.AddMaterial("Other", nFirstId + 2));
    EXPECT_EQ(nCount, m_assets.GetMaterials().size());
    EXPECT_EQ("Other 1", m_assets.GetMaterials()[2].Name);
    EXPECT_EQ(nFirstId + 2, m_assets.GetMaterials()[2].ID);
    EXPECT_EQ(2u, m_assets.AddMaterial("Fresh", nFirstId + 2));
    EXPECT_EQ("Fresh", m_assets.GetMaterials()[2].Name);
    ASSERT_NE(nullptr, m_assets.GetMaterial(nFirstId + 2));
    EXPECT_EQ("Fresh", m_assets.GetMaterial(nFirstId + 2)->Name);
}

} // namespace
