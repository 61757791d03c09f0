/*
 * Drops assets on a small model and checks which generators, nodes, materials or forces change. A
 * test selects targets, sets the picked material and calls Drop, which passes a record to
 * HandleAssetDrop; the pick decides which property group a material or displacement goes to.
 * DropApp answers the question asked when a node has its own edit, and DropWindow takes requests
 * for mesh forces. Settle has to run between setup and drop wherever a test reads logs or the
 * cage's state, because both carry over from earlier steps.
 */
#include "ModelTestFixture.h"

#include "ZelMultiProperty.h"
#include "assets/CAssets.h"
#include "document/TreeDocument.h"
#include "model/AssetDropRecord.h"
#include "node/NodePropertyRecord.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Spine template indices: the branch material group, its paired
// displacement source and the frond group with its geometry column.
const int kBranchMaterials = 16;
// The two indices belong together: with group 16 picked, a dropped displacement goes to property
// 37.
const int kBranchDisplacement = 37;
const int kFrondMaterials = 79;

// The host answering the conflict question and recording what it was asked.
class DropApp : public ModelTestApp
{
public:
    int ResolveNodeGeneratorConflict(const char* pText, const char* pDetails) override
    {
        m_vQuestions.emplace_back(pText, pDetails);
        return m_nAnswer;
    }

    // Answers used by the tests: 1 applies the asset to the generator, 2 to the nodes and 3
    // cancels. Cancel is the default, so an unexpected question leaves the model unchanged.
    int m_nAnswer = 3;
    std::vector<std::pair<std::string, std::string>> m_vQuestions;
};

// A tree window as far as drops reach it: its popup answer and the forces
// it was asked to add.
class DropWindow : public CTreeDocument
{
public:
    bool AskToAddMeshForce() override
    {
        ++m_nPopups;
        return m_bAddMeshForce;
    }
    void AddForceOfKind(int nKind) override { m_vForceKinds.push_back(nKind); }

    bool m_bAddMeshForce = false;
    // Counted apart from the forces, so a test can tell a refused popup from one that was not
    // shown.
    int m_nPopups = 0;
    std::vector<int> m_vForceKinds;
};

// Two spine generators A and B, a leaf generator L and a cage generator C
// under the tree, one node each (A two); three materials; the pick on the
// branch material group of Bark.
class AssetDrops : public ::testing::Test
{
protected:
    AssetDrops()
    {
        // A mesh dropped on empty space goes through the active display system, so the window must
        // be registered there.
        m_app.m_pActiveDisplaySystem = &m_window;
        CAssets& assets = Model().GetAssets();
        for (const char* pName : {"Bark", "Moss", "Lichen"})
            m_vMaterials.push_back(assets.GetMaterials()[assets.AddMaterial(pName, -1)].ID);
        m_pA = Make("A", CTreeModel::kTemplateSpine, 2);
        m_pB = Make("B", CTreeModel::kTemplateSpine, 1);
        m_pL = Make("L", CTreeModel::kTemplateLeaf, 1);
        m_pC = Make("C", CTreeModel::kTemplateCage, 1);
        // The lists are refreshed once the materials and generators exist, and only then do the
        // branch cells take Bark.
        Model().GetAssetTools().RefreshMaterialLists(true, true);
        for (CGenerator* pGenerator : {m_pA, m_pB})
            MaterialCell(pGenerator, kBranchMaterials)->SetInt(Bark());
        // Stands in for a click on the branch. Without a picked group a drop has no property to go
        // to.
        assets.GetDrawState().SetPickedMaterial(Bark(), kBranchMaterials);
        Model().GetEditTools().SelectAll(false);
        // Comes last, so that the records and requests made by this setup don't count as results
        // of a drop.
        Settle();
    }

    CTreeModel& Model() { return m_window.GetTreeModel(); }
    int Bark() const { return m_vMaterials[0]; }
    int Moss() const { return m_vMaterials[1]; }
    int Lichen() const { return m_vMaterials[2]; }

