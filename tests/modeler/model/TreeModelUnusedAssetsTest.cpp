// The model's removal of unused assets: the ids that the node tree, the
// forces and the generators use are the ones kept, and the new lists reach
// generators and nodes.

#include "../forces/ForceTestFixture.h"

#include "ZelMultiProperty.h"
#include "assets/CAssets.h"
#include "node/NodePropertyRecord.h"
#include "nodes/spine/SpineNode.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
// Builds a small asset library, lets generators and forces name some of its records by ID, and
// compares the lists left after RemoveUnusedAssets. The helpers all work on the CAssets of the
// fixture's model.
class TreeModelUnusedAssets : public ForceTest
{
protected:
    // The add call answers a position in the list. It is turned into the record's ID here because
    // properties and emitters name assets by ID, and a position shifts when an earlier record is
    // removed.
    int AddMaterial(const char* pName) { return Assets().GetMaterials()[Assets().AddMaterial(pName, -1)].ID; }
    int AddMesh(const char* pName) { return Assets().GetMeshes()[Assets().AddMesh(pName, -1)].ID; }
    CAssets& Assets() { return m_model.GetAssets(); }

    void RefreshAll()
    {
        m_model.GetAssetTools().RefreshMaterialLists(true, true);
        m_model.GetAssetTools().RefreshMeshLists(true, true);
        m_model.GetAssetTools().RefreshDisplacementLists(true, true);
        m_model.GetAssetTools().RefreshMaskLists(true, true);
    }

    template <class Record>
    static std::vector<std::string> Names(const std::vector<Record>& records)
    {
        // Keeps the library's order, so the equality checks pin the order of the surviving records
        // as well as their names.
        std::vector<std::string> names;
        for (const Record& record : records)
            names.push_back(record.Name);
        return names;
    }

    static std::vector<std::string> OptionNames(const ZelProperty* pProperty)
    {
        std::vector<std::string> names;
        std::vector<int32_t> values;
        // A null property gives an empty list, for which an EXPECT_FALSE on Lists would pass; the
        // tests therefore assert the pointer before they rely on a missing name.
        if (pProperty != nullptr)
            pProperty->GetOptions(names, values);
        return names;
    }

    static bool Lists(const std::vector<std::string>& names, const char* pName)
    {
        return std::find(names.begin(), names.end(), pName) != names.end();
    }

    // A mesh force naming the mesh and the material.
    CForceObject* MeshForce(int nMesh, int nMaterial)
    {
        CForceObject* pForce = NewForce("Wall");
        // The kind matters for the two IDs below: a force of another kind that names a mesh does
        // not keep it. UpdateProperties follows once all three values are set.
        Prop(pForce, "Force:Type")->SetInt(CForceObject::kMesh);
        Prop(pForce, "Mesh:Mesh")->SetInt(nMesh);
        Prop(pForce, "Mesh:Material:Material")->SetInt(nMaterial);
        pForce->UpdateProperties();
        return pForce;
    }
};

TEST_F(TreeModelUnusedAssets, WhatForcesAndGeneratorsUseIsKept)
{
    const int nBark = AddMaterial("Bark");
    AddMaterial("Unused");
    const int nWallMaterial = AddMaterial("Wall paint");
    const int nWall = AddMesh("Wall");
    const int nSpark = AddMesh("Spark");
    const int nBumps = Assets().GetDisplacements()[Assets().AddDisplacement("Bumps", -1)].ID;
    Assets().AddDisplacement("Dents", -1);
    const int nSlope = Assets().GetMasks()[Assets().AddMask("Slope", -1)].ID;
    const unsigned nEmitter = Assets().AddEmitter("Sparks", -1);
    // Spark is named here and again by the Push force below, and still has to go: neither an
    // emitter nor a force of another kind counts as a user of a mesh.
    Assets().GetEmitterAt(nEmitter)->MeshID = nSpark;

    CGenerator* pGenerator = MakeGenerator("Branches");
    RefreshAll();
    ZelProperty* pMaterial = pGenerator->FindProperty("Materials:Branch:0:Material");
    ASSERT_NE(nullptr, pMaterial);
    pMaterial->SetInt(nBark);
    ZelProperty* pDisplacement = pGenerator->FindProperty("Displacement:Branch:Source");
    ASSERT_NE(nullptr, pDisplacement);
    pDisplacement->SetInt(nBumps);
    pGenerator->GetAssetDrops().ApplyDroppedMask(nSlope);
    pGenerator->UpdateProperties();
    MeshForce(nWall, nWallMaterial);
    // A force of another kind names nothing, whatever its mesh setting says.
    CForceObject* pOther = NewForce("Push");
    Prop(pOther, "Mesh:Mesh")->SetInt(nSpark);
    m_app.ClearRecords();

    m_model.GetAssetTools().RemoveUnusedAssets();

    // Of Bark, Unused and Wall paint the middle one goes: Bark is held by the generator's branch
    // material, Wall paint by the mesh force.
    EXPECT_EQ((std::vector<std::string>{"Bark", "Wall paint"}), Names(Assets().GetMaterials()));
    EXPECT_EQ((std::vector<std::string>{"Wall"}), Names(Assets().GetMeshes()));
    EXPECT_EQ((std::vector<std::string>{"Bumps"}), Names(Assets().GetDisplacements()));
    EXPECT_EQ((std::vector<std::string>{"Slope"}), Names(Assets().GetMasks()));
    // The colour sets are named by no material left.
    EXPECT_TRUE(Assets().GetColorSets().empty());
    // The emitter does not keep its mesh, and keeps naming it.
    ASSERT_EQ(1u, Assets().GetEmitters().size());
    EXPECT_EQ(nSpark, Assets().GetEmitters()[0].MeshID);
    // Nothing recorded for undo.
    EXPECT_TRUE(m_app.UndoPushes().empty());
    // The generator kept its values and lists only what is left.
    EXPECT_EQ(nBark, pMaterial->GetInt());
    EXPECT_EQ(nBumps, pDisplacement->GetInt());
    EXPECT_FALSE(Lists(OptionNames(pMaterial), "Unused"));
    EXPECT_TRUE(Lists(OptionNames(pMaterial), "Bark"));
    EXPECT_FALSE(Lists(OptionNames(pDisplacement), "Dents"));
}

