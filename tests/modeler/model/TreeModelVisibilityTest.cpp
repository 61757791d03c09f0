/*
 * Exercises the commands that hide and show objects, which work on two separate bits: SetHidden
 * holds the user's choice and SetHiddenByParent the isolation. Isolation puts its bit on what is
 * not selected and takes it off on release, so the user's choice survives; show all clears both.
 * For isolation and the selection toggle, node editing decides whether nodes or generators are
 * affected. The tests set selection and editing mode first, run a command, then read the bits, the
 * compute request or the host's counters.
 */
#include "EditingTestFixture.h"

#include "forces/CCollisionObject.h"
#include "nodes/start/StartNode.h"

#include <vector>

namespace
{

// Generators A and B below the Tree generator, two nodes of each on the
// root node, a force and a collision object.
class Visibility : public EditingTest
{
protected:
    void SetUp() override
    {
        m_pA = MakeGenerator("A", m_model.GetTreeGenerator());
        m_pB = MakeGenerator("B", m_model.GetTreeGenerator());
        m_vANodes = AddNodes(m_pA, m_model.GetRootNode(), 2);
        m_vBNodes = AddNodes(m_pB, m_model.GetRootNode(), 2);
        m_pForce = AddForce(0);
        m_pCollision = CreateCollisionObject(&m_model);
        m_pCollision->SetSelected(false);
        // Clearing comes last, so that a compute request or host record found later stems from the
        // test and not from this setup.
        m_model.GetCompute().ClearComputeRequest();
        m_app.ClearRecords();
    }

    // Every generator, force and collision object.
    std::vector<ZelNode*> Objects() const
    {
        // Generators in model order, then the force, then the collision object; the isolation test
        // compares against that order. Forces a test adds itself are not in the list.
        std::vector<ZelNode*> objects(m_model.GetGenerators().begin(), m_model.GetGenerators().end());
        objects.push_back(m_pForce);
        objects.push_back(m_pCollision);
        return objects;
    }

    static std::vector<ZelNode*> Isolated(const std::vector<ZelNode*>& objects)
    {
        std::vector<ZelNode*> isolated;
        for (ZelNode* pObject : objects)
        {
            // Looks at the isolation bit alone, so an object hidden just by the user is not
            // listed.
            if (pObject->IsHiddenByParent())
                isolated.push_back(pObject);
        }
        return isolated;
    }

    CGenerator* m_pA = nullptr;
    CGenerator* m_pB = nullptr;
    std::vector<CNode*> m_vANodes;
    std::vector<CNode*> m_vBNodes;
    KindForce* m_pForce = nullptr;
    CCollisionObject* m_pCollision = nullptr;
};

TEST_F(Visibility, IsolationHidesTheUnselectedByItsOwnBit)
{
    m_pB->SetHidden(true); // hidden by the user
    m_pA->SetSelected(true);
    m_model.GetVisibility().ApplyVisibilityAction(TreeVisibility::kToggleIsolation);
    EXPECT_TRUE(m_model.GetVisibility().IsIsolationActive());
    // All but the selected A. B carries both bits now, which lets the release below show that it
    // clears one and keeps the other.
    EXPECT_EQ((std::vector<ZelNode*>{m_model.GetTreeGenerator(), m_pB, m_pForce, m_pCollision}), Isolated(Objects()));
    EXPECT_TRUE(m_model.GetDrawState().AreAllBatchesDirty());
    EXPECT_EQ(1, m_app.EditorRedrawRequests());

    // Again: no unselected object shows any more, so the isolation is
    // released; the user's hidden bit stays, a generator shown again
    // regenerates its nodes' children.
    m_model.GetVisibility().ApplyVisibilityAction(TreeVisibility::kToggleIsolation);
    EXPECT_FALSE(m_model.GetVisibility().IsIsolationActive());
    EXPECT_TRUE(Isolated(Objects()).empty());
    EXPECT_TRUE(m_pB->IsHiddenSelf());
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
}

TEST_F(Visibility, IsolationWithNothingOrEverythingSelectedReleases)
{
    struct Case
    {
        const char* pName;
        bool bSelectAll;
    };
    for (const Case& c : {Case{"nothing selected", false}, Case{"everything selected", true}})
    {
        SCOPED_TRACE(c.pName);
        m_pA->SetSelected(true);
        m_model.GetVisibility().ToggleIsolation();
        ASSERT_TRUE(m_model.GetVisibility().IsIsolationActive());
        // A node isolated while node editing was on is released as well.
        m_vBNodes[0]->SetHiddenByParent(true);

        m_model.GetEditTools().SelectAll(c.bSelectAll);
        // Sets the selected bit directly on the generators, the force and the collision object, so
        // the case holds whichever of them SelectAll reaches.
        for (ZelNode* pObject : Objects())
            pObject->SetSelected(c.bSelectAll);
        // Isolating with nothing selected would hide everything, and with everything selected
        // nothing, so both cases end the isolation instead.
        m_model.GetVisibility().ToggleIsolation();
        EXPECT_FALSE(m_model.GetVisibility().IsIsolationActive());
        EXPECT_TRUE(Isolated(Objects()).empty());
        EXPECT_FALSE(m_vBNodes[0]->IsHidden());
    }
}

TEST_F(Visibility, NodeEditingIsolatesNodesAndLeavesGeneratorsAlone)
{
    m_model.GetEditTools().SetNodeEditing(true);
    m_vANodes[1]->SetSelected(true);
    m_model.GetVisibility().ToggleIsolation();
    EXPECT_TRUE(m_model.GetVisibility().IsIsolationActive());
    EXPECT_FALSE(m_vANodes[1]->IsHiddenByParent());
    EXPECT_TRUE(m_vANodes[0]->IsHiddenByParent());
    EXPECT_TRUE(m_vBNodes[1]->IsHiddenByParent());
    EXPECT_FALSE(m_pB->IsHiddenByParent());
}

TEST_F(Visibility, ShowAllClearsBothBitsOfEveryObject)
{
    m_pA->SetSelected(true);
    m_model.GetVisibility().ToggleIsolation();
    m_pForce->SetHidden(true);
    m_pA->SetHidden(true);
    m_vBNodes[1]->SetHidden(true);
    m_vBNodes[0]->SetHiddenByParent(true);
    // The setup mixes the bits: the force has both, A the user's, B's second node the user's and
    // its first the isolation's. The compute request is cleared after it so that the one below
    // comes from show all.
    m_model.GetCompute().ClearComputeRequest();

    m_model.GetVisibility().ApplyVisibilityAction(TreeVisibility::kShowAll);
    EXPECT_FALSE(m_model.GetVisibility().IsIsolationActive());
    for (ZelNode* pObject : Objects())
        EXPECT_FALSE(pObject->IsHidden()) << pObject->GetName();
    for (CNode* pNode : m_vBNodes)
        EXPECT_FALSE(pNode->IsHidden());
    EXPECT_EQ(2u, m_pB->GetVisibleNodes().size());
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested());
}

