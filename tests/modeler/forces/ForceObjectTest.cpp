/*
 * Checks the force object itself: its property table and defaults, the values derived from them,
 * naming, editable states, asset lists, scaling, XML and the queueing of growth. The tests edit
 * properties by path and, where derived state matters, call UpdateProperties, which refreshes
 * falloff and editable states, renames the force and queues affected nodes. Application states
 * such as a busy view, autosave or undo are switched on through m_app and off again within the
 * test, since they change what is renamed or written.
 */
#include "ForceTestFixture.h"

#include "XmlTestHelpers.h"
#include "ZelMasterXMLInterface.h"
#include "ZelPropertyType.h"
#include "assets/CAssets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

class ForceObjectTest : public ForceTest
{
protected:
    // A shown mesh force in the model with nLods pieces of one triangle each,
    // piece i lifted to z = i.
    CForceObject* MakeIncludedMeshForce(size_t nLods)
    {
        CForceObject* pForce = NewForce();
        Prop(pForce, "Force:Type")->SetInt(CForceObject::kMesh);
        Prop(pForce, "Mesh:Include in model")->SetBool(true);
        // In model space piece i therefore lies at z = 100 + i, which the read-back test relies
        // on.
        pForce->SetTranslation(ZelVector3(0.0f, 0.0f, 100.0f));
        pForce->GetMeshLods().resize(nLods);
        for (size_t i = 0; i < nLods; ++i)
        {
            const float z = static_cast<float>(i);
            TestSkins::Fill(pForce->GetMeshLods()[i].m_cSkin, {{0, 0, z}, {1, 0, z}, {0, 1, z}}, {0, 1, 2});
        }
        pForce->UpdateProperties();
        return pForce;
    }

    static std::string Written(CForceObject* pForce)
    {
        ZelMasterXMLInterface xml;
        xml.New("Extra");
        pForce->WriteXml(xml);
        return XmlText(xml);
    }
};

TEST_F(ForceObjectTest, NewForceDefaults)
{
    // Created directly, so the test owns the object and deletes it at the end.
    CForceObject* pForce = new CForceObject(&m_model.GetForceModel());
    EXPECT_EQ(Prop(pForce, "Force:Type")->GetInt(), CForceObject::kDirection);
    EXPECT_TRUE(Prop(pForce, "Force:Enabled")->GetBool());
    EXPECT_FLOAT_EQ(Prop(pForce, "Force:Strength")->GetFloat(), 0.5f);
    EXPECT_EQ(Prop(pForce, "Attenuation:Type")->GetInt(), CForceObject::kAttenuationNone);
    EXPECT_FLOAT_EQ(Prop(pForce, "Attenuation:Distance")->GetFloat(), 15.0f);
    EXPECT_FLOAT_EQ(Prop(pForce, "Attenuation:Falloff distance")->GetFloat(), 5.0f);
    EXPECT_EQ(Prop(pForce, "Mesh:Material:Color")->GetColor(), 0xB28C7F7Fu);
    EXPECT_EQ(Prop(pForce, "Mesh:Max iterations")->GetInt(), 30);
    // Derived right after construction, before any attenuation edit.
    EXPECT_FLOAT_EQ(pForce->GetFalloffStart(), 10.0f);
    // The end is the distance, 15; the start lies the falloff distance before it, 15 - 5 = 10.
    EXPECT_FLOAT_EQ(pForce->GetFalloffEnd(), 15.0f);
    // Nothing was queued by the constructor.
    m_model.GetCompute().ProcessPendingForces();
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u);

    // The table in creation order, then the transform and no checkboxes.
    const std::vector<std::string> expected = {
        "Force:Enabled", "Force:Type", "Force:Strength", "Force:Color", "Force:Indicator scale",
        "Mesh:Include in model", "Mesh:Mesh", "Mesh:Force action", "Mesh:Collide action", "Mesh:Keep action",
        "Mesh:Obstruction distance", "Mesh:Max iterations", "Mesh:Max angle", "Mesh:Give up action",
        "Mesh:Ambient occluder", "Mesh:Level of detail", "Mesh:Material:Material", "Mesh:Material:Color",
        "Mesh:Material:Ambient Occlusion:Offset", "Mesh:Material:Ambient Occlusion:Contrast",
        "Mesh:Material:Ambient Occlusion:Min", "Mesh:Material:Ambient Occlusion:Max", "Mesh:Material:Lightmap:Scale",
        "Attenuation:Type", "Attenuation:Distance", "Attenuation:Falloff distance", "Attenuation:Indicator"};
    const auto& properties = pForce->GetPropertyList();
    // Strictly more, because the entry right after the table is read below.
    ASSERT_GT(properties.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(properties[i]->GetName(), expected[i]) << i;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(std::string(properties[expected.size()]->GetName()).rfind("Transform:", 0), 0u);
    // The option list keeps Mesh last while the values keep the kinds' numbers.
    std::vector<std::string> names;
    std::vector<int32_t> values;
    ASSERT_TRUE(Prop(pForce, "Force:Type")->GetOptions(names, values));
    EXPECT_EQ(names.back(), "Mesh");
    // Position and value differ: Mesh sits at index 8 but has value 6, so code must go by the
    // value, not by the index.
    EXPECT_EQ(values, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 7, 8, 6}));
    delete pForce;
}

