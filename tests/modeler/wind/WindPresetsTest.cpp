// The wind wizard's model presets: the tree measures, the style of the
// favour slider, the grass kind's own values, and equal runs giving equal
// wind.

#include "WindPresetFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
using Kind = WindWizardAnswers::PlantKind;

// Runs the wizard's model presets through the fixture's fan and reads the resulting wind
// properties back by path. Some tests apply a whole preset to a real model. Others hand the height
// H and trunk length g straight to ApplyPlantKindValues, so the scaling can be worked out by hand.
// Within a test the same fan is reused from case to case, so a value left over from the previous
// kind would show up as a wrong result. The last test builds a computed tree and checks that a
// second run with the same answers changes neither the wind nor the generators.
struct EmptyTreeCase
{
    Kind m_eKind;
    float m_fGlobalDistance;
    float m_fLevel1Distance;
    float m_fLevel2Distance;
};

// A model that computes to nothing: no box (H = 0) and no trunk (g = 1, so
// sA = sB = sC = 1 and r = q = 1).
TEST_F(WindPresetTest, AnEmptyTreeGivesNoGlobalDistanceAndUnitBranchScales)
{
    // With every scale at 1, the level 1 and level 2 columns are the bare factors of each kind.
    // The later tests multiply the same factors, for example 0.55 for the shade tree and 1.25 for
    // the ornamental.
    const EmptyTreeCase cases[] = {
        {WindWizardAnswers::kShadeTree, 0.0f, 0.55f, 0.25f},  {WindWizardAnswers::kTallPine, 0.0f, 0.55f, 0.25f},
        {WindWizardAnswers::kOrnamental, 0.0f, 1.25f, 0.75f}, {WindWizardAnswers::kPalm, 0.0f, 0.75f, 0.125f},
        {WindWizardAnswers::kBush, 0.0f, 0.265f, 0.25f},      {WindWizardAnswers::kGrass, 0.0f, 0.1f, 0.25f},
        {WindWizardAnswers::kFern, 0.0f, 0.75f, 0.125f},
    };
    for (const EmptyTreeCase& c : cases)
    {
        ASSERT_TRUE(Fan().ApplyPlantKindPreset(Answers(c.m_eKind)));
        EXPECT_FALSE(Model().GetBounds().IsValid());
        // The empty model still reports a length of 1, not 0. This is the g = 1 that keeps the
        // branch distances from vanishing along with the global one.
        EXPECT_EQ(Model().GetCompute().GetWindState().m_fMaxLevel1Length, 1.0f);
        EXPECT_EQ(Value("Global Motion:Distance"), c.m_fGlobalDistance) << c.m_eKind;
        EXPECT_FLOAT_EQ(Value("Branch Motion:Level 1:Distance"), c.m_fLevel1Distance) << c.m_eKind;
        EXPECT_FLOAT_EQ(Value("Branch Motion:Level 2:Distance"), c.m_fLevel2Distance) << c.m_eKind;
    }
}

// The weights in each s add up to 1, so g = 1 leaves a distance unscaled. For g = 4, sB = 0.9 * 2
// + 0.1 * 4 = 2.2 and sC = 0.8 * 2 + 0.2 * 4 = 2.4. The ratio r is 4 / 16, and q lies midway
// between r and 1.
TEST_F(WindPresetTest, TheTreeMeasuresScaleTheDistances)
{
    // H = 16, g = 4: sA = 0.7 * 2 + 0.3 * 4, r = 0.25, q = 0.625.
    const float sA = 2.6f, sB = 2.2f, sC = 2.4f;
    Fan().ApplyPlantKindValues(Answers(WindWizardAnswers::kShadeTree), 16.0f, 4.0f);
    // The factor 4 comes from the height, not from g: the case with height 0 below still passes g
    // = 4 and expects a global distance of 0.
    EXPECT_FLOAT_EQ(Value("Global Motion:Distance"), 0.25f * 4.0f);
    EXPECT_FLOAT_EQ(Value("Branch Motion:Level 1:Distance"), 0.55f * sA * 0.25f);
    Fan().ApplyPlantKindValues(Answers(WindWizardAnswers::kTallPine), 16.0f, 4.0f);
    EXPECT_FLOAT_EQ(Value("Global Motion:Distance"), 0.45f * 4.0f);
    EXPECT_FLOAT_EQ(Value("Branch Motion:Level 2:Distance"), 0.25f * sB);
    Fan().ApplyPlantKindValues(Answers(WindWizardAnswers::kOrnamental), 16.0f, 4.0f);
    EXPECT_FLOAT_EQ(Value("Branch Motion:Level 1:Distance"), 1.25f * sC * 0.625f);
    // Unknown height: r = q = 1.
    Fan().ApplyPlantKindValues(Answers(WindWizardAnswers::kOrnamental), 0.0f, 4.0f);
    EXPECT_EQ(Value("Global Motion:Distance"), 0.0f);
    EXPECT_FLOAT_EQ(Value("Branch Motion:Level 1:Distance"), 1.25f * sC);
}

TEST_F(WindPresetTest, TheFavorSliderChoosesTheStyle)
{
    // Each table is indexed by the slider position, 0 to 3. The first two positions agree for all
    // kinds. A palm drops to 8 from position 2 on, the small plants only at position 3, and the
    // trees go on to 256.
    const int tree[4] = {32, 64, 128, 256};
    const int palm[4] = {32, 64, 8, 8};
    const int small[4] = {32, 64, 128, 8};
    const struct
    {
        Kind m_eKind;
        const int* m_pnStyles;
    } cases[] = {{WindWizardAnswers::kShadeTree, tree},  {WindWizardAnswers::kTallPine, tree},
                 {WindWizardAnswers::kOrnamental, tree}, {WindWizardAnswers::kPalm, palm},
                 {WindWizardAnswers::kBush, small},      {WindWizardAnswers::kGrass, small},
                 {WindWizardAnswers::kFern, small}};
    for (const auto& c : cases)
    {
        for (int v = 0; v <= 3; ++v)
        {
            ASSERT_TRUE(Fan().ApplyPlantKindPreset(Answers(c.m_eKind, v)));
            EXPECT_EQ(Int("Presets:Style"), c.m_pnStyles[v]) << "kind " << c.m_eKind << " slider " << v;
        }
    }
}

