#include "CSplineProperty.h"
#include "RecordingSysApp.h"
#include "StandInGenerator.h"
#include "StandInNode.h"
#include "StandInTreeModel.h"
#include "ZelBox.h"
#include "ZelProperty.h"
#include "node/CNodeForce.h"
#include "node/HandDrawnRecord.h"
#include "node/NodeEditRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

// Has a fixed name, id and mesh number and remembers the last SetUsed call, so a test can see
// which entries MarkForcesUsed reached.
class StandInForce : public CNodeForce
{
public:
    StandInForce(const char* pName, uint32_t uiId, int nMesh) : m_strName(pName), m_nMesh(nMesh)
    {
        // A different first word is enough to keep two ids apart; the force test uses 1, 2 and 3.
        m_id.m_auiData[0] = uiId;
    }
    // The pointer stays valid as long as the force lives and m_strName is not changed.
    const char* GetForceName() const override { return m_strName.c_str(); }
    ZelGuid GetForceId() const override { return m_id; }
    int GetMeshAssetId() const override { return m_nMesh; }
    void SetUsed(bool bUsed) override { m_bUsed = bUsed; }

    std::string m_strName;
    ZelGuid m_id;
    int m_nMesh;
    bool m_bUsed = false;
};

// Root "Trunk" with three branch nodes below it, each with two twigs.
class NodeBaseBehaviour : public ::testing::Test
{
protected:
    // Links and child counts must be in place before Compute, which grows the tree from them. The
    // branch node is fetched last, because Child needs the root's child list to be filled.
    NodeBaseBehaviour()
    {
        m_pTrunk = m_model.AddGenerator("Trunk", 0);
        m_pBranch = m_model.AddGenerator("Branch", 1);
        m_pTwig = m_model.AddGenerator("Twig", 2);
        m_model.Link(m_pTrunk, m_pBranch);
        m_model.Link(m_pBranch, m_pTwig);
        m_pBranch->m_nChildren = 3;
        m_pTwig->m_nChildren = 2;
        m_pRoot = static_cast<StandInNode*>(m_model.MakeRoot(m_pTrunk));
        m_model.Compute(m_pRoot, 1);
        m_pBranchNode = Child(m_pRoot, 0);
    }

    // There is no bounds check, so nIndex must be below the number of children. The dynamic_cast
    // leads from the list's element type to CNode; the static_cast then relies on the tree holding
    // nothing but StandInNode objects.
    static StandInNode* Child(CNode* pNode, size_t nIndex)
    {
        auto it = pNode->GetChildren().begin();
        std::advance(it, static_cast<std::ptrdiff_t>(nIndex));
        return static_cast<StandInNode*>(dynamic_cast<CNode*>(*it));
    }

    // Declared before the model, so it is constructed first and destroyed last, and the model can
    // use it for its whole life.
    RecordingSysApp m_app;
    StandInTreeModel m_model;
    // The fixture deletes none of these pointers. They lead to objects obtained from m_model and
    // must not be used after it.
    StandInGenerator* m_pTrunk = nullptr;
    StandInGenerator* m_pBranch = nullptr;
    StandInGenerator* m_pTwig = nullptr;
    StandInNode* m_pRoot = nullptr;
    StandInNode* m_pBranchNode = nullptr;
};

TEST_F(NodeBaseBehaviour, RecursiveOperationsVisitTheWholeSubtree)
{
    int nCount = 0;
    m_pRoot->CountNodes(nCount);
    EXPECT_EQ(nCount, 1 + 3 + 6);
    EXPECT_EQ(m_pRoot->CountPolygons(0), 0);

    StandInNode* pTwig = Child(m_pBranchNode, 1);
    EXPECT_EQ(m_pRoot->FindByGuid(pTwig->m_guid), pTwig);
    EXPECT_EQ(m_pRoot->FindByGuid(ZelGuid{{9, 9, 9, 9}}), nullptr);
}

TEST_F(NodeBaseBehaviour, ExpandBoundsSkipsNodesWithoutBounds)
{
    // The two valid boxes merge axis by axis: x runs from -2 to 1, y from 0 to 1 and z from 0 to
    // 5. Had the inverted box been merged as well, y and z would have reached 6.
    m_pBranchNode->SetBounds(ZelBox(0, 0, 0, 1, 1, 1));
    Child(m_pBranchNode, 0)->SetBounds(ZelBox(-2, 0, 0, -1, 1, 5));
    Child(m_pBranchNode, 1)->SetBounds(ZelBox(5, 5, 5, 4, 6, 6)); // inverted: skipped
    ZelBox box;
    m_pRoot->ExpandBounds(box);
    EXPECT_EQ(box, ZelBox(-2, 0, 0, 1, 1, 5));
}