TEST_F(ForceObjectTest, FalloffStartNeverNegative)
{
    CForceObject* pForce = NewForce();
    Prop(pForce, "Attenuation:Falloff distance")->SetFloat(20.0);
    pForce->UpdateProperties();
    // 15 - 20 would be -5 and is held at 0; the end stays at the distance.
    EXPECT_FLOAT_EQ(pForce->GetFalloffStart(), 0.0f);
    EXPECT_FLOAT_EQ(pForce->GetFalloffEnd(), 15.0f);
}

TEST_F(ForceObjectTest, ColoursCycleOverFourForces)
{
    std::vector<uint32_t> colors;
    for (int i = 0; i < 5; ++i)
        colors.push_back(Prop(NewForce(), "Force:Color")->GetColor());
    // The fifth force starts the cycle again. A set drops duplicates, so a size of 4 proves that
    // the first four differ.
    EXPECT_EQ(colors[4], colors[0]);
    EXPECT_EQ(std::set<uint32_t>(colors.begin(), colors.begin() + 4).size(), 4u);
}

TEST_F(ForceObjectTest, InteractiveKindChangeRenamesWhileReadingKeepsTheName)
{
    // Occupies the name, so the renamed force has to become "Magnet 2".
    NewForce("Magnet");
    CForceObject* pForce = NewForce("Gravity");
    Prop(pForce, "Force:Type")->SetInt(CForceObject::kMagnet);
    pForce->UpdateProperties();
    EXPECT_STREQ(pForce->GetName(), "Magnet 2");
    EXPECT_TRUE(m_model.GetForceRegistry().IsObjectRefreshRequested());

    CForceObject* pRead = NewForce("Stored name");
    // While the view is busy, a change of kind counts as reading and must not replace a stored
    // name.
    m_app.m_bActiveViewBusy = true;
    Prop(pRead, "Force:Type")->SetInt(CForceObject::kTwist);
    pRead->UpdateProperties();
    m_app.m_bActiveViewBusy = false;
    EXPECT_STREQ(pRead->GetName(), "Stored name");
}

