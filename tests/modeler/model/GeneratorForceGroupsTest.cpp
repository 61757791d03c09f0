/*
 * Checks that force groups stay in step with the forces when forces are added, removed, renamed,
 * selected or queued for update. Forces registered before a generator is made are picked up when
 * it is created; later changes arrive through registration, a frame update or an explicit sync.
 * Groups, named properties and node entries share the order of the forces, which is why the tests
 * can use one index for all of them.
 */
#include "ModelTestFixture.h"

#include "CSplineProperty.h"
#include "forces/CForceObject.h"
#include "generation/ForceGroup.h"
#include "node/CNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class GeneratorForceGroupsTest : public ModelTest
{
protected:
    // The force is registered at the end of the model's list, so its group is the last one too.
    CForceObject* AddForce(const char* pName)
    {
        auto* pForce = new CForceObject(&m_model.GetForceModel());
        m_model.GetForceRegistry().AddForce(pForce, pName);
        return pForce;
    }

    static std::vector<std::string> GroupNames(const CGenerator* pGenerator)
    {
        std::vector<std::string> names;
        for (const ForceGroup& group : pGenerator->GetForceGroups().GetGroups())
            names.push_back(group.m_pProperty != nullptr ? group.m_pProperty->GetName() : "<none>");
        return names;
    }
};

TEST_F(GeneratorForceGroupsTest, NewGeneratorGetsOneGroupPerForce)
{
    CForceObject* pWind = AddForce("Wind");
    CForceObject* pGravity = AddForce("Gravity");
    CForceObject* pDirection = AddForce("Direction");
    CGenerator* pGenerator = MakeGenerator("Spine");

    EXPECT_EQ(GroupNames(pGenerator),
              (std::vector<std::string>{"Forces:Wind", "Forces:Gravity", "Forces:Direction"}));
    // For each force, the group at its index and the property found by its prefixed name must lead
    // to the same object.
    const std::vector<CForceObject*> expected = {pWind, pGravity, pDirection};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(pGenerator->GetForceGroups().GetGroups()[i].m_pForceObject, expected[i]);
        EXPECT_EQ(pGenerator->FindProperty(("Forces:" + std::string(expected[i]->GetName())).c_str()),
                  pGenerator->GetForceGroups().GetGroups()[i].m_pProperty);
    }
    // Building the groups must not create nodes as a side effect.
    EXPECT_TRUE(pGenerator->GetNodes().empty());
}

TEST_F(GeneratorForceGroupsTest, RemovingTheFirstForceKeepsTheOthersWithTheirValues)
{
    CForceObject* pWind = AddForce("Wind");
    AddForce("Gravity");
    AddForce("Direction");
    CGenerator* pGenerator = MakeGenerator("Spine");
    // Different values show that each curve moves with its own force: index 1 becomes 0 with 0.25,
    // and index 2 becomes 1 with 0.75.
    pGenerator->GetForceGroups().GetGroups()[1].m_pProperty->SetCurveValue(0.25f);
    pGenerator->GetForceGroups().GetGroups()[2].m_pProperty->SetCurveValue(0.75f);

    ASSERT_TRUE(m_model.DeleteObjects({pWind}, false));
    m_model.UpdateForDraw(nullptr); // the frame synchronises the groups

    ASSERT_EQ(GroupNames(pGenerator), (std::vector<std::string>{"Forces:Gravity", "Forces:Direction"}));
    EXPECT_FLOAT_EQ(pGenerator->GetForceGroups().GetGroups()[0].m_pProperty->GetCurveValue(), 0.25f);
    EXPECT_FLOAT_EQ(pGenerator->GetForceGroups().GetGroups()[1].m_pProperty->GetCurveValue(), 0.75f);
    EXPECT_EQ(pGenerator->FindProperty("Forces:Wind"), nullptr);
}

TEST_F(GeneratorForceGroupsTest, NodesGetForcesDisabledWhenForcesAreNotAllowed)
{
    CGenerator* pGenerator = MakeGenerator("Spine");
    pGenerator->SetSelected(true); // forces made now act on it
    // The nodes exist before the forces, so the entries checked below come from registering a
    // force, not from adding a node.
    std::vector<CNode*> nodes = AddNodes(pGenerator, m_model.GetRootNode(), 2);
    // The allowed force takes index 0 and the refused one index 1, as both stay registered through
    // the loop.
    for (bool bAllow : {true, false})
    {
        SCOPED_TRACE(bAllow);
        pGenerator->GetOwnProperties().m_pAllowForcesProperty->SetBool(bAllow);
        CForceObject* pForce = AddForce(bAllow ? "Allowed" : "Refused");
        const size_t nIndex = m_model.GetForces().size() - 1;
        for (CNode* pNode : nodes)
        {
            ASSERT_EQ(pNode->Forces().GetForceProperties().size(), nIndex + 1);
            EXPECT_EQ(pNode->Forces().GetForceProperties()[nIndex].m_pForce, pForce);
            // The generator is selected in both passes, so the allow switch alone decides whether
            // the new entry is active.
            EXPECT_EQ(pNode->Forces().GetForceProperties()[nIndex].IsActiveBit(), bAllow);
        }
        // Node entries already reflect the switch; this call brings the group property's enabled
        // state into line with it.
        pGenerator->GetForceGroups().ApplyAllowForces();
        EXPECT_EQ(pGenerator->GetForceGroups().GetGroups()[nIndex].m_pProperty->IsEnabled(), bAllow);
    }
}

