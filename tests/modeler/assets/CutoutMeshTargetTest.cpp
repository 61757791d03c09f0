// Where a card cut from a material's image goes: a new mesh or the chosen
// one, with the card's settings, and nothing touched for a stale choice.

#include "AssetLibraryTestSupport.h"
#include "assets/CutoutMeshTarget.h"

#include <string>
#include <tuple>

namespace
{
class CutoutMeshTarget : public AssetLibraryTest
{
protected:
    // Embedded, fix winding, flip normals, weight, collision scale.
    using Settings = std::tuple<bool, bool, bool, float, float>;
    static constexpr Settings kCard{true, false, false, 1.0f, 1.0f};
    static constexpr Settings kOld{false, true, true, 3.0f, 2.0f};

    void SetUp() override
    {
        // Two meshes with settings a card must not keep.
        for (const char* pName : {"Rock", "Stump"})
        {
            SMeshAsset& m = *m_assets.GetMeshAt(m_assets.AddMesh(pName, -1));
            std::tie(m.Embedded, m.FixWinding, m.FlipNormals, m.Weight, m.CollisionScale) = kOld;
        }
    }

    Settings SettingsOf(size_t nMesh) const
    {
        const SMeshAsset& m = m_assets.GetMeshes().at(nMesh);
        return {m.Embedded, m.FixWinding, m.FlipNormals, m.Weight, m.CollisionScale};
    }
};
} // namespace

TEST_F(CutoutMeshTarget, NewMeshIsAddedUnderTheNameWithTheCardSettings)
{
    const int nMesh = PrepareCutoutMesh(m_assets, -1, "Leaf card");
    ASSERT_EQ(nMesh, 2);
    ASSERT_EQ(m_assets.GetMeshes().size(), 3u);
    EXPECT_EQ(m_assets.GetMeshes()[2].Name, "Leaf card");
    EXPECT_EQ(SettingsOf(2), kCard);
    EXPECT_EQ(SettingsOf(0), kOld);
    EXPECT_EQ(SettingsOf(1), kOld);
}

TEST_F(CutoutMeshTarget, ChosenMeshKeepsItsNameAndTakesTheCardSettings)
{
    EXPECT_EQ(PrepareCutoutMesh(m_assets, 1, "Leaf card"), 1);
    ASSERT_EQ(m_assets.GetMeshes().size(), 2u);
    EXPECT_EQ(m_assets.GetMeshes()[1].Name, "Stump");
    EXPECT_EQ(SettingsOf(1), kCard);
    EXPECT_EQ(SettingsOf(0), kOld);
}

TEST_F(CutoutMeshTarget, ChoiceNamingNoMeshChangesNothing)
{
    for (int nChoice : {2, 7, -2})
    {
        SCOPED_TRACE(nChoice);
        EXPECT_EQ(PrepareCutoutMesh(m_assets, nChoice, "Leaf card"), -1);
        ASSERT_EQ(m_assets.GetMeshes().size(), 2u);
        EXPECT_EQ(SettingsOf(0), kOld);
        EXPECT_EQ(SettingsOf(1), kOld);
    }
}