TEST_F(TreeModelUnusedAssets, TheNewListsReachTheNodes)
{
    AddMaterial("Bark");
    AddMaterial("Unused");
    CGenerator* pGenerator = MakeGenerator("Branches");
    std::vector<CNode*> nodes = AddNodes(pGenerator, m_model.GetRootNode(), 1);
    // The node's edit of its branch material, with options from the library.
    nodes[0]->Edits().PrepareNodeEditing();
    // Runs after PrepareNodeEditing so that the node's record is there to receive the options; the
    // check for Unused below confirms that it did before the removal.
    RefreshAll();
    NodePropertyRecord* pRecord = nodes[0]->Records().GetPropertyRecord(CSpineNode::kMaterialsBranch);
    ASSERT_NE(nullptr, pRecord);
    ZelProperty* pCell = pRecord->GetMaterialCell();
    ASSERT_NE(nullptr, pCell);
    ASSERT_TRUE(Lists(OptionNames(pCell), "Unused"));

    m_model.GetAssetTools().RemoveUnusedAssets();

    // Neither the generator nor the node was given a material, so both records go and the cell
    // must lose both names.
    EXPECT_TRUE(Assets().GetMaterials().empty());
    EXPECT_FALSE(Lists(OptionNames(pCell), "Unused"));
    EXPECT_FALSE(Lists(OptionNames(pCell), "Bark"));
}

TEST_F(TreeModelUnusedAssets, AMeshUsedOnlyByAMeshForceStaysWithItsMaterial)
{
    const int nWall = AddMesh("Wall");
    AddMesh("Spare");
    const int nPaint = AddMaterial("Paint");
    // Uses the second colour set, so that the result {Leaves} shows the sets are kept by the ID a
    // material names and not by their position.
    Assets().GetMaterialAt(0)->ColorID = Assets().GetColorSets()[1].ID;
    RefreshAll();
    MeshForce(nWall, nPaint);

    m_model.GetAssetTools().RemoveUnusedAssets();

    EXPECT_EQ((std::vector<std::string>{"Wall"}), Names(Assets().GetMeshes()));
    EXPECT_EQ((std::vector<std::string>{"Paint"}), Names(Assets().GetMaterials()));
    // Its colour set stays with it, though nothing else names it.
    EXPECT_EQ((std::vector<std::string>{"Leaves"}), Names(Assets().GetColorSets()));
}

TEST_F(TreeModelUnusedAssets, MaterialUsageAddsIncludedMeshForcesToTheCopies)
{
    const int nPaint = AddMaterial("Paint");
    RefreshAll();
    CForceObject* pForce = MeshForce(AddMesh("Wall"), nPaint);
    std::set<int> copies;
    std::set<int> atlas;
    // The force is left out until Include in model is set, though it names the material. Both sets
    // are then reused uncleared, so the final check of atlas covers both calls.
    m_model.GetAssetTools().CollectMaterialUsage(copies, atlas);
    EXPECT_TRUE(copies.empty());

    Prop(pForce, "Mesh:Include in model")->SetBool(true);
    m_model.GetAssetTools().CollectMaterialUsage(copies, atlas);
    EXPECT_EQ(std::set<int>{nPaint}, copies);
    EXPECT_TRUE(atlas.empty());
}
} // namespace