TEST_F(ForceObjectTest, ListingRuleAndEditableStates)
{
    CAssets& assets = m_model.GetAssets();
    // The ID is copied out at once and pPile is fetched after the last AddMesh, so no mesh pointer
    // is held across an add.
    const int nPlain = assets.GetMeshAt(assets.AddMesh("Rock", -1))->ID;
    SMeshAsset* pPile = assets.GetMeshAt(assets.AddMesh("Pile", -1));
    pPile->Collection = true;
    const int nCollection = pPile->ID;
    CForceObject* pForce = NewForce();
    pForce->SetMeshList({{"Rock", nPlain}, {"Pile", nCollection}});
    ZelProperty* pRockBox = Prop(pForce, "Mesh:Collections:Rock");
    ZelProperty* pPileBox = Prop(pForce, "Mesh:Collections:Pile");

    for (int nKind : {CForceObject::kDirection, CForceObject::kMesh, CForceObject::kReturn})
    {
        SCOPED_TRACE(nKind);
        Prop(pForce, "Force:Type")->SetInt(nKind);
        const bool bMesh = nKind == CForceObject::kMesh;
        // IsPropertyEnabled follows the kind at once, without UpdateProperties. These paths are
        // enabled for the mesh kind and not for the other two tried.
        for (const char* pPath : {"Mesh:Mesh", "Mesh:Force action", "Mesh:Level of detail",
                                  "Mesh:Material:Ambient Occlusion:Max", "Mesh:Obstruction distance"})
            EXPECT_EQ(pForce->IsPropertyEnabled(Prop(pForce, pPath)), bMesh) << pPath;
        EXPECT_TRUE(pForce->IsPropertyEnabled(Prop(pForce, "Mesh:Material:Lightmap:Scale")));
        EXPECT_TRUE(pForce->IsPropertyEnabled(Prop(pForce, "Force:Strength")));
        // Only the mesh marked as a collection has an enabled box, and that under each of the
        // three kinds.
        EXPECT_FALSE(pForce->IsPropertyEnabled(pRockBox));
        EXPECT_TRUE(pForce->IsPropertyEnabled(pPileBox));
    }

    // Material 0: the colour is editable, the ambient-occlusion values not.
    Prop(pForce, "Force:Type")->SetInt(CForceObject::kMesh);
    Prop(pForce, "Mesh:Include in model")->SetBool(true);
    // The property's own IsEnabled, unlike the listing rule above, is read after this call has
    // refreshed it.
    pForce->UpdateProperties();
    EXPECT_TRUE(Prop(pForce, "Mesh:Material:Color")->IsEnabled());
    EXPECT_FALSE(Prop(pForce, "Mesh:Material:Ambient Occlusion:Offset")->IsEnabled());
    EXPECT_FALSE(Prop(pForce, "Mesh:Ambient occluder")->IsEnabled());
    // Off while no attenuation type is chosen; the quadratic type turns it on with the next
    // update.
    EXPECT_FALSE(Prop(pForce, "Attenuation:Falloff distance")->IsEnabled());
    Prop(pForce, "Attenuation:Type")->SetInt(CForceObject::kAttenuationQuadratic);
    pForce->UpdateProperties();
    EXPECT_TRUE(Prop(pForce, "Attenuation:Falloff distance")->IsEnabled());
}

TEST_F(ForceObjectTest, AssetListsKeepValidIdsAndCheckboxStates)
{
    CForceObject* pForce = NewForce();
    Prop(pForce, "Force:Type")->SetInt(CForceObject::kMesh);
    pForce->SetMeshList({{"Rock", 7}, {"Pile", 9}});
    pForce->SetMaterialList({{"Bark", 3}});
    Prop(pForce, "Mesh:Mesh")->SetInt(9);
    Prop(pForce, "Mesh:Material:Material")->SetInt(3);
    pForce->EnableCollection(9);
    EXPECT_TRUE(Prop(pForce, "Mesh:Collections:Pile")->GetBool());

    // The pile renamed, the rock gone, the material gone.
    pForce->SetMeshList({{"Heap", 9}});
    pForce->SetMaterialList({});
    EXPECT_EQ(pForce->FindProperty("Mesh:Collections:Rock"), nullptr);
    // The tick follows ID 9 and not the name, so it survives Pile becoming Heap.
    EXPECT_TRUE(Prop(pForce, "Mesh:Collections:Heap")->GetBool());
    EXPECT_EQ(pForce->GetMeshAssetId(), 9);
    EXPECT_EQ(Prop(pForce, "Mesh:Material:Material")->GetInt(), 0);
    pForce->SetMeshList({});
    EXPECT_EQ(pForce->GetMeshAssetId(), 0);
    EXPECT_TRUE(pForce->GetCollections().empty());

    Prop(pForce, "Force:Type")->SetInt(CForceObject::kGnarl);
    // -1 marks a force that is no mesh force, as distinct from the 0 of a mesh force without a
    // mesh.
    EXPECT_EQ(pForce->GetMeshAssetId(), -1);
}

