// "Set them for me": which branch generators take part in branch wind and
// the shapes of their wind-weight curves.

#include "WindPresetFixture.h"

#include <string>

namespace
{
// Builds small trees, lets the fan set the wind weights for a plant kind and reads back each
// generator's apply switch and weight curve. The decision depends on the computed tree, such as
// which generators exist, whether branches carry leaves and how low they hang. Each test therefore
// calls Compute after changing a generator and before calling SetGeneratorWindWeights. The helpers
// reach the generator properties by path.
class WindWeightsTest : public WindPresetTest
{
protected:
    bool WindApplied(CGenerator* pGenerator) { return GeneratorProp(pGenerator, "Wind:Apply")->GetBool(); }
    // The result refers to the points inside the property itself, so a caller that wants to
    // compare before and after has to copy them.
    const std::vector<ZelBezierControlPoint>& WeightPoints(CGenerator* pGenerator)
    {
        auto* pWeight = dynamic_cast<CSplineProperty*>(GeneratorProp(pGenerator, "Wind:Weight"));
        return pWeight->EnableProfileSpline()->GetControlPoints();
    }
    // Returns void because ASSERT_NE can leave a function only if it returns nothing. The variance
    // is set to 0 so that the generator uses exactly the given value.
    static void SetCurve(CGenerator* pGenerator, const char* pPath, float fValue)
    {
        auto* pCurve = dynamic_cast<CSplineProperty*>(pGenerator->FindProperty(pPath));
        ASSERT_NE(pCurve, nullptr) << pPath;
        pCurve->SetCurveValue(fValue);
        pCurve->SetVariance(0.0f);
        pCurve->Changed();
        pGenerator->UpdateProperties();
    }
    // The lowest point of the generator's nodes.
    static float Bottom(const CGenerator* pGenerator)
    {
        // A generator without nodes keeps this huge start value, so it can never count as reaching
        // below ground.
        float fBottom = 1e30f;
        for (const CNode* pNode : pGenerator->GetNodes())
            fBottom = std::min(fBottom, pNode->GetBounds().m_vMin.z);
        return fBottom;
    }
};

TEST_F(WindWeightsTest, ALoneTrunkSwaysAndAnyFurtherGeneratorStopsIt)
{
    CGenerator* pTrunk = AddTrunk();
    ASSERT_TRUE(Compute());
    Fan().SetGeneratorWindWeights(Answers(WindWizardAnswers::kShadeTree));
    EXPECT_TRUE(WindApplied(pTrunk));

    // The switch was on after the first call, so this also shows that the weights turn a switch
    // off and do not merely leave it unset.
    Add("Branches", pTrunk);
    ASSERT_TRUE(Compute());
    Fan().SetGeneratorWindWeights(Answers(WindWizardAnswers::kShadeTree));
    EXPECT_FALSE(WindApplied(pTrunk));
}

TEST_F(WindWeightsTest, TheResetActionGivesBackTheResetCurves)
{
    // Compares the positions of the points and ignores their tangents.
    const auto same = [](const std::vector<ZelBezierControlPoint>& a, const std::vector<ZelBezierControlPoint>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
        {
            if (a[i].x != b[i].x || a[i].y != b[i].y)
                return false;
        }
        return true;
    };
    CGenerator* pTrunk = AddTrunk();
    ASSERT_TRUE(Compute());
    Model().GetEditTools().ResetWindWeights();
    // Copied on purpose: a reference would follow the curve as it is reshaped and would always
    // equal itself.
    const std::vector<ZelBezierControlPoint> reset = WeightPoints(pTrunk);

    Fan().SetGeneratorWindWeights(Answers(WindWizardAnswers::kShadeTree));
    ASSERT_FALSE(same(reset, WeightPoints(pTrunk))) << "the weights reshape the curve";
    // Setting this property to true runs the command, and the curve is back by the time the call
    // returns.
    Prop("Wind Commands:Reset wind weights")->SetBool(true);
    EXPECT_TRUE(same(reset, WeightPoints(pTrunk)));
}

TEST_F(WindWeightsTest, BranchesReachingBelowGroundLoseTheirSwitchExceptUnderFern)
{
    BuildTree();
    ASSERT_TRUE(Compute());
    ASSERT_GT(Bottom(m_pBranches), 0.0f);
    Fan().SetGeneratorWindWeights(Answers(WindWizardAnswers::kShadeTree));
    EXPECT_TRUE(WindApplied(m_pBranches)) << "long branches carrying leaves";

    // Long branches hanging straight down from low on the trunk.
    SetCurve(m_pBranches, "Spine:Start angle", 1.0f);
    SetCurve(m_pBranches, "Spine:Length", 60.0f);
    SetCurve(m_pBranches, "Generation:Last", 0.2f);
    ASSERT_TRUE(Compute());
    // Confirms that the new angle, length and placement really bring the branches below ground.
    // Otherwise the cases would test nothing new.
    ASSERT_LT(Bottom(m_pBranches), 0.0f);
    const struct
    {
        int m_nKind;
        bool m_bApplied;
    } cases[] = {{WindWizardAnswers::kShadeTree, false},
                 {WindWizardAnswers::kBush, false},
                 {WindWizardAnswers::kPalm, false},
                 {WindWizardAnswers::kFern, true}};
    for (const auto& c : cases)
    {
        Fan().SetGeneratorWindWeights(Answers(c.m_nKind));
        EXPECT_EQ(WindApplied(m_pBranches), c.m_bApplied) << "kind " << c.m_nKind;
    }
}

TEST_F(WindWeightsTest, BranchesWithoutLeavesSwayOnlyForPalmAndFern)
{
    CGenerator* pTrunk = AddTrunk();
    CGenerator* pBranches = Add("Branches", pTrunk);
    SetCount(pBranches, 2.0f);
    ASSERT_TRUE(Compute());
    // The number of curve points is checked even where the switch is off, because the weight curve
    // is shaped for every kind listed here.
    const struct
    {
        int m_nKind;
        bool m_bApplied;
        size_t m_nWeightPoints;
    } cases[] = {{WindWizardAnswers::kShadeTree, false, 3},
                 {WindWizardAnswers::kTallPine, false, 2},
                 {WindWizardAnswers::kPalm, true, 2},
                 {WindWizardAnswers::kFern, true, 2}};
    for (const auto& c : cases)
    {
        Fan().SetGeneratorWindWeights(Answers(c.m_nKind));
        EXPECT_EQ(WindApplied(pBranches), c.m_bApplied) << "kind " << c.m_nKind;
        EXPECT_EQ(WeightPoints(pBranches).size(), c.m_nWeightPoints) << "kind " << c.m_nKind;
    }
    // The shade tree's weight: flat to a quarter, then rising; it starts
    // with no tangent at all.
    Fan().SetGeneratorWindWeights(Answers(WindWizardAnswers::kOrnamental));
    const std::vector<ZelBezierControlPoint>& points = WeightPoints(pBranches);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].tangentX, 0.0f);
    EXPECT_EQ(points[0].length, 0.0f);
    EXPECT_FLOAT_EQ(points[1].x, 0.25f);
    EXPECT_FLOAT_EQ(points[2].length, 0.25f);
}
} // namespace