TEST_F(Visibility, ToggleSelectedFlipsTheSelectionsHiddenBit)
{
    m_pA->SetHidden(true);
    m_pA->SetSelected(true);
    m_pCollision->SetSelected(true);
    // Flips each selected object by itself: A goes from hidden to shown and the collision object
    // from shown to hidden in one call.
    m_model.GetVisibility().ApplyVisibilityAction(TreeVisibility::kToggleSelectedVisibility);
    EXPECT_FALSE(m_pA->IsHidden());
    EXPECT_TRUE(m_pCollision->IsHidden());
    EXPECT_FALSE(m_pB->IsHidden());
    EXPECT_TRUE(m_model.GetCompute().IsComputeRequested()) << "A's nodes regenerate their children";

    m_model.GetEditTools().SetNodeEditing(true);
    m_vBNodes[0]->SetSelected(true);
    m_model.GetVisibility().ApplyVisibilityAction(TreeVisibility::kToggleSelectedVisibility);
    EXPECT_TRUE(m_vBNodes[0]->IsHidden());
    EXPECT_FALSE(m_pA->IsHidden()) << "while node editing the selected generator stays as it is";
    EXPECT_EQ(1u, m_pB->GetVisibleNodes().size());
}

TEST_F(Visibility, AKindToggleHidesTheGroupWhenAnyIsShown)
{
    KindForce* pShown = AddForce(CForceObject::kMeshForce);
    KindForce* pHidden1 = AddForce(CForceObject::kMeshForce);
    KindForce* pHidden2 = AddForce(CForceObject::kMeshForce);
    pHidden1->SetHidden(true);
    pHidden2->SetHidden(true);
    const std::vector<KindForce*> meshForces{pShown, pHidden1, pHidden2};
    m_app.ClearRecords();

    // One is shown and two are hidden: a flip per force would leave a mix, but one shown member is
    // enough to hide all three. The next call finds none shown and shows all three.
    m_model.GetVisibility().ToggleMeshForceVisibility();
    for (KindForce* pForce : meshForces)
        EXPECT_TRUE(pForce->IsHidden());
    EXPECT_FALSE(m_pForce->IsHidden()) << "other forces are another group";
    m_model.GetVisibility().ToggleMeshForceVisibility();
    for (KindForce* pForce : meshForces)
        EXPECT_FALSE(pForce->IsHidden());
    // One request per toggle, not per force: two calls over three forces give 2, not 6.
    EXPECT_EQ(2, m_app.ViewUpdateRequests());
    EXPECT_EQ(2, m_app.TreeWindowRefreshRequests());

    m_model.GetVisibility().ToggleForceVisibility();
    EXPECT_TRUE(m_pForce->IsHidden());
    EXPECT_FALSE(pShown->IsHidden());
    m_model.GetVisibility().ToggleObjectVisibility();
    EXPECT_TRUE(m_pCollision->IsHidden());
}

} // namespace
