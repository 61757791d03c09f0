#include "GenerationTestDoubles.h"

#include "ZelMultiProperty.h"
#include "generation/CGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// A generator whose template has a material group with geometry rows, a
// plain material reference and a displacement reference.
class GeneratorAssetsTest : public ::testing::Test
{
protected:
    // Positions passed to GetProperty(); they must match the order in which the constructor fills
    // m_vRecords.
    enum
    {
        kGroup = 0,
        kMaterial = 1,
        kDisplacement = 2
    };

    GeneratorAssetsTest() : m_pKind(std::make_shared<StandInKind>()), m_template(m_pKind)
    {
        PropertyTemplateRecord group = PlainRecord("Test:Materials", ZEL_TYPE_INTEGER, ZelVariant::FromInt(0));
        group.m_bMaterialGroup = true;
        group.m_bGeometryColumn = true;
        group.m_bInheritedGeometry = true;
        group.m_bSimpleLeafGeometry = true;
        PropertyTemplateRecord material = PlainRecord("Test:Material", ZEL_TYPE_INTEGER, ZelVariant::FromInt(0));
        material.m_bMaterialReference = true;
        PropertyTemplateRecord displacement =
            PlainRecord("Test:Displacement", ZEL_TYPE_INTEGER, ZelVariant::FromInt(-2));
        displacement.m_bDisplacementReference = true;
        m_pKind->m_vRecords = {group, material, displacement};
        m_pKind->OrderAsTemplate();
        m_pKind->m_vSeeds = {"Random Seeds:Material"};
        // m_template received the kind while its record list was still empty. Both refer to the
        // same object, so the records and seeds have to be filled in before the generator is made
        // from the template.
        m_pGenerator = std::make_unique<CGenerator>(&m_model, &m_template);
    }

    // Null when the property at kGroup is not a multi property, so the caller asserts on it before
    // use.
    ZelMultiProperty* Group() const { return dynamic_cast<ZelMultiProperty*>(m_pGenerator->GetProperty(kGroup)); }

    // Returns the labels only, in list order; the ids that GetOptions() delivers beside them are
    // dropped.
    static std::vector<std::string> OptionNames(const ZelProperty* pProperty)
    {
        std::vector<std::string> names;
        std::vector<int32_t> values;
        pProperty->GetOptions(names, values);
        return names;
    }

    CurveHost m_host;
    TestGenerationModel m_model;
    // Must stay above m_template, which is initialised from it: members are built in declaration
    // order.
    std::shared_ptr<StandInKind> m_pKind;
    StandInNode m_template;
    // Declared last so that it is destroyed first, while the model and template it was given
    // pointers to still exist.
    std::unique_ptr<CGenerator> m_pGenerator;
};

TEST_F(GeneratorAssetsTest, StaleIdsFallBackAndSpecialIdsSurvive)
{
    ZelMultiProperty* pGroup = Group();
    ASSERT_NE(pGroup, nullptr);
    // One row exists from the start; the two added below make the three that the table of cases
    // needs.
    ASSERT_EQ(pGroup->GetRowCount(), 1);
    pGroup->AddRow();
    pGroup->AddRow();
    const GeneratorAssetReferences::AssetList materials = {{"Bark", 4}, {"Moss", 9}};
    const GeneratorAssetReferences::AssetList meshes = {{"Cone", 12}};

    struct Row
    {
        int nGeometry, nMaterial;      // before the refresh
        int nGeometryAfter, nMaterialAfter;
    };
    // Material 7 and mesh 13 are gone; "Inherited" (-2), "Simple leaf" (-3)
    // and "None" (0) stay.
    const Row rows[] = {{12, 7, 12, 0}, {-2, 0, -2, 0}, {13, 9, 0, 9}};
    for (int i = 0; i < 3; ++i)
    {
        // Column 0 of a group row holds the geometry id, column 1 the material id.
        pGroup->GetChild(i, 0)->SetInt(rows[i].nGeometry);
        pGroup->GetChild(i, 1)->SetInt(rows[i].nMaterial);
    }
    // Neither id is in the lists set below: the materials are 4 and 9, the only displacement is 2.
    m_pGenerator->GetProperty(kMaterial)->SetInt(5);
    m_pGenerator->GetProperty(kDisplacement)->SetInt(3);

    m_pGenerator->GetAssetReferences().SetMaterialList(materials);
    m_pGenerator->GetAssetReferences().SetMeshList(meshes);
    m_pGenerator->GetAssetReferences().SetDisplacementList({{"Bumps", 2}});

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(pGroup->GetChild(i, 0)->GetInt(), rows[i].nGeometryAfter);
        EXPECT_EQ(pGroup->GetChild(i, 1)->GetInt(), rows[i].nMaterialAfter);
    }
    // A lost material falls back to 0, a lost displacement to -2, so the two kinds of reference
    // need separate checks.
    EXPECT_EQ(m_pGenerator->GetProperty(kMaterial)->GetInt(), 0);
    EXPECT_EQ(m_pGenerator->GetProperty(kDisplacement)->GetInt(), -2) << "a lost displacement becomes Noise";
    EXPECT_EQ(OptionNames(m_pGenerator->GetProperty(kMaterial)), (std::vector<std::string>{"None", "Bark", "Moss"}));
    EXPECT_EQ(OptionNames(m_pGenerator->GetProperty(kDisplacement)),
              (std::vector<std::string>{"Noise", "Use material", "Bumps"}));
    // The special entries stand between "None" and the listed meshes; the group record has both
    // matching geometry flags set.
    EXPECT_EQ(OptionNames(pGroup->GetChild(0, 0)),
              (std::vector<std::string>{"None", "Inherited", "Simple leaf", "Cone"}));
    // Replacing a stale id is normal operation and must not report an error.
    EXPECT_EQ(m_host.CountConsole("<error>"), 0u);
}

