/*
 * Checks how a generator's force groups follow the model's forces, where a group pairs one force
 * with the curve that sets its strength. Registering a force adds a group to the generators, and
 * applying the generator's properties carries the group's curve on to its nodes. The tests look at
 * both ends of that path: the group list with its named properties, and the force entries on the
 * nodes.
 */
#include "ModelTestFixture.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "forces/CForceObject.h"
#include "generation/ForceGroup.h"
#include "node/CNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A generator's force groups as forces come, go, are renamed and reordered.
class ForceGroupTest : public ModelTest
{
protected:
    // Registering the force also gives generators that already exist their group, so a test can
    // read Group() straight after this call. Nothing here deletes the raw pointer.
    CForceObject* AddForce(const char* pName)
    {
        auto* pForce = new CForceObject(&m_model.GetForceModel());
        m_model.GetForceRegistry().AddForce(pForce, pName);
        return pForce;
    }

    // Returns a reference into the live list without a bounds check. Don't hold it across a sync,
    // which can recreate groups.
    static const ForceGroup& Group(const CGenerator* pGenerator, size_t i)
    {
        return pGenerator->GetForceGroups().GetGroups()[i];
    }

    // The curve at its defaults, as a group makes it.
    static void ExpectDefaultCurve(const CSplineProperty* pCurve)
    {
        // A failed ASSERT returns from this helper alone, so the calling test carries on after it.
        ASSERT_NE(pCurve, nullptr);
        EXPECT_FLOAT_EQ(pCurve->GetCurveValue(), 0.25f);
        EXPECT_TRUE(pCurve->HasFlagsA(CSplineProperty::kHasValue | CSplineProperty::kHasVariance |
                                      CSplineProperty::kHasParentCurve | CSplineProperty::kHasProfileCurve |
                                      CSplineProperty::kHasEnable));
        EXPECT_TRUE(pCurve->HasFlagsB(CSplineProperty::kLabelIsLink | CSplineProperty::kHasParentLevel));
        EXPECT_FALSE(pCurve->HasFlagsB(CSplineProperty::kRounded));
        ASSERT_NE(pCurve->GetParentCurve(), nullptr);
        ASSERT_NE(pCurve->GetProfileCurve(), nullptr);
        // A parent factor of 1 and a profile running from 0 to 1 leave the value of 0.25 as the
        // strength at the tip.
        EXPECT_NEAR(pCurve->GetParentCurve()->Evaluate(0.2f), 1.0f, 1e-3f);
        EXPECT_NEAR(pCurve->GetProfileCurve()->Evaluate(0.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(pCurve->GetProfileCurve()->Evaluate(1.0f), 1.0f, 1e-3f);
    }
};

TEST_F(ForceGroupTest, ANewForceActsOnTheSelectedGeneratorOnly)
{
    CGenerator* pSelected = MakeGenerator("Selected");
    CGenerator* pOther = MakeGenerator("Other");
    pSelected->SetSelected(true);
    AddForce("Wind");
    EXPECT_TRUE(Group(pSelected, 0).IsEnabled());
    EXPECT_FALSE(Group(pOther, 0).IsEnabled());
    ExpectDefaultCurve(Group(pSelected, 0).m_pProperty);
    ExpectDefaultCurve(Group(pOther, 0).m_pProperty);

    // Read from a file (or an undo record): the switch keeps what it reads.
    m_app.m_bActiveViewBusy = true;
    Group(pOther, 0).m_pProperty->SetCurveEnabled(true);
    AddForce("Gravity");
    m_app.m_bActiveViewBusy = false;
    // Index 1 is Gravity. The generator is still selected, but with the view busy the new group
    // stays off, unlike Wind above.
    EXPECT_FALSE(Group(pSelected, 1).IsEnabled());
    EXPECT_TRUE(Group(pOther, 0).IsEnabled());
}

TEST_F(ForceGroupTest, DefaultStrengthGrowsFromNothingAtTheBaseToAQuarterAtTheTip)
{
    CGenerator* pGenerator = MakeGenerator("Branches");
    pGenerator->SetSelected(true);
    AddForce("Wind");
    CNode* pNode = AddNodes(pGenerator, m_model.GetRootNode(), 1)[0];
    // The two flags ask for the force values and for all the others, so the node's entry is filled
    // before its strength is read.
    pGenerator->ApplyPropertiesToNode(pNode, true, true);
    const NodeForceProperty& entry = pNode->Forces().GetForceProperties()[0];
    EXPECT_TRUE(pNode->Forces().IsForceActive(entry));
    EXPECT_NEAR(pNode->Forces().ForceStrength(entry, 0.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(pNode->Forces().ForceStrength(entry, 1.0f), 0.25f, 1e-4f);

    // An edited group curve reaches the node when the generator updates.
    CSplineProperty* pCurve = Group(pGenerator, 0).m_pProperty;
    pCurve->SetCurveValue(0.5f);
    pCurve->Changed();
    EXPECT_TRUE(Group(pGenerator, 0).IsChanged());
    pGenerator->UpdateProperties();
    // The entry is fetched again so the check doesn't rely on the earlier reference surviving the
    // update. At the tip the profile is 1, so 0.5 * 1 = 0.5.
    EXPECT_NEAR(pNode->Forces().ForceStrength(pNode->Forces().GetForceProperties()[0], 1.0f), 0.5f, 1e-4f);
}

TEST_F(ForceGroupTest, RenamingAForceRenamesItsPropertyEverywhereKeepingTheCurve)
{
    CForceObject* pWind = AddForce("Wind");
    std::vector<CGenerator*> generators = {MakeGenerator("A"), MakeGenerator("B")};
    for (CGenerator* pGenerator : generators)
        Group(pGenerator, 0).m_pProperty->GetProfileCurve()->SetPreset(11);

    pWind->SetName("Breeze");
    m_model.UpdateForDraw(nullptr); // the refresh the rename asked for
    for (CGenerator* pGenerator : generators)
    {
        EXPECT_EQ(pGenerator->FindProperty("Forces:Wind"), nullptr);
        // Comparing pointers shows that the lookup by the new name and the group lead to the same
        // property object.
        ASSERT_EQ(pGenerator->FindProperty("Forces:Breeze"), Group(pGenerator, 0).m_pProperty);
        ZelBezierSpline preset;
        preset.SetPreset(11);
        // Sampled between the ends, because a profile that had fallen back to its default could
        // still match at 0 or 1.
        EXPECT_NEAR(Group(pGenerator, 0).m_pProperty->GetProfileCurve()->Evaluate(0.3f), preset.Evaluate(0.3f), 1e-5f);
        EXPECT_EQ(Group(pGenerator, 0).m_strForceName, "Breeze");
    }
}

TEST_F(ForceGroupTest, MovingTheLastForceToTheFrontRecreatesTheGroupsItPasses)
{
    CForceObject* pA = AddForce("A");
    CForceObject* pB = AddForce("B");
    CForceObject* pC = AddForce("C");
    CGenerator* pGenerator = MakeGenerator("G");
    for (size_t i = 0; i < 3; ++i)
        Group(pGenerator, i).m_pProperty->SetCurveValue(0.75f);
    // C's curve is remembered by address, so the test can tell a group that was moved from one
    // that was rebuilt with equal values.
    const CSplineProperty* pKept = Group(pGenerator, 2).m_pProperty;

    std::vector<CForceObject*> reordered = {pC, pA, pB};
    // The new order goes straight to this generator's groups; the model's own list of forces is
    // not reordered here.
    pGenerator->GetForceGroups().SyncForceGroups(reordered);
    ASSERT_EQ(pGenerator->GetForceGroups().GetGroups().size(), 3u);
    EXPECT_EQ(Group(pGenerator, 0).m_pProperty, pKept);
    EXPECT_FLOAT_EQ(Group(pGenerator, 0).m_pProperty->GetCurveValue(), 0.75f);
    EXPECT_EQ(Group(pGenerator, 1).m_pForceObject, pA);
    EXPECT_EQ(Group(pGenerator, 2).m_pForceObject, pB);
    // A and B were also set to 0.75, so finding the default 0.25 again shows that their curves
    // were made anew.
    ExpectDefaultCurve(Group(pGenerator, 1).m_pProperty);
    ExpectDefaultCurve(Group(pGenerator, 2).m_pProperty);
}

TEST_F(ForceGroupTest, AForceWhosePropertyNameIsTakenHasNoCurveAndActsOnNothing)
{
    CGenerator* pGenerator = MakeGenerator("G");
    pGenerator->SetSelected(true);
    std::vector<CNode*> nodes = AddNodes(pGenerator, m_model.GetRootNode(), 1);
    // Its property would be called "Forces:Allow forces", a name the generator's own switch
    // already holds.
    AddForce("Allow forces");
    ASSERT_EQ(pGenerator->GetForceGroups().GetGroups().size(), 1u);
    EXPECT_EQ(Group(pGenerator, 0).m_pProperty, nullptr);
    EXPECT_FALSE(Group(pGenerator, 0).IsEnabled());
    EXPECT_EQ(pGenerator->FindProperty("Forces:Allow forces"), pGenerator->GetOwnProperties().m_pAllowForcesProperty);
    // The node still gets an entry for the force, so entries and groups keep matching indices, but
    // the entry is inactive even though the generator is selected.
    ASSERT_EQ(nodes[0]->Forces().GetForceProperties().size(), 1u);
    EXPECT_FALSE(nodes[0]->Forces().GetForceProperties()[0].IsActiveBit());
    pGenerator->GetForceGroups().MarkForcesUsed();
    EXPECT_FALSE(m_model.GetForces()[0]->IsUsed());
}

} // namespace