TEST_F(ForceObjectTest, DroppedAssetsOnlyReachMeshForces)
{
    CForceObject* pForce = NewForce();
    pForce->SetMaterialList({{"Bark", 3}});
    // Drops the records of the setup, so the next check sees only what the drop pushes.
    m_app.ClearRecords();
    pForce->ApplyDroppedMaterial(3);
    EXPECT_TRUE(m_app.UndoPushes().empty());
    EXPECT_EQ(Prop(pForce, "Mesh:Material:Material")->GetInt(), 0);

    Prop(pForce, "Force:Type")->SetInt(CForceObject::kMesh);
    pForce->ApplyDroppedMaterial(3);
    EXPECT_EQ(Pushed("dropped material"), std::vector<ZelPropertyContainer*>{pForce});
    EXPECT_EQ(Prop(pForce, "Mesh:Material:Material")->GetInt(), 3);
    EXPECT_TRUE(pForce->IsIncludedInModel(true));
    std::set<int> materials;
    std::set<int> meshes;
    pForce->CollectUsedMaterials(materials, meshes);
    EXPECT_EQ(materials, std::set<int>{3});
    // No mesh was chosen, so only the material is reported.
    EXPECT_TRUE(meshes.empty());
}

TEST_F(ForceObjectTest, ScaleScalesDistancesAndPlacement)
{
    CForceObject* pForce = NewForce();
    pForce->SetTranslation(ZelVector3(1.0f, 2.0f, 3.0f));
    pForce->Scale(2.0f);
    EXPECT_FLOAT_EQ(Prop(pForce, "Attenuation:Distance")->GetFloat(), 30.0f);
    EXPECT_FLOAT_EQ(Prop(pForce, "Attenuation:Falloff distance")->GetFloat(), 10.0f);
    EXPECT_FLOAT_EQ(pForce->GetTranslation().z, 6.0f);
    EXPECT_FLOAT_EQ(Prop(pForce, "Transform:Scale:Uniform")->GetFloat(), 1.0f);
    Prop(pForce, "Force:Type")->SetInt(CForceObject::kMesh);
    // A force of the default kind scales its distances and position but keeps uniform scale 1; a
    // mesh force takes the factor into its uniform scale, 1 * 2 = 2.
    pForce->Scale(2.0f);
    EXPECT_FLOAT_EQ(Prop(pForce, "Transform:Scale:Uniform")->GetFloat(), 2.0f);
}

TEST_F(ForceObjectTest, MeshDataIsWrittenOnlyForAShownIncludedMeshForce)
{
    CForceObject* pForce = MakeIncludedMeshForce(1);
    EXPECT_NE(Written(pForce).find("MeshForceSkin"), std::string::npos);

    pForce->SetHidden(true);
    EXPECT_EQ(Written(pForce).find("MeshForceSkin"), std::string::npos);
    pForce->SetHidden(false);
    // Autosave and undo each leave the skin out. Each flag is cleared before the next is set, so
    // one condition is tested at a time.
    m_app.m_bAutoSaving = true;
    EXPECT_EQ(Written(pForce).find("MeshForceSkin"), std::string::npos);
    m_app.m_bAutoSaving = false;
    m_app.m_bApplyingUndo = true;
    EXPECT_EQ(Written(pForce).find("MeshForceSkin"), std::string::npos);
    m_app.m_bApplyingUndo = false;
    Prop(pForce, "Mesh:Include in model")->SetBool(false);
    // Taking the force out of the model drops the occlusion element, which an included force does
    // write.
    EXPECT_EQ(Written(pForce).find("AmbientOcclusion"), std::string::npos);
}