    CGenerator* Make(const char* pName, CTreeModel::NodeTemplate eKind, int nNodes)
    {
        CGenerator* pGenerator = CreateGenerator(&Model(), Model().GetNodeTemplates().Get(eKind));
        pGenerator->SetName(pName);
        pGenerator->SetLevel(1);
        // Links the generator below the tree, then builds its nodes by hand instead of computing
        // them. Each node is entered twice, in the generator's list and as a child of the root
        // node.
        CreateLink(&Model(), Model().GetTreeGenerator(), pGenerator);
        for (int i = 0; i < nNodes; ++i)
        {
            CNode* pNode = pGenerator->CreateNode();
            pNode->m_pGenerator = pGenerator;
            pGenerator->AddNode(pNode);
            Model().GetRootNode()->AddChild(pNode, true);
        }
        return pGenerator;
    }

    static bool Has(const std::vector<ZelPropertyContainer*>& objects, const ZelPropertyContainer* pObject)
    {
        return std::find(objects.begin(), objects.end(), pObject) != objects.end();
    }

    // The index is not checked; only A has a second node.
    static CNode* NodeOf(CGenerator* pGenerator, size_t i = 0) { return pGenerator->GetNodes()[i]; }

    // Row 0's material cell of a generator's group.
    static ZelProperty* MaterialCell(CGenerator* pGenerator, int nGroup)
    {
        auto* pGroup = static_cast<ZelMultiProperty*>(pGenerator->GetProperty(nGroup));
        // In the frond group the geometry comes first, so the material cell is child 1 instead of
        // 0.
        return pGroup->GetChild(0, nGroup == kFrondMaterials ? 1 : 0);
    }
    // The node's own material for the group, or -1 if it has no record or no material cell there.
    // The generator's value is not consulted, so -1 means the node has no edit of its own.
    static int NodeMaterialEdit(CNode* pNode, int nGroup)
    {
        const NodePropertyRecord* pRecord = pNode->Records().GetPropertyRecord(nGroup);
        return pRecord != nullptr && pRecord->GetMaterialCell() != nullptr ? pRecord->GetMaterialCell()->GetInt() : -1;
    }

    // Forgets what the setup recorded and makes the cage's node clean.
    void Settle()
    {
        m_app.ClearRecords();
        Model().GetCompute().ClearComputeRequest();
        CNode* pCage = NodeOf(m_pC);
        // CageRefreshed reads the skeleton flag. If it stayed set from an earlier drop, the next
        // check would pass without a refresh.
        pCage->Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);
        pCage->Flags().SetStateFlag(NodeFlags::kStateGeometryDirty, false);
        pCage->Flags().SetStateFlag(NodeFlags::kStateChildrenDirty, false);
    }

    // A null target stands for empty space.
    void Drop(int nKind, int nRow, int nId, ZelDisplayObject* pTarget)
    {
        AssetDropRecord record;
        record.m_nKind = nKind;
        record.m_nRow = nRow;
        record.m_nAssetId = nId;
        Model().GetEditTools().HandleAssetDrop(record, pTarget);
    }

    // Means something only after Settle has cleared the flag.
    bool CageRefreshed() { return NodeOf(m_pC)->Flags().IsSkeletonDirty(); }

    // Declared before the window, the app is constructed first and outlives the window and its
    // model.
    DropApp m_app;
    DropWindow m_window;
    std::vector<int> m_vMaterials;
    CGenerator* m_pA = nullptr;
    CGenerator* m_pB = nullptr;
    CGenerator* m_pL = nullptr;
    CGenerator* m_pC = nullptr;
};