TEST_F(NodeBaseBehaviour, GeometryMarkingFollowsOnlyDependentChildren)
{
    StandInNode* pDependent = Child(m_pBranchNode, 0);
    StandInNode* pIndependent = Child(m_pBranchNode, 1);
    pDependent->m_bDependsOnParent = true;
    // Taken after the fixture's own Compute, so the checks below count just the requests that this
    // test causes.
    const int nRequests = m_model.m_nComputeRequests;

    m_pBranchNode->MarkGeometryDirty();
    EXPECT_TRUE(m_pBranchNode->Flags().IsGeometryDirty());
    EXPECT_FALSE(m_pBranchNode->Flags().IsSkeletonDirty());
    EXPECT_TRUE(pDependent->Flags().IsGeometryDirty());
    EXPECT_TRUE(pDependent->Flags().HasStateFlag(NodeFlags::kStatePropertiesTouched));
    EXPECT_FALSE(pIndependent->Flags().IsGeometryDirty());
    // Two nodes became dirty, the branch and its dependent twig, but the whole walk makes a single
    // request.
    EXPECT_EQ(m_model.m_nComputeRequests, nRequests + 1);

    // Already dirty: nothing more, not even a request.
    pDependent->Flags().SetStateFlag(NodeFlags::kStateGeometryDirty, false);
    // The twig's flag was cleared by hand to make a second walk visible: if marking went on below
    // an already dirty branch, the twig would be dirty again.
    m_pBranchNode->MarkGeometryDirty();
    EXPECT_FALSE(pDependent->Flags().IsGeometryDirty());
    EXPECT_EQ(m_model.m_nComputeRequests, nRequests + 1);
}

TEST_F(NodeBaseBehaviour, ChildrenMarkingReachesTheCageOfACageDependentNode)
{
    StandInNode* pTwig = Child(m_pBranchNode, 0);
    // The branch acts as the cage of its own child, so the mark has to travel up the tree through
    // m_pCage. It arrives there as a dirty skeleton, while the twig's own skeleton stays clean.
    m_pBranchNode->m_traits.m_bCage = true;
    pTwig->m_traits.m_bCageDependent = true;
    pTwig->m_pCage = m_pBranchNode;
    pTwig->MarkChildrenDirty();
    EXPECT_TRUE(pTwig->Flags().AreChildrenDirty());
    EXPECT_FALSE(pTwig->Flags().IsSkeletonDirty());
    EXPECT_TRUE(m_pBranchNode->Flags().IsSkeletonDirty());
}

TEST_F(NodeBaseBehaviour, NameIsTheGeneratorNameAndThePosition)
{
    // The expected text keeps six significant digits, so 1234567 becomes 1.23457e+06, and the
    // whole number 1 is written with a trailing point.
    m_pBranchNode->m_vecPosition = ZelVector3(1.0f, -2.5f, 1234567.0f);
    EXPECT_STREQ(m_pBranchNode->GetName(), "Branch_node_(X:1., Y:-2.5, Z:1.23457e+06)");
    // A true result does not mean that the name was taken: the next GetName still begins with the
    // generator's name.
    EXPECT_TRUE(m_pBranchNode->SetName("ignored"));
    EXPECT_EQ(std::string(m_pBranchNode->GetName()).rfind("Branch_node_", 0), 0u);
}

TEST_F(NodeBaseBehaviour, ClearNodeEditsActionResetsTheCommonEdits)
{
    NodeEditRecord* pEdits = m_pBranchNode->Edits().CreateCommonEditProperties();
    EXPECT_TRUE(m_pBranchNode->IsActionProperty(pEdits->m_pClear));
    EXPECT_FALSE(m_pBranchNode->IsActionProperty(pEdits->m_pPosition));
    EXPECT_EQ(m_pBranchNode->FindProperty("Common:Clear node edits"), pEdits->m_pClear);
    EXPECT_FALSE(pEdits->m_pX->IsBasic());
    EXPECT_TRUE(pEdits->m_pPosition->IsBasic());

    // The offset of 0.25 is an edit that the action must undo; the switched-off forces are a
    // change that must survive it.
    pEdits->m_pPosition->SetFloat(0.25);
    pEdits->m_pAllowForces->SetBool(false);
    m_pBranchNode->UpdateProperties();
    EXPECT_TRUE(m_pBranchNode->Flags().IsEdited());
    // Set by hand to show that the action also brings back a deleted node.
    m_pBranchNode->Flags().SetNodeFlag(NodeFlags::kNodeDeleted, true);

    m_pBranchNode->DoAction(pEdits->m_pClear);
    // Asserted rather than expected, because the next line reads element 0 and an empty list has
    // none.
    ASSERT_EQ(m_app.UndoPushes().size(), 1u);
    EXPECT_EQ(m_app.UndoPushes()[0].m_strDescription, "node reset");
    EXPECT_EQ(pEdits->m_pPosition->GetFloat(), 0.0);
    EXPECT_FALSE(pEdits->m_pAllowForces->GetBool()) << "allow forces is not an edit to clear";
    EXPECT_FALSE(m_pBranchNode->Flags().IsEdited());
    EXPECT_FALSE(m_pBranchNode->Flags().IsNodeDeleted());
    EXPECT_TRUE(m_pBranchNode->Flags().IsSkeletonDirty());
}

