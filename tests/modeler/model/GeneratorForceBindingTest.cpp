#include "ModelTestFixture.h"

#include "CSplineProperty.h"
#include "forces/CForceObject.h"
#include "generation/ForceGroup.h"
#include "node/CNode.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Nodes joining a generator are bound to its force groups, and their values
// filling gives each bound force its strength from the node's force stream.
class GeneratorForceBindingTest : public ModelTest
{
protected:
    GeneratorForceBindingTest()
    {
        // Forces made while the generator is selected act on it.
        m_pGenerator = MakeGenerator("Spine");
        m_pGenerator->SetSelected(true);
        for (const char* pName : {"Wind", "Gravity"})
        {
            auto* pForce = new CForceObject(&m_model.GetForceModel());
            m_model.GetForceRegistry().AddForce(pForce, pName);
            m_vForces.push_back(pForce);
        }
    }

    CSplineProperty* Group(size_t i) const { return m_pGenerator->GetForceGroups().GetGroups()[i].m_pProperty; }

    // A plain value with a spread drawn from the force stream.
    void GiveSpread(size_t i, float fValue, float fVariance)
    {
        CSplineProperty* pGroup = Group(i);
        pGroup->SetFlagsA(CSplineProperty::kHasParentCurve, false);
        pGroup->SetFlagsA(CSplineProperty::kHasVariance, true);
        pGroup->SetCurveValue(fValue);
        pGroup->SetVariance(fVariance);
    }

    // A node as the compute makes one: created, added, then filled.
    CNode* MakeNode(uint32_t uiSeedId)
    {
        CNode* pNode = AddNodes(m_pGenerator, m_model.GetRootNode(), 1)[0];
        pNode->m_uiSeedId = uiSeedId;
        m_pGenerator->ApplyPropertiesToNode(pNode, false, true);
        return pNode;
    }

    std::vector<CForceObject*> m_vForces;
    CGenerator* m_pGenerator = nullptr;
};

TEST_F(GeneratorForceBindingTest, AddedNodeIsBoundToEveryGroupInOrder)
{
    ASSERT_EQ(m_pGenerator->GetForceGroups().GetGroups().size(), 2u);
    Group(1)->SetCurveEnabled(false);
    CNode* pNode = AddNodes(m_pGenerator, m_model.GetRootNode(), 1)[0];

    const std::vector<NodeForceProperty>& entries = pNode->Forces().GetForceProperties();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_pForce, m_vForces[0]);
    EXPECT_EQ(entries[1].m_pForce, m_vForces[1]);
    EXPECT_TRUE(entries[0].IsActiveBit());
    EXPECT_FALSE(entries[1].IsActiveBit());

    // Binding again (a node added a second time) keeps one entry per group.
    m_pGenerator->GetForceGroups().BindForcesToNode(pNode);
    ASSERT_EQ(pNode->Forces().GetForceProperties().size(), 2u);
    EXPECT_EQ(pNode->Forces().GetForceProperties()[1].m_pForce, m_vForces[1]);
}

TEST_F(GeneratorForceBindingTest, FillingGivesStrengthEnabledStateAndProfile)
{
    struct Case
    {
        bool bAllow;
        bool bGroupOn;
        bool bEnabled;
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "allow " << c.bAllow << " group " << c.bGroupOn);
        m_pGenerator->GetOwnProperties().m_pAllowForcesProperty->SetBool(c.bAllow);
        Group(0)->SetCurveEnabled(c.bGroupOn);
        GiveSpread(0, 2.0f, 0.0f);
        CNode* pNode = MakeNode(0);
        const NodeForceProperty& entry = pNode->Forces().GetForceProperties()[0];
        EXPECT_EQ(entry.IsActiveBit(), c.bEnabled);
        EXPECT_FLOAT_EQ(entry.m_fStrengthScale, 2.0f);
        EXPECT_NE(entry.m_pCurve, nullptr);
        EXPECT_EQ(entry.m_pCurve, Group(0)->GetProfileCurve());
    }
}

TEST_F(GeneratorForceBindingTest, ForceSeedMovesOnlyForceStrengths)
{
    GiveSpread(0, 1.0f, 0.5f);
    GiveSpread(1, 3.0f, 1.0f);
    CNode* pFirst = MakeNode(4);
    CNode* pTwin = MakeNode(4); // same place in the tree, same path seed
    CNode* pOther = MakeNode(5);

    auto strengths = [](const CNode* pNode) {
        std::vector<float> values;
        for (const NodeForceProperty& entry : pNode->Forces().GetForceProperties())
            values.push_back(entry.m_fStrengthScale);
        return values;
    };
    const std::vector<float> before = strengths(pFirst);
    EXPECT_EQ(strengths(pTwin), before);
    EXPECT_NE(strengths(pOther), before);
    for (size_t i = 0; i < before.size(); ++i)
    {
        const float fValue = Group(i)->GetCurveValue();
        const float fVariance = Group(i)->GetVariance();
        EXPECT_GE(before[i], fValue - fVariance);
        EXPECT_LE(before[i], fValue + fVariance);
    }

    // Records other than forces follow their own seeds, not the force seed.
    std::vector<std::string> records;
    for (size_t i = 0; i < pFirst->Records().size(); ++i)
        records.push_back(pFirst->Records().GetPropertyRecord(static_cast<int>(i))->GetValue().ToString());

    m_pGenerator->GetOwnProperties().m_pForcesSeedProperty->SetInt(
        m_pGenerator->GetOwnProperties().m_pForcesSeedProperty->GetInt() + 977);
    m_pGenerator->ApplyPropertiesToNode(pFirst, true, false);
    EXPECT_NE(strengths(pFirst), before);
    for (size_t i = 0; i < pFirst->Records().size(); ++i)
        EXPECT_EQ(pFirst->Records().GetPropertyRecord(static_cast<int>(i))->GetValue().ToString(), records[i]) << i;

    // Without forces (and not all) the strengths stay as they were.
    const std::vector<float> after = strengths(pFirst);
    m_pGenerator->GetOwnProperties().m_pForcesSeedProperty->SetInt(
        m_pGenerator->GetOwnProperties().m_pForcesSeedProperty->GetInt() + 31);
    m_pGenerator->ApplyPropertiesToNode(pFirst, false, false);
    EXPECT_EQ(strengths(pFirst), after);
}

} // namespace