TEST(AssetDropRecordTest, KindsMimeTypesAndPayload)
{
    const std::pair<int, const char*> table[] = {
        {1, "KZ_ColorSet"}, {2, "KZ_Material"}, {3, "KZ_Mesh"}, {4, "KZ_Roughness"}, {5, "KZ_Mask"}};
    for (const auto& entry : table)
    {
        EXPECT_STREQ(entry.second, AssetDropRecord::GetMimeType(entry.first));
        EXPECT_EQ(entry.first, AssetDropRecord::GetKindOfMimeType(entry.second));
    }
    EXPECT_EQ(nullptr, AssetDropRecord::GetMimeType(0));
    EXPECT_EQ(nullptr, AssetDropRecord::GetMimeType(6));
    EXPECT_EQ(0, AssetDropRecord::GetKindOfMimeType("KZ_Other"));
    EXPECT_EQ(0, AssetDropRecord::GetKindOfMimeType(nullptr));

    AssetDropRecord record;
    record.m_nKind = 3;
    // A negative row and an id above 65535 show that sign and full width survive the bytes.
    record.m_nRow = -2;
    record.m_nAssetId = 70000;
    // One byte more than the payload: reading accepts a longer buffer and ignores the rest.
    unsigned char aBytes[AssetDropRecord::kPayloadSize + 1] = {};
    record.ToBytes(aBytes);
    AssetDropRecord read;
    ASSERT_TRUE(read.FromBytes(aBytes, sizeof(aBytes)));
    EXPECT_EQ(3, read.m_nKind);
    EXPECT_EQ(-2, read.m_nRow);
    EXPECT_EQ(70000, read.m_nAssetId);

    // A short payload is ignored: the record keeps what it held.
    AssetDropRecord shortRead;
    EXPECT_FALSE(shortRead.FromBytes(aBytes, AssetDropRecord::kPayloadSize - 1));
    EXPECT_FALSE(shortRead.FromBytes(nullptr, 12));
    EXPECT_EQ(0, shortRead.m_nKind);
    EXPECT_EQ(0, shortRead.m_nAssetId);
}

TEST_F(AssetDrops, MaterialOnASelectedGeneratorsNodeReachesTheSelectedGeneratorsOfItsKindOnly)
{
    // L is selected too but is a leaf generator. Its absence from the undo list below shows that
    // it was passed over.
    for (CGenerator* pGenerator : {m_pA, m_pB, m_pL})
        pGenerator->SetSelected(true);
    Drop(AssetDropRecord::kMaterial, 1, Moss(), NodeOf(m_pA));

    EXPECT_EQ(Moss(), MaterialCell(m_pA, kBranchMaterials)->GetInt());
    EXPECT_EQ(Moss(), MaterialCell(m_pB, kBranchMaterials)->GetInt());
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{m_pA, m_pB}), m_app.UndoPushesOf("dropped material"));
    EXPECT_TRUE(m_app.m_vQuestions.empty());
    EXPECT_TRUE(Model().GetCompute().IsComputeRequested());
    EXPECT_TRUE(Model().GetDrawState().AreBatchesDirty());
    EXPECT_TRUE(CageRefreshed());

    // On a node of an unselected generator: that generator alone.
    Model().GetEditTools().SelectAll(false);
    m_pB->SetSelected(true);
    // The branches now show Moss, so the pick is renewed to match what a click would find.
    Model().GetAssets().GetDrawState().SetPickedMaterial(Moss(), kBranchMaterials);
    Settle();
    Drop(AssetDropRecord::kMaterial, 2, Lichen(), NodeOf(m_pA));
    EXPECT_EQ(Lichen(), MaterialCell(m_pA, kBranchMaterials)->GetInt());
    EXPECT_EQ(Moss(), MaterialCell(m_pB, kBranchMaterials)->GetInt());
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{m_pA}), m_app.UndoPushesOf("dropped material"));
}