TEST_F(NodeBaseBehaviour, PropertyReactionsMarkEditedOnlyForOffsetsAwayFromZero)
{
    NodeEditRecord* pEdits = m_pBranchNode->Edits().CreateCommonEditProperties();
    // Lets the new properties settle and computes again, so that the dirty skeleton seen below
    // comes from the allow-forces change and not from creating the record.
    m_pBranchNode->UpdateProperties();
    m_model.Compute(m_pRoot, 1);

    // Allowing forces again counts as a change but is no edit.
    pEdits->m_pAllowForces->SetBool(false);
    m_pBranchNode->UpdateProperties();
    EXPECT_TRUE(m_pBranchNode->Flags().IsSkeletonDirty());
    EXPECT_FALSE(m_pBranchNode->Flags().IsEdited());

    // A size edit propagates the new size to the children.
    pEdits->m_pSize->SetFloat(1.0);
    m_pBranchNode->UpdateProperties();
    EXPECT_TRUE(m_pBranchNode->Flags().IsEdited());
    // There is no Compute between the edit and this check, so the reaction itself must hand the
    // size down.
    EXPECT_FLOAT_EQ(Child(m_pBranchNode, 0)->GetSizeScalar(), 2.0f);

    // Reactions are suppressed while the flag is set.
    m_model.Compute(m_pRoot, 1);
    // The Compute just before clears the marks left by the size edit. Without it the last check
    // could not tell an old mark from a reaction that was not suppressed.
    m_pBranchNode->Flags().SetStateFlag(NodeFlags::kStateSuppressReactions, true);
    pEdits->m_pX->SetFloat(3.0);
    m_pBranchNode->UpdateProperties();
    EXPECT_FALSE(m_pBranchNode->Flags().IsSkeletonDirty());
}

TEST_F(NodeBaseBehaviour, ForceEntries)
{
    StandInForce wind("Wind", 1, -1);
    StandInForce mesh("Mesh", 2, 17);
    StandInForce gone("Gone", 3, -1);
    // Entries keep the order of these calls: wind is index 0, mesh 1 and gone 2, and the rest of
    // the test addresses them by index. The second argument is the generator's switch, so gone
    // starts switched off.
    m_pBranchNode->Forces().AddForceProperty(&wind, true);
    m_pBranchNode->Forces().AddForceProperty(&mesh, true);
    m_pBranchNode->Forces().AddForceProperty(&gone, false);
    EXPECT_EQ(m_pBranchNode->Forces().GetForceProperties()[0].m_pProperty, nullptr) << "no edit properties yet";

    // Entries added before the edit record existed get their curves at this point, named after the
    // force with the prefix "Forces:".
    m_pBranchNode->Edits().CreateCommonEditProperties();
    const CSplineProperty* pCurve = m_pBranchNode->Forces().GetForceProperties()[1].m_pProperty;
    ASSERT_NE(pCurve, nullptr);
    EXPECT_STREQ(pCurve->GetName(), "Forces:Mesh");
    EXPECT_EQ(pCurve->GetCurveValue(), 0.0f);

    EXPECT_TRUE(m_pBranchNode->Forces().IsAffectedByMeshForce(17));
    EXPECT_FALSE(m_pBranchNode->Forces().IsAffectedByMeshForce(-2));
    // Entries that are switched off are passed over, so gone keeps its initial false.
    m_pBranchNode->Forces().MarkForcesUsed();
    EXPECT_TRUE(wind.m_bUsed);
    EXPECT_TRUE(mesh.m_bUsed);
    EXPECT_FALSE(gone.m_bUsed);

    // An index equal to the size changes nothing; a valid one stores.
    m_pBranchNode->Forces().SetForceStrength(3, false, 9.0f, nullptr);
    // The false switches the entry off, which ends the match for mesh 17, but the strength of 2 is
    // stored all the same.
    m_pBranchNode->Forces().SetForceStrength(1, false, 2.0f, nullptr);
    EXPECT_FALSE(m_pBranchNode->Forces().IsAffectedByMeshForce(17));
    EXPECT_EQ(m_pBranchNode->Forces().GetForceProperties()[1].m_fStrengthScale, 2.0f);

    // The user's choice overrides the generator's switch; allow forces rules all.
    m_pBranchNode->Forces().GetForceProperties()[1].m_pProperty->SetEnabledCombo(1);
    EXPECT_TRUE(m_pBranchNode->Forces().IsAffectedByMeshForce(17));
    m_pBranchNode->Edits().GetNodeEdits()->m_pAllowForces->SetBool(false);
    EXPECT_FALSE(m_pBranchNode->Forces().IsAffectedByMeshForce(17));

    m_pBranchNode->Forces().RenameForceProperty(0, "Breeze");
    EXPECT_STREQ(m_pBranchNode->Forces().GetForceProperties()[0].m_pProperty->GetName(), "Forces:Breeze");
    // The expected console text is the failed condition itself, spacing included, so rewording
    // that condition breaks the check. The count covers the whole test, so the earlier
    // SetForceStrength call with index 3 must not have reported the same text.
    m_pBranchNode->Forces().RenameForceProperty(3, "Nothing");
    EXPECT_EQ(m_app.CountConsole("nIndex >= 0 && nIndex < (int) m_vForceProperties.size( )"), 1u);

    // A shorter list drops every entry past its end, with its curve edit.
    m_pBranchNode->Forces().SyncForceProperties({&wind});
    ASSERT_EQ(m_pBranchNode->Forces().GetForceProperties().size(), 1u);
    EXPECT_EQ(m_pBranchNode->FindProperty("Forces:Mesh"), nullptr);
    EXPECT_EQ(m_pBranchNode->FindProperty("Forces:Gone"), nullptr);
    // A different force at the same index is dropped too.
    m_pBranchNode->Forces().SyncForceProperties({&gone});
    // Syncing drops the entry that does not match but adds none for the new force, so the list
    // ends up empty instead of holding gone.
    EXPECT_TRUE(m_pBranchNode->Forces().GetForceProperties().empty());
}