TEST_F(WindPresetTest, GrassSwitchesGlobalMotionOffAndStillSetsLevelTwo)
{
    // Height 16 would give a tree kind a global distance, so the zeros below come from the grass
    // kind itself. Level 2 gets its distance, 0.25 * 2.4 = 0.6, although its style is 0.
    Fan().ApplyPlantKindValues(Answers(WindWizardAnswers::kGrass), 16.0f, 4.0f);
    EXPECT_FALSE(Bool("Global Motion:Enabled"));
    EXPECT_EQ(Value("Global Motion:Distance"), 0.0f);
    EXPECT_EQ(Value("Global Motion:Frequency"), 0.0f);
    EXPECT_EQ(Int("Branch Motion:Level 2:Style"), 0);
    EXPECT_FLOAT_EQ(Value("Branch Motion:Level 2:Distance"), 0.25f * 2.4f);
    EXPECT_FLOAT_EQ(Value("Branch Motion:Level 2:Frequency"), 2.35f);
    EXPECT_TRUE(Curve("Branch Motion:Level 1:Whip")->IsCurveEnabled());

    // The whole preset: the style's switches come last and keep level 2 off.
    ASSERT_TRUE(Fan().ApplyPlantKindPreset(Answers(WindWizardAnswers::kGrass)));
    EXPECT_EQ(Int("Branch Motion:Level 2:Style"), 0);
    EXPECT_FLOAT_EQ(Value("Branch Motion:Level 2:Frequency"), 2.35f);
}

TEST_F(WindPresetTest, TheFernsLeafDescriptionShapesItsFronds)
{
    // The same answers object is changed step by step, so each pass adds to the one before it.
    WindWizardAnswers answers = Answers(WindWizardAnswers::kFern);
    Fan().ApplyPlantKindValues(answers, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(Value("Branch Motion:Level 1:Direction adherence"), 0.15f);
    EXPECT_FLOAT_EQ(Value("Frond Motion:Ripple:Distance"), 0.0125f);
    EXPECT_FLOAT_EQ(Prop("Frond Motion:Ripple:Tile")->GetFloat(), 1.0f);
    answers.m_nLeafDescription = WindWizardAnswers::kLongNarrowLeaves;
    Fan().ApplyPlantKindValues(answers, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(Value("Branch Motion:Level 1:Direction adherence"), 0.3f);
    EXPECT_FLOAT_EQ(Value("Frond Motion:Ripple:Distance"), 0.05f);
    EXPECT_FLOAT_EQ(Value("Frond Motion:Ripple:Frequency"), 2.0f);
    EXPECT_FLOAT_EQ(Prop("Frond Motion:Ripple:Tile")->GetFloat(), 3.0f);
    // The long narrow description is still set here, so this shows which answer wins: the ripple
    // distance falls from 0.05 to 0.005 and the frequency rises from 2 to 3.
    answers.m_bIndividualLeaves = true;
    Fan().ApplyPlantKindValues(answers, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(Value("Frond Motion:Ripple:Distance"), 0.005f);
    EXPECT_FLOAT_EQ(Value("Frond Motion:Ripple:Frequency"), 3.0f);
    // Shape R1 on both: two points ending at (1, 1).
    const auto& points = Curve("Frond Motion:Ripple:Frequency")->EnableProfileSpline()->GetControlPoints();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_FLOAT_EQ(points[1].length, 0.43f);
}

TEST_F(WindPresetTest, APresetRunTwiceGivesTheSameWindAndTheSameTree)
{
    BuildTree();
    // The wizard runs on a tree the view has computed.
    ASSERT_TRUE(Compute());
    // Each kind starts from the wind the previous kind left behind. That is why the reference is
    // taken after the first run, and only a repeat with equal answers has to match it.
    for (int nKind = 0; nKind < WindWizardAnswers::kPlantKindCount; ++nKind)
    {
        WindWizardAnswers answers = Answers(nKind);
        answers.m_vLeafRoles = {WindWizardAnswers::kLeaves};
        ASSERT_TRUE(Fan().ApplyPlantKindPreset(answers));
        const std::string strWind = Dump(Fan());
        const std::string strGenerators = Dump(*m_pTrunk) + Dump(*m_pBranches) + Dump(*m_pLeaves);
        const std::vector<float> wind = TreeWindData();

        ASSERT_TRUE(Fan().ApplyPlantKindPreset(answers));
        EXPECT_EQ(Dump(Fan()), strWind) << "kind " << nKind;
        EXPECT_EQ(Dump(*m_pTrunk) + Dump(*m_pBranches) + Dump(*m_pLeaves), strGenerators) << "kind " << nKind;
        // Two empty vectors would compare equal, so the data must hold something before the
        // comparison means anything.
        ASSERT_FALSE(wind.empty());
        EXPECT_EQ(TreeWindData(), wind) << "kind " << nKind;
    }
    // Likewise guards against a tree that was the same each time because it had collapsed to
    // nothing.
    EXPECT_GT(Model().GetBounds().m_vMax.z, 0.0f);
    EXPECT_GT(m_pLeaves->GetNodes().size(), 0u);
}
} // namespace