TEST_F(AssetDrops, NodeEditingChangesTheSelectedNodesAndAsksNothing)
{
    // In this mode the drop is stored as an edit on each selected node and the generators keep
    // Bark. A's second node is not selected and must stay unedited.
    Model().GetEditTools().SetNodeEditing(true);
    NodeOf(m_pA, 0)->SetSelected(true);
    NodeOf(m_pB)->SetSelected(true);
    Settle();
    Drop(AssetDropRecord::kMaterial, 1, Moss(), NodeOf(m_pA, 0));

    EXPECT_EQ(Moss(), NodeMaterialEdit(NodeOf(m_pA, 0), kBranchMaterials));
    EXPECT_EQ(Moss(), NodeMaterialEdit(NodeOf(m_pB), kBranchMaterials));
    EXPECT_FALSE(NodeOf(m_pA, 1)->Edits().IsRecordEdited(kBranchMaterials));
    EXPECT_EQ(Bark(), MaterialCell(m_pA, kBranchMaterials)->GetInt());
    EXPECT_EQ(Bark(), MaterialCell(m_pB, kBranchMaterials)->GetInt());
    EXPECT_TRUE(m_app.m_vQuestions.empty());
    const auto pushed = m_app.UndoPushesOf("dropped material");
    ASSERT_EQ(2u, pushed.size());
    // Only membership is checked, so the order in which nodes are pushed is left open.
    EXPECT_TRUE(Has(pushed, NodeOf(m_pA, 0)));
    EXPECT_TRUE(Has(pushed, NodeOf(m_pB)));
}

TEST_F(AssetDrops, ConflictAnswersGeneratorClearingAndCancel)
{
    // Both nodes of A get an edit, so that answer 1 can be seen to clear one and leave the other.
    NodeOf(m_pA, 0)->Edits().SetEditMaterial(Lichen(), kBranchMaterials);
    NodeOf(m_pA, 1)->Edits().SetEditMaterial(Lichen(), kBranchMaterials);
    Settle();

    // Cancel: nothing changes and nothing is recorded; the view update asked
    // before the question stays, and the cage refresh runs.
    m_app.m_nAnswer = 3;
    Drop(AssetDropRecord::kMaterial, 1, Moss(), NodeOf(m_pA, 0));
    ASSERT_EQ(1u, m_app.m_vQuestions.size());
    EXPECT_EQ(Bark(), MaterialCell(m_pA, kBranchMaterials)->GetInt());
    EXPECT_TRUE(NodeOf(m_pA, 0)->Edits().IsRecordEdited(kBranchMaterials));
    EXPECT_TRUE(m_app.UndoPushes().empty());
    EXPECT_TRUE(m_app.PropertyBarRefreshes().empty());
    EXPECT_GE(m_app.ViewUpdateRequests(), 1);
    EXPECT_TRUE(CageRefreshed());

    // Answer 1: only the dropped-on node loses its edit; the generator changes.
    Settle();
    m_app.m_nAnswer = 1;
    Drop(AssetDropRecord::kMaterial, 1, Moss(), NodeOf(m_pA, 0));
    EXPECT_FALSE(NodeOf(m_pA, 0)->Edits().IsRecordEdited(kBranchMaterials));
    EXPECT_TRUE(NodeOf(m_pA, 1)->Edits().IsRecordEdited(kBranchMaterials));
    EXPECT_EQ(Moss(), MaterialCell(m_pA, kBranchMaterials)->GetInt());
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{m_pA}), m_app.UndoPushesOf("dropped material"));

    // Answer 2: the nodes take it.
    Settle();
    m_app.m_nAnswer = 2;
    // The second node still has its Lichen edit after the previous answer, which is what raises
    // the question again. Now its edit becomes Bark while the generator keeps Moss.
    Drop(AssetDropRecord::kMaterial, 1, Bark(), NodeOf(m_pA, 1));
    EXPECT_EQ(Bark(), NodeMaterialEdit(NodeOf(m_pA, 1), kBranchMaterials));
    EXPECT_EQ(Moss(), MaterialCell(m_pA, kBranchMaterials)->GetInt());
}