TEST_F(GeneratorForceGroupsTest, SelectingAForceByName)
{
    CForceObject* pWind = AddForce("Wind");
    CGenerator* pGenerator = MakeGenerator("Spine");
    // Start unselected with empty records, so that any selection or recompute seen below was
    // caused by the call under test.
    pWind->SetSelected(false);
    m_app.ClearRecords();
    m_app.m_vSelectAll.clear();

    pGenerator->GetForceGroups().SelectForceByName("Nothing");
    // An unknown name must change nothing: not even the existing selection is cleared.
    EXPECT_TRUE(m_app.m_vSelectAll.empty());
    EXPECT_EQ(m_app.RecomputeRequests(), 0);
    EXPECT_FALSE(pWind->IsSelected());

    pGenerator->GetForceGroups().SelectForceByName("Wind");
    // The single false is a deselect-all, which has to come before the force is selected or it
    // would clear that as well.
    EXPECT_EQ(m_app.m_vSelectAll, std::vector<bool>{false});
    EXPECT_TRUE(pWind->IsSelected());
    EXPECT_EQ(m_app.RecomputeRequests(), 1);
}

TEST_F(GeneratorForceGroupsTest, QueuedForceReachesTheNodesOfItsGroup)
{
    CForceObject* pWind = AddForce("Wind");
    CGenerator* pGenerator = MakeGenerator("Spine");
    pGenerator->GetForceGroups().GetGroups()[0].m_pProperty->SetCurveEnabled(true); // made unselected: off
    std::vector<CNode*> nodes = AddNodes(pGenerator, m_model.GetRootNode(), 1);
    pGenerator->GetForceGroups().BindForcesToNode(nodes[0]);
    // Cleared by hand so that a dirty skeleton at the end can be put down to the queued force.
    nodes[0]->Flags().SetStateFlag(NodeFlags::kStateSkeletonDirty, false);
    // The group's curve was switched on above, so its force counts as used.
    pGenerator->GetForceGroups().MarkForcesUsed();
    EXPECT_TRUE(pWind->IsUsed());

    // Queueing and processing are separate steps; the node is checked after the second.
    m_model.GetCompute().QueueForceUpdate(pWind);
    m_model.GetCompute().ProcessPendingForces();
    EXPECT_TRUE(nodes[0]->Flags().IsSkeletonDirty());
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u);
}

TEST_F(GeneratorForceGroupsTest, RenamingAForceKeepsItsGroupAndValues)
{
    CForceObject* pWind = AddForce("Wind");
    CGenerator* pGenerator = MakeGenerator("Spine");
    std::vector<CNode*> nodes = AddNodes(pGenerator, m_model.GetRootNode(), 2);
    // Binding a node that already belongs to the generator doesn't add a second entry, as the size
    // check at the end confirms.
    pGenerator->GetForceGroups().BindForcesToNode(nodes[0]);
    pGenerator->GetForceGroups().BindForcesToNode(nodes[1]);
    CSplineProperty* pGroupProperty = pGenerator->GetForceGroups().GetGroups()[0].m_pProperty;
    pGroupProperty->SetCurveValue(0.5f);

    pWind->SetName("Breeze");
    // Syncs through the registry directly, without waiting for a frame update.
    m_model.GetForceRegistry().SyncForceGroups();

    ASSERT_EQ(pGenerator->GetForceGroups().GetGroups().size(), 1u);
    // The same address means the property was renamed in place, so its value and the nodes'
    // bindings carry over.
    EXPECT_EQ(pGenerator->GetForceGroups().GetGroups()[0].m_pProperty, pGroupProperty);
    EXPECT_FLOAT_EQ(pGroupProperty->GetCurveValue(), 0.5f);
    for (CNode* pNode : nodes)
    {
        ASSERT_EQ(pNode->Forces().GetForceProperties().size(), 1u);
        EXPECT_EQ(pNode->Forces().GetForceProperties()[0].m_pForce, pWind);
    }
    EXPECT_EQ(m_app.CountConsole("<error>"), 0u);
}

} // namespace