TEST_F(ForceObjectTest, ThreeLevelsWriteAndReadBack)
{
    CForceObject* pForce = MakeIncludedMeshForce(3);
    ZelMasterXMLInterface xml;
    xml.New("Extra");
    pForce->WriteXml(xml);
    const std::string strText = XmlText(xml);
    EXPECT_NE(strText.find("<AmbientOcclusion>"), std::string::npos);
    // Three pieces give a count of 2, as level 0 is not part of this list.
    EXPECT_NE(strText.find("<LODs Count=\"2\">"), std::string::npos);
    EXPECT_NE(strText.find("<LOD Level=\"1\">"), std::string::npos);
    EXPECT_NE(strText.find("<LOD Level=\"2\">"), std::string::npos);

    ReloadXml(xml);
    CForceObject* pRead = NewForce();
    pRead->ReadXml(xml);
    ASSERT_EQ(pRead->GetMeshLods().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const NodeSkin& skin = pRead->GetMeshLods()[i].m_cSkin;
        ASSERT_EQ(skin.GetVertexCount(), 3u);
        ASSERT_EQ(skin.GetIndexCount(), 3u);
        // Written in model space: the force stands at z = 100.
        EXPECT_FLOAT_EQ(skin.GetVertices()[1].m_afPosition[0], 1.0f);
        // The 100 is part of the written positions, so piece 2 reads back at z = 102.
        EXPECT_FLOAT_EQ(skin.GetVertices()[1].m_afPosition[2], 100.0f + static_cast<float>(i));
    }
    EXPECT_TRUE(pRead->NeedsLodMeshRebuild());
}

TEST_F(ForceObjectTest, ReadingTrustsTheLevelCountOnlyAsFarAsElementsBackIt)
{
    ZelMasterXMLInterface xml;
    ASSERT_TRUE(LoadXmlText(xml, "<Extra><LODs Count=\"2000000000\"><LOD Level=\"1\"/><LOD Level=\"7\"/>"
                                 "<Other/></LODs></Extra>"));
    CForceObject* pForce = NewForce();
    pForce->ReadXml(xml);
    // Level 0 plus one piece for each of the three child elements gives 4, Other included; neither
    // the huge count nor Level 7 makes it grow further.
    EXPECT_EQ(pForce->GetMeshLods().size(), 4u);

    ZelMasterXMLInterface plain;
    ASSERT_TRUE(LoadXmlText(plain, "<Extra/>"));
    pForce->ReadXml(plain);
    // The same force drops from four pieces to level 0 alone when the document lists none.
    EXPECT_EQ(pForce->GetMeshLods().size(), 1u);
}

TEST_F(ForceObjectTest, GrowthChangesQueueTheForceDisplayChangesDoNot)
{
    CGenerator* pGenerator = MakeGenerator("Branches");
    pGenerator->SetSelected(true);
    CForceObject* pForce = NewForce();
    std::vector<CNode*> nodes = AddNodes(pGenerator, m_model.GetRootNode(), 1);
    pGenerator->GetForceGroups().BindForcesToNode(nodes[0]);
    // Works off what the setup queued, so that a dirty flag seen later comes from the edits below.
    m_model.GetCompute().ProcessPendingForces();

    // Cleared by hand; the colour edit must leave it so, the strength edit must set it again.
    nodes[0]->Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);
    Prop(pForce, "Force:Color")->SetColor(0xFF0000FFu);
    pForce->UpdateProperties();
    m_model.GetCompute().ProcessPendingForces();
    EXPECT_FALSE(nodes[0]->Flags().IsSkeletonDirty());

    Prop(pForce, "Force:Strength")->SetFloat(2.0);
    pForce->UpdateProperties();
    m_model.GetCompute().ProcessPendingForces();
    EXPECT_TRUE(nodes[0]->Flags().IsSkeletonDirty());
}

} // namespace