TEST_F(AssetDrops, TheThreeConflictTextsVerbatim)
{
    CNode* pNode = NodeOf(m_pA, 0);
    pNode->Edits().SetEditMaterial(Lichen(), kBranchMaterials);
    // One edit for each kind that can conflict: material, displacement source and mesh.
    pNode->Edits().SetEditInt(-2, kBranchDisplacement);
    pNode->Edits().SetEditGeometry(5, kFrondMaterials);
    ASSERT_TRUE(pNode->HasMeshEdit());
    Settle();
    // The default answer cancels each drop, so the edits survive for the next one. The order of
    // kinds must match the order of the expected texts.
    for (int nKind : {AssetDropRecord::kMaterial, AssetDropRecord::kDisplacement, AssetDropRecord::kMesh})
        Drop(nKind, 0, 1, pNode);

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"You've dropped a material on a node with a user edited material while not in node editing mode.  "
         "Applying the material to the generator will have no effect on the node you dropped the material on.",
         "What should the material be applied to?"},
        {"You've dropped a displacement map on a node with a user edited displacement source while not in node "
         "editing mode.  Applying the displacement map to the generator will have no effect on the node you "
         "dropped the it on.",
         "What should the displacement map be applied to?"},
        {"You've dropped a mesh on a node with a user edited mesh while not in node editing mode.  Applying the "
         "mesh to the generator will have no effect on the node you dropped the mesh on.",
         "What should the mesh be applied to?"}};
    EXPECT_EQ(expected, m_app.m_vQuestions);
}

TEST_F(AssetDrops, DisplacementWithoutAPairedSourceDoesNothing)
{
    // Group -1 means that no material group was picked, so there is no paired source. The drop
    // stops before it asks for a view update.
    Model().GetAssets().GetDrawState().SetPickedMaterial(Bark(), -1);
    Drop(AssetDropRecord::kDisplacement, 0, 4, NodeOf(m_pA, 0));
    EXPECT_TRUE(m_app.UndoPushes().empty());
    EXPECT_EQ(0, m_app.ViewUpdateRequests());
    EXPECT_TRUE(m_app.PropertyBarRefreshes().empty());
    EXPECT_TRUE(m_app.m_vQuestions.empty());

    // With the branch group picked, its paired source takes the id.
    Model().GetAssets().GetDrawState().SetPickedMaterial(Bark(), kBranchMaterials);
    Drop(AssetDropRecord::kDisplacement, 0, -3, NodeOf(m_pA, 0));
    // A negative id is stored as it is and not taken for a missing one.
    EXPECT_EQ(-3, m_pA->GetProperty(kBranchDisplacement)->GetInt());
    EXPECT_EQ((std::vector<ZelPropertyContainer*>{m_pA}), m_app.UndoPushesOf("dropped displacement"));
}

TEST_F(AssetDrops, TheDropReadsThePairTheLastPickingDrawCommitted)
{
    // A node's drawing binds its branch material under the group's index;
    // the pick test commits it, and the drop finds the paired source.
    Model().GetAssets().GetDrawState().SetPickedMaterial(Bark(), -1);
    // A's cell still holds Bark while the bound material is Moss. The drop succeeds all the same,
    // because the paired source is found from the group index and not from the material.
    Model().BindMaterial(kBranchMaterials, Moss());
    Model().GetDrawModel()->CommitBoundMaterial();
    Drop(AssetDropRecord::kDisplacement, 0, -3, NodeOf(m_pA, 0));
    EXPECT_EQ(-3, m_pA->GetProperty(kBranchDisplacement)->GetInt());
    EXPECT_EQ(Moss(), Model().GetAssets().GetPickedMaterialId());
}