TEST_F(GeneratorAssetsTest, CollectionSwitchesFollowTheMeshId)
{
    m_pGenerator->GetAssetReferences().SetMeshList({{"Cone", 12}, {"Ball", 14}});
    ASSERT_EQ(m_pGenerator->GetAssetReferences().GetCollectionSwitches().size(), 2u);
    EXPECT_STREQ(m_pGenerator->GetAssetReferences().GetCollectionSwitches()[0].m_pProperty->GetName(),
                 "Generation:Collections:Cone");
    // New switches start off, even though their meshes are listed.
    EXPECT_FALSE(m_pGenerator->AnyCollectionEnabled());
    // Takes the mesh id, not a position in the list: 14 is Ball.
    m_pGenerator->GetAssetReferences().EnableCollection(14);
    EXPECT_TRUE(m_pGenerator->AnyCollectionEnabled());

    // Ball is renamed and Cone removed: the switch follows id 14.
    m_pGenerator->GetAssetReferences().SetMeshList({{"Sphere", 14}, {"Disc", 20}});
    ASSERT_EQ(m_pGenerator->GetAssetReferences().GetCollectionSwitches().size(), 2u);
    EXPECT_EQ(m_pGenerator->FindProperty("Generation:Collections:Ball"), nullptr);
    EXPECT_EQ(m_pGenerator->FindProperty("Generation:Collections:Cone"), nullptr);
    std::vector<int> enabled;
    m_pGenerator->GetEnabledCollections(enabled);
    // Only 14 is enabled, so the switch made for the new mesh 20 started off and did not inherit a
    // state by position.
    EXPECT_EQ(enabled, std::vector<int>{14});
    EXPECT_TRUE(m_pGenerator->FindProperty("Generation:Collections:Sphere")->GetBool());
}

TEST_F(GeneratorAssetsTest, DroppedMasksAddARowEachAndStaleMasksReadNone)
{
    ZelMultiProperty* pMasks = m_pGenerator->GetOwnProperties().m_pMasksProperty;
    ASSERT_NE(pMasks, nullptr);
    // Counted rather than assumed, so the test holds whatever number of rows the group starts
    // with.
    const int nRows = pMasks->GetRowCount();
    m_pGenerator->GetAssetDrops().ApplyDroppedMask(6);
    // The same id again on purpose: a repeated drop must add a second row, not reuse the first.
    m_pGenerator->GetAssetDrops().ApplyDroppedMask(6);
    std::vector<int> ids;
    m_pGenerator->GetMaskIds(ids);
    // One id per row is expected. Stopping here on a mismatch also protects the indexing from the
    // end below.
    ASSERT_EQ(static_cast<int>(ids.size()), nRows + 2);
    EXPECT_EQ(ids[ids.size() - 1], 6);
    EXPECT_EQ(ids[ids.size() - 2], 6);
    size_t nPushes = 0;
    for (const auto& push : m_host.UndoPushes())
        nPushes += push.m_strDescription == "dropped mask" ? 1 : 0;
    EXPECT_EQ(nPushes, 2u);

    std::set<int> materials, meshes, displacements, masks;
    // The results are sets, so the two rows holding 6 show up as a single entry in masks.
    m_pGenerator->GetAssetReferences().CollectUsedAssets(materials, meshes, displacements, masks);
    EXPECT_TRUE(masks.count(6));

    m_pGenerator->GetAssetReferences().SetMaskList({{"Other", 8}});
    ids.clear();
    m_pGenerator->GetMaskIds(ids);
    // Mask 6 is not in the new list, which holds only 8. A lost mask reads -1, where a lost
    // material reads 0.
    EXPECT_EQ(ids[ids.size() - 1], -1);
}

} // namespace
