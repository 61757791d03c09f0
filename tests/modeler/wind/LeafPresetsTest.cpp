// The leaf part of the presets: wind groups by role, the measured leaf size
// and the two leaf groups' values.

#include "WindPresetFixture.h"

#include "wind/LeafRoleGuess.h"

#include <functional>
#include <string>

namespace
{
// Applies the leaf presets to a small tree and reads the resulting wind properties back.
// ApplyLeaves passes a list of leaf roles, and the measured leaf size is then worked out from the
// ripple distance it produced. Sizes come from computed leaf nodes, so a test that needs one must
// call Compute first. Later tests skip the measuring and hand a size straight to the presets, and
// the last one checks the guessing of roles from names, which needs no model.
class LeafPresetsTest : public WindPresetTest
{
protected:
    int WindGroup(CGenerator* pGenerator) { return GeneratorProp(pGenerator, "Wind:Group")->GetInt(); }
    CSplineProperty* WindScalar(CGenerator* pGenerator)
    {
        return dynamic_cast<CSplineProperty*>(GeneratorProp(pGenerator, "Wind:Scalar"));
    }
    // Card leaves at the quality end with the first leaf description:
    // group 1's ripple distance is size x 0.15 x 0.5.
    float MeasuredSize() { return Value("Leaf Motion:Ripple 1:Distance") / (0.15f * 0.5f); }
    // The roles are given in the order of the leaf generators. The fixed slider value 3 is the one
    // MeasuredSize relies on: a size of 2 gives 2 x 0.15 x 0.5 = 0.15, and dividing by 0.075 gives
    // 2 again. Another slider value would need other factors there.
    void ApplyLeaves(std::vector<int> roles, int nKind = WindWizardAnswers::kShadeTree)
    {
        WindWizardAnswers answers = Answers(nKind);
        answers.m_vLeafRoles = std::move(roles);
        Fan().ApplyLeafPresets(answers, 3);
    }
    void ForEachLeaf(const std::function<void(CNode&)>& fn)
    {
        for (CNode* pNode : m_pLeaves->GetNodes())
            fn(*pNode);
    }
};

TEST_F(LeafPresetsTest, WithoutLeafGeneratorsTheLeafSizeIsZero)
{
    AddTrunk();
    ASSERT_TRUE(Compute());
    // With a size of 0 the distances vanish, while frequency and flip do not depend on the size
    // and keep their values: 5 x 0.75 = 3.75 and 10.
    ApplyLeaves({});
    EXPECT_EQ(Value("Leaf Motion:Ripple 1:Distance"), 0.0f);
    EXPECT_EQ(Int("Leaf Motion:Ripple 2:Style"), 0);
    EXPECT_EQ(Value("Leaf Motion:Ripple 2:Distance"), 0.0f);
    EXPECT_FLOAT_EQ(Value("Leaf Motion:Ripple 1:Frequency"), 5.0f * 0.75f);
    EXPECT_FLOAT_EQ(Value("Leaf Motion:Tumble 2:Flip"), 10.0f);
}

TEST_F(LeafPresetsTest, RolesChooseTheWindGroupsAndGroupTwosRipple)
{
    BuildTree();
    CGenerator* pSecond = Add("Second", m_pBranches, CTreeModel::kTemplateLeaf);
    ASSERT_TRUE(Compute());
    // Group 2 ripples when flowers are its only content. In the second row fruit shares the group
    // with the flowers, and the ripple goes off.
    const struct
    {
        int m_nFirst, m_nSecond;
        int m_nRippleStyle2;
    } cases[] = {
        {WindWizardAnswers::kLeaves, WindWizardAnswers::kFlowers, 1},
        {WindWizardAnswers::kFruit, WindWizardAnswers::kFlowers, 0},
        {WindWizardAnswers::kLeaves, WindWizardAnswers::kFruit, 0},
        {WindWizardAnswers::kLeaves, WindWizardAnswers::kStationary, 0},
    };
    for (const auto& c : cases)
    {
        ApplyLeaves({c.m_nFirst, c.m_nSecond});
        EXPECT_EQ(Int("Leaf Motion:Ripple 2:Style"), c.m_nRippleStyle2) << c.m_nFirst << " " << c.m_nSecond;
        // Wind groups count from 0, so 1 means group 2. A first generator that holds leaves stays
        // in group 0.
        EXPECT_EQ(WindGroup(m_pLeaves), c.m_nFirst >= 1 ? 1 : 0);
        EXPECT_EQ(WindGroup(pSecond), 1) << "fruit, flowers and stationary objects go to group 2";
    }
    // Flowers alone ripple with the leaves' size.
    ApplyLeaves({WindWizardAnswers::kLeaves, WindWizardAnswers::kFlowers});
    // Rules out a size of 0, with which the comparison below would hold whatever the factor was.
    EXPECT_GT(MeasuredSize(), 0.0f);
    EXPECT_FLOAT_EQ(Value("Leaf Motion:Ripple 2:Distance"), MeasuredSize() * 0.2f);

    // A stationary object does not move; fruit gets a flat weight curve.
    ApplyLeaves({WindWizardAnswers::kFruit, WindWizardAnswers::kStationary});
    EXPECT_EQ(WindScalar(pSecond)->GetCurveValue(), 0.0f);
    EXPECT_NE(WindScalar(m_pLeaves)->GetCurveValue(), 0.0f);
    const auto& flat = WindScalar(m_pLeaves)->EnableProfileSpline()->GetControlPoints();
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_EQ(flat[0].y, 1.0f);
    EXPECT_EQ(flat[1].y, 1.0f);
}

TEST_F(LeafPresetsTest, HiddenCulledAndUncomputedLeavesAreNotMeasured)
{
    BuildTree();
    ApplyLeaves({WindWizardAnswers::kLeaves});
    // The tree has been built but not computed, so there is no leaf to measure and the size is 0
    // rather than an error.
    EXPECT_EQ(MeasuredSize(), 0.0f) << "nothing computed yet";

    ASSERT_TRUE(Compute());
    // Without any nodes the loops below would change nothing, and the zero sizes would prove
    // nothing.
    ASSERT_FALSE(m_pLeaves->GetNodes().empty());
    ApplyLeaves({WindWizardAnswers::kLeaves});
    const float fAll = MeasuredSize();
    EXPECT_GT(fAll, 0.0f);

    const struct
    {
        const char* m_pWhat;
        std::function<void(CNode&, bool)> m_fnSet;
    } cases[] = {
        {"hidden", [](CNode& node, bool bOn) { node.SetHidden(bOn); }},
        {"culled", [](CNode& node, bool bOn) { node.ResetCullState(bOn); }},
    };
    for (const auto& c : cases)
    {
        // With the flag set on the whole set of nodes, no leaf is left to measure. Nothing is
        // recomputed in between, so the new size shows that ApplyLeaves measures afresh on each
        // call.
        ForEachLeaf([&](CNode& node) { c.m_fnSet(node, true); });
        ApplyLeaves({WindWizardAnswers::kLeaves});
        EXPECT_EQ(MeasuredSize(), 0.0f) << c.m_pWhat;
        // Clearing the flag must bring back the full size, which also lets the next case start
        // from visible leaves.
        ForEachLeaf([&](CNode& node) { c.m_fnSet(node, false); });
        ApplyLeaves({WindWizardAnswers::kLeaves});
        EXPECT_FLOAT_EQ(MeasuredSize(), fAll) << c.m_pWhat;
    }
}

TEST_F(LeafPresetsTest, LeafPresetsFollowTheDescriptionAndTheSlider)
{
    // Size 2 and the pine needles: card and individual factors.
    Fan().ApplyLeafCardPreset(2.0f, 2, 3);
    // The arguments are size, leaf description and slider. Description 2 uses 0.25 where the first
    // description uses 0.5, so the distance is 2 x 0.15 x 0.25 = 0.075.
    EXPECT_FLOAT_EQ(Value("Leaf Motion:Ripple 1:Distance"), 2.0f * 0.15f * 0.25f);
    EXPECT_FLOAT_EQ(Value("Leaf Motion:Tumble 1:Flip"), 12.0f * 0.65f);
    // The slider alone drops from 3 to 1: the distance grows by 1.5 to 0.1125 and the frequency
    // falls from 3.75 to 3.1875.
    Fan().ApplyLeafCardPreset(2.0f, 2, 1);
    EXPECT_FLOAT_EQ(Value("Leaf Motion:Ripple 1:Distance"), 2.0f * 0.15f * 0.25f * 1.5f);
    EXPECT_FLOAT_EQ(Value("Leaf Motion:Ripple 1:Frequency"), 5.0f * 0.75f * 0.85f);
    Fan().ApplyIndividualLeafPreset(2.0f, 1, 0);
    // Individual leaves have a smaller base factor and a larger one for slider 0: 2 x 0.02 x 0.5 x
    // 20 = 0.4.
    EXPECT_FLOAT_EQ(Value("Leaf Motion:Ripple 1:Distance"), 2.0f * 0.02f * 0.5f * 20.0f);
    EXPECT_FLOAT_EQ(Value("Leaf Motion:Tumble 1:Frequency"), 4.0f * 0.5f);
    EXPECT_FLOAT_EQ(Prop("Leaf Motion:Tumble 1:Twitch:Sharpness")->GetFloat(), 1.0f);
    Fan().ApplyGrassLeafPreset(2.0f, 3);
    EXPECT_FLOAT_EQ(Value("Leaf Motion:Ripple 1:Distance"), 2.0f * 0.015f);
    EXPECT_FLOAT_EQ(Value("Leaf Motion:Ripple 1:Frequency"), 12.0f);
    EXPECT_FALSE(Bool("Leaf Motion:Occlusion 1:Enabled"));
    Fan().ApplyLeafGroup2Preset(true, false, false, 2.0f, 3);
    EXPECT_FLOAT_EQ(Value("Leaf Motion:Tumble 2:Flip"), 1.5f);
    EXPECT_FLOAT_EQ(Value("Leaf Motion:Tumble 2:Frequency"), 0.5f);
    Fan().ApplyLeafGroup2Preset(false, true, false, 2.0f, 3);
    EXPECT_FLOAT_EQ(Value("Leaf Motion:Tumble 2:Frequency"), 2.0f);
    // 2 x 0.2 = 0.4, the same factor as for the flowers in the role test above.
    EXPECT_FLOAT_EQ(Value("Leaf Motion:Ripple 2:Distance"), 0.4f);
}

TEST(LeafRoleGuess, NamesProposeWhatALeafGeneratorRepresents)
{
    // Case does not matter, as "Rose PETALS" shows, and the telling word may stand anywhere in the
    // name. "Cherry blossom" counts as fruit, not flowers, and an empty name falls back to leaves.
    const struct
    {
        const char* m_pName;
        int m_nRole;
    } cases[] = {
        {"Pinecone branch", WindWizardAnswers::kFruit},
        {"Cherry blossom", WindWizardAnswers::kFruit},
        {"Thorns", WindWizardAnswers::kStationary},
        {"Rose PETALS", WindWizardAnswers::kFlowers},
        {"Hair clip", WindWizardAnswers::kStationary},
        {"Oak leaves", WindWizardAnswers::kLeaves},
        {"", WindWizardAnswers::kLeaves},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuessLeafRole(c.m_pName), c.m_nRole) << c.m_pName;
}
} // namespace