TEST_F(AssetDrops, MeshOnEmptySpaceMakesAMeshForceThroughTheWindow)
{
    // Alt held: at once, without the popup.
    m_app.m_bAltDown = true;
    Drop(AssetDropRecord::kMesh, 2, 40, nullptr);
    // The row selects the kind of force, and both cases here fit 9 plus the row: row 2 gives 11
    // and row 0 gives 9.
    EXPECT_EQ(std::vector<int>{11}, m_window.m_vForceKinds);
    EXPECT_EQ(0, m_window.m_nPopups);

    // Otherwise the popup decides.
    m_app.m_bAltDown = false;
    Drop(AssetDropRecord::kMesh, 0, 40, nullptr);
    EXPECT_EQ(1, m_window.m_nPopups);
    EXPECT_EQ(std::vector<int>{11}, m_window.m_vForceKinds);
    m_window.m_bAddMeshForce = true;
    // The target is a generator and not a node, and the drop is handled like one on empty space.
    Drop(AssetDropRecord::kMesh, 0, 40, m_pA);
    EXPECT_EQ(2, m_window.m_nPopups);
    EXPECT_EQ((std::vector<int>{11, 9}), m_window.m_vForceKinds);

    // Without a tree window nothing happens.
    RecordingDisplaySystem view;
    m_app.m_pActiveDisplaySystem = &view;
    // Alt is held so that no popup could be the reason for the missing force; the active view is
    // simply not a tree window. The list keeps its two entries.
    m_app.m_bAltDown = true;
    Drop(AssetDropRecord::kMesh, 0, 40, nullptr);
    EXPECT_EQ(2u, m_window.m_vForceKinds.size());
}

TEST_F(AssetDrops, MaskReachesSelectedGeneratorsOfEveryKind)
{
    const int nMask = Model().GetAssets().GetMasks().front().ID;
    // A is a spine generator and L a leaf generator. Unlike a material, a mask is not confined to
    // the kind of the node it lands on.
    m_pA->SetSelected(true);
    m_pL->SetSelected(true);
    Drop(AssetDropRecord::kMask, 0, nMask, NodeOf(m_pA, 0));
    for (CGenerator* pGenerator : {m_pA, m_pL})
    {
        std::vector<int> ids;
        pGenerator->GetMaskIds(ids);
        // Exactly one entry: the mask is added and not duplicated.
        EXPECT_EQ(1, std::count(ids.begin(), ids.end(), nMask)) << pGenerator->GetName();
    }
    std::vector<int> untouched;
    m_pB->GetMaskIds(untouched);
    EXPECT_EQ(0, std::count(untouched.begin(), untouched.end(), nMask));
    EXPECT_TRUE(Model().GetCompute().IsComputeRequested());
}

TEST_F(AssetDrops, KindsOutsideOneToFiveChangeNothingButTheCages)
{
    for (int nKind : {0, 6, -1})
    {
        SCOPED_TRACE(nKind);
        // Needed on each pass, since the previous drop has left the cage dirty.
        Settle();
        Drop(nKind, 0, Moss(), NodeOf(m_pA, 0));
        EXPECT_EQ(Bark(), MaterialCell(m_pA, kBranchMaterials)->GetInt());
        EXPECT_TRUE(m_app.UndoPushes().empty());
        EXPECT_TRUE(CageRefreshed());
    }
    // A null target with a kind other than a mesh does nothing at all.
    Settle();
    // This drop returns before the cage refresh, unlike the unknown kinds above, which still reach
    // it.
    Drop(AssetDropRecord::kMaterial, 0, Moss(), nullptr);
    EXPECT_FALSE(CageRefreshed());
}

TEST_F(AssetDrops, ColourSetOnANodeReachesTheGroupsMaterials)
{
    CAssets& assets = Model().GetAssets();
    const int nColorSet = assets.GetColorSets().front().ID;
    Drop(AssetDropRecord::kColorSet, 0, nColorSet, NodeOf(m_pA, 0));
    // The colour set is written to the material that the picked group uses, not to the generator.
    // Moss is not used by that group and keeps 0. B's branches use Bark too, so they share the
    // change.
    EXPECT_EQ(nColorSet, assets.GetMaterial(Bark())->ColorID);
    EXPECT_EQ(0, assets.GetMaterial(Moss())->ColorID);
    EXPECT_TRUE(Model().GetDrawState().AreBatchesDirty());
}
} // namespace