TEST_F(NodeBaseBehaviour, RegenerableOnlyWithoutEditsDeletionsOrDrawings)
{
    EXPECT_FALSE(m_pRoot->ComputeRegenerable()) << "the root generator's level is 0";
    EXPECT_TRUE(m_pBranchNode->Flags().IsRegenerable());

    // Each branch plays one case: the third has a deleted twig, the second is hand drawn, and the
    // first is left alone for comparison.
    StandInNode* pTwig = Child(Child(m_pRoot, 2), 1);
    pTwig->Flags().SetNodeFlag(NodeFlags::kNodeDeleted, true);
    StandInNode* pDrawn = Child(m_pRoot, 1);
    pDrawn->GetHandDrawnEditing().SetHandDrawn(true, ZelVector3(), ZelMatrix3(), 1.0f, false);
    // The result is ignored here. The call also stores an answer in the flags of the nodes below
    // the root, and those are what the checks read.
    m_pRoot->ComputeRegenerable();
    EXPECT_TRUE(m_pBranchNode->Flags().IsRegenerable());
    EXPECT_FALSE(pDrawn->Flags().IsRegenerable());
    EXPECT_FALSE(Child(m_pRoot, 2)->Flags().IsRegenerable()) << "a child that cannot be regenerated";
    EXPECT_FALSE(pTwig->Flags().IsRegenerable());
}

TEST_F(NodeBaseBehaviour, NeutralBaseAnswers)
{
    // The outputs in this test start with values that differ from the expected answers, so a
    // method that leaves them untouched fails.
    float afSurface[4] = {9, 9, 9, 9};
    int nCount = 7;
    m_pRoot->GetWindDataAt(afSurface, 0.5f, 0, nCount);
    EXPECT_EQ(nCount, 0);
    EXPECT_EQ(afSurface[0], 0.0f);

    float fFullRadius = 0.0f;
    EXPECT_EQ(m_pRoot->GetRadiusAt(0.5f, 0, fFullRadius), -1.0f);
    EXPECT_EQ(fFullRadius, -1.0f);
    float fFrom = 0.0f;
    float fTo = 0.0f;
    int nPart = 5;
    EXPECT_FALSE(m_pRoot->GetHandDrawnEditing().GetHandDrawnRange(ZelVector3(), fFrom, fTo, nPart, ZelVector3(),
                                                                  ZelVector3(), ZelVector3()));
    EXPECT_EQ(fFrom, -1.0f);
    EXPECT_EQ(fTo, -1.0f);
    EXPECT_EQ(nPart, 0);
    float a = 0, b = 0, c = 0, d = 0;
    m_pRoot->GetOcclusionPass().GetOcclusionParameters(a, b, c, d);
    EXPECT_EQ(a, 0.5f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 0.3f);
    EXPECT_EQ(d, 1.0f);
    EXPECT_FALSE(m_pRoot->AllowsTransform());
}

} // namespace
