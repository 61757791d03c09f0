/*
 * Checks how the classic generation mode turns its properties into child placements: how many
 * children there are, where along the parent they start and at which angle. The placement tests
 * set values, call Place or ComputePlacements and, where chance is involved, recompute the
 * expected numbers from TableDraw, which gives the n-th draw of a seeded stream. The draw numbers
 * therefore fix the order in which the mode consumes random values; one draw added or moved shifts
 * those after it. Angles are fractions of a turn. Other tests cover binding, change flags and the
 * disabling of properties.
 */
#include "ClassicFixture.h"

#include "node/NodeEditRecord.h"

#include <algorithm>
#include <cfloat>
#include <string>

namespace
{
class ClassicModeTest : public ClassicFixture
{
};

float Spread(uint32_t uiSeed, int nDraw, float fVariance)
{
    return fVariance * (2.0f * TableDraw(uiSeed, nDraw) - 1.0f);
}
} // namespace

TEST_F(ClassicModeTest, BindsTwelvePropertiesWithLabelsAndDefaults)
{
    ASSERT_NE(m_pClassic, nullptr);
    struct Expected
    {
        ZelProperty* pProperty;
        const char* pName;
        const char* pLabel;
        bool bBasic;
    };
    const Expected cases[] = {
        {m_pClassic->GetStyleProperty(), "Generation:Style", "Generation:Classic:Style", false},
        {m_pClassic->GetFrequencyProperty(), "Generation:Frequency", "Generation:Classic:Frequency", true},
        {m_pClassic->GetBalancedProperty(), "Generation:Orientation:Balanced",
         "Generation:Classic:Orientation:Balanced", true},
        {m_pClassic->GetAlignmentProperty(), "Generation:Orientation:Alignment",
         "Generation:Classic:Orientation:Alignment", false},
        {m_pClassic->GetOffsetProperty(), "Generation:Orientation:Offset", "Generation:Classic:Orientation:Offset",
         false},
        {m_pClassic->GetSweepProperty(), "Generation:Orientation:Sweep", "Generation:Classic:Orientation:Sweep", false},
        {m_pClassic->GetRollProperty(), "Generation:Orientation:Roll", "Generation:Classic:Orientation:Roll", false},
        {m_pClassic->GetStepsEnabledProperty(), "Generation:Steps:Enabled", "Generation:Classic:Steps:Enabled", true},
        {m_pClassic->GetStepsNumberProperty(), "Generation:Steps:Number", "Generation:Classic:Steps:Number", true},
        {m_pClassic->GetStepsSpreadProperty(), "Generation:Steps:Spread", "Generation:Classic:Steps:Spread", false},
        {m_pClassic->GetStepsRollProperty(), "Generation:Steps:Roll", "Generation:Classic:Steps:Roll", true},
        {m_pClassic->GetPerStepFrequencyProperty(), "Generation:Steps:Per step frequency",
         "Generation:Classic:Steps:Per step frequency", false},
    };
    for (const Expected& c : cases)
    {
        ASSERT_NE(c.pProperty, nullptr) << c.pName;
        EXPECT_EQ(m_pGenerator->FindProperty(c.pName), c.pProperty);
        EXPECT_EQ(c.pProperty->GetLabel(), c.pLabel);
        EXPECT_EQ(c.pProperty->IsBasic(), c.bBasic) << c.pName;
        EXPECT_TRUE(c.pProperty->IsPersistent()) << c.pName;
    }

    EXPECT_EQ(m_pClassic->GetStyleProperty()->GetInt(), CGenAlgClassic::StyleAbsolute);
    EXPECT_TRUE(m_pClassic->GetBalancedProperty()->GetBool());
    EXPECT_FALSE(m_pClassic->GetStepsEnabledProperty()->GetBool());
    EXPECT_FALSE(m_pClassic->GetPerStepFrequencyProperty()->GetBool());
    EXPECT_EQ(m_pClassic->GetAlignmentProperty()->GetInt(), CGenAlgClassic::AlignNone);
    std::vector<std::string> names;
    std::vector<int32_t> values;
    ASSERT_TRUE(m_pClassic->GetAlignmentProperty()->GetOptions(names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"None", "Align", "Centered align"}));
    ASSERT_TRUE(m_pClassic->GetStyleProperty()->GetOptions(names, values));
    EXPECT_EQ(names, (std::vector<std::string>{"Absolute", "Relative"}));

    // Expected defaults of one curve property. The upper limit of FLT_MAX and the variance of 0
    // hold for all rows, so the loop checks them without a column.
    struct Curve
    {
        CSplineProperty* pProperty;
        float fValue;
        bool bDistribution;
        bool bProfileClamped;
        float fMinimum;
        float fProfileValue;
    };
    const Curve curves[] = {
        {m_pClassic->GetStepsNumberProperty(), 5.0f, true, false, 0.0f, 1.0f},
        {m_pClassic->GetStepsSpreadProperty(), 0.0f, false, true, 0.0f, 1.0f},
        {m_pClassic->GetStepsRollProperty(), 0.0f, false, true, -FLT_MAX, 1.0f},
        {m_pClassic->GetFrequencyProperty(), 1.0f, true, true, 0.0f, 1.0f},
        {m_pClassic->GetOffsetProperty(), 0.0f, false, false, -FLT_MAX, 1.0f},
        {m_pClassic->GetRollProperty(), 0.0f, false, false, -FLT_MAX, 0.0f},
        {m_pClassic->GetSweepProperty(), 1.0f, false, false, -FLT_MAX, 1.0f},
    };
    for (const Curve& c : curves)
    {
        SCOPED_TRACE(c.pProperty->GetName());
        EXPECT_FLOAT_EQ(c.pProperty->GetCurveValue(), c.fValue);
        EXPECT_FLOAT_EQ(c.pProperty->GetVariance(), 0.0f);
        EXPECT_TRUE(c.pProperty->HasFlagsA(CSplineProperty::kHasValue | CSplineProperty::kHasVariance |
                                           CSplineProperty::kHasParentCurve | CSplineProperty::kHasProfileCurve));
        EXPECT_EQ(c.pProperty->HasFlagsA(CSplineProperty::kProfileIsDistribution), c.bDistribution);
        EXPECT_EQ(c.pProperty->HasFlagsA(CSplineProperty::kClampProfile), c.bProfileClamped);
        float fMinimum = 0.0f;
        float fMaximum = 0.0f;
        c.pProperty->GetValueClamp(fMinimum, fMaximum);
        EXPECT_EQ(fMinimum, c.fMinimum);
        EXPECT_EQ(fMaximum, FLT_MAX);
        EXPECT_FLOAT_EQ(c.pProperty->GetParentCurve()->Evaluate(0.5f), 1.0f);
        EXPECT_FLOAT_EQ(c.pProperty->GetProfileCurve()->Evaluate(0.5f), c.fProfileValue);
    }
    EXPECT_FLOAT_EQ(m_pClassic->GetFrequencyProperty()->GetParentCascade(), 1.0f);
}

TEST_F(ClassicModeTest, TheUpdateRoundsAbsoluteCountsAndEnablesTheStepProperties)
{
    m_pGenerator->UpdateProperties();
    CSplineProperty* pFrequency = m_pClassic->GetFrequencyProperty();
    CSplineProperty* pNumber = m_pClassic->GetStepsNumberProperty();
    // A new generator's first update: absolute style, steps off.
    EXPECT_TRUE(pFrequency->HasFlagsB(CSplineProperty::kRounded));
    EXPECT_TRUE(pNumber->HasFlagsB(CSplineProperty::kRounded));
    EXPECT_FALSE(pNumber->IsEnabled());
    EXPECT_FALSE(m_pClassic->GetPerStepFrequencyProperty()->IsEnabled());
    EXPECT_TRUE(pFrequency->HasFlagsA(CSplineProperty::kProfileIsDistribution));

    m_pClassic->GetStyleProperty()->SetInt(CGenAlgClassic::StyleRelative);
    m_pGenerator->UpdateProperties();
    EXPECT_TRUE(m_pClassic->PlacementsChanged());
    EXPECT_FALSE(m_pClassic->LayoutChanged());
    // A relative frequency is a rate that is scaled by the length before it is cut to a whole
    // number, so it must stay unrounded: 3.9 over a length of 40 gives 3 children, while 4 would
    // give 4.
    EXPECT_FALSE(pFrequency->HasFlagsB(CSplineProperty::kRounded));
    EXPECT_FALSE(pNumber->HasFlagsB(CSplineProperty::kRounded));

    m_pClassic->GetStepsEnabledProperty()->SetBool(true);
    m_pClassic->GetPerStepFrequencyProperty()->SetBool(true);
    m_pGenerator->UpdateProperties();
    EXPECT_TRUE(m_pClassic->LayoutChanged());
    // The casts give the braced list one element type; with two pointer types in it the loop would
    // not compile.
    for (ZelProperty* pProperty : {static_cast<ZelProperty*>(pNumber),
                                   static_cast<ZelProperty*>(m_pClassic->GetStepsSpreadProperty()),
                                   static_cast<ZelProperty*>(m_pClassic->GetStepsRollProperty()),
                                   m_pClassic->GetPerStepFrequencyProperty()})
        EXPECT_TRUE(pProperty->IsEnabled()) << pProperty->GetName();
    // Per step, the frequency profile scales counts instead of spreading children.
    EXPECT_FALSE(pFrequency->HasFlagsA(CSplineProperty::kProfileIsDistribution));

    // A change elsewhere marks nothing.
    m_pGenerator->GetOwnProperties().m_pFirstProperty->SetCurveValue(0.1f);
    m_pGenerator->GetOwnProperties().m_pFirstProperty->Changed();
    m_pGenerator->UpdateProperties();
    EXPECT_FALSE(m_pClassic->PlacementsChanged());
    EXPECT_FALSE(m_pClassic->NodeChildrenDirty());
}

TEST_F(ClassicModeTest, ItsPropertiesAreDisabledWhileInactiveOrSuppressed)
{
    struct Case
    {
        bool bSuppressed;
        bool bActive;
        bool bExpected;
    };
    // The four combinations come down to bSuppressed || !bActive: only an active mode that is not
    // suppressed leaves its own property enabled. The generator's own first property is left alone
    // in all four.
    const Case cases[] = {{false, true, false}, {false, false, true}, {true, true, true}, {true, false, true}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_pClassic->DisablesProperty(m_pClassic->GetSweepProperty(), c.bSuppressed, c.bActive), c.bExpected);
        EXPECT_FALSE(
            m_pClassic->DisablesProperty(m_pGenerator->GetOwnProperties().m_pFirstProperty, c.bSuppressed, c.bActive));
    }
    // Null is accepted and disables nothing, even with flags that would disable a property of the
    // mode.
    EXPECT_FALSE(m_pClassic->DisablesProperty(nullptr, true, false));
}

TEST_F(ClassicModeTest, AdoptingAChildCountResetsTheModeToThatManyChildren)
{
    // Each property checked after the reset starts away from the value expected there, or it would
    // pass without having been touched.
    m_pClassic->GetStyleProperty()->SetInt(CGenAlgClassic::StyleRelative);
    m_pClassic->GetStepsEnabledProperty()->SetBool(true);
    m_pClassic->GetBalancedProperty()->SetBool(false);
    SetValue(m_pClassic->GetSweepProperty(), 0.3f, 0.1f);
    m_pClassic->GetAlignmentProperty()->SetInt(CGenAlgClassic::AlignCentered);

    m_pClassic->AdoptChildCount(7);
    EXPECT_EQ(m_pClassic->GetStyleProperty()->GetInt(), CGenAlgClassic::StyleAbsolute);
    EXPECT_FALSE(m_pClassic->GetStepsEnabledProperty()->GetBool());
    EXPECT_FLOAT_EQ(m_pClassic->GetFrequencyProperty()->GetCurveValue(), 7.0f);
    EXPECT_TRUE(m_pClassic->GetBalancedProperty()->GetBool());
    EXPECT_FLOAT_EQ(m_pClassic->GetSweepProperty()->GetCurveValue(), 1.0f);
    EXPECT_FLOAT_EQ(m_pClassic->GetSweepProperty()->GetVariance(), 0.0f);
    EXPECT_EQ(m_pClassic->GetAlignmentProperty()->GetInt(), CGenAlgClassic::AlignNone);

    // Seven children, absolute.
    EXPECT_EQ(Place().size(), 7u);

    m_pClassic->GetAlignmentProperty()->SetInt(CGenAlgClassic::AlignAlign);
    m_pClassic->ResetAlignment();
    EXPECT_EQ(m_pClassic->GetAlignmentProperty()->GetInt(), CGenAlgClassic::AlignNone);
}

TEST_F(ClassicModeTest, FreePlacementReplaysTheDrawsOfThePart)
{
    SetValue(m_pClassic->GetFrequencyProperty(), 3.0f);
    SetValue(m_pClassic->GetOffsetProperty(), 0.5f);
    SetValue(m_pGenerator->GetOwnProperties().m_pFirstProperty, 0.2f);
    SetValue(m_pGenerator->GetOwnProperties().m_pLastProperty, 0.7f);
    SetValue(m_pGenerator->GetOwnProperties().m_pSizeScalarProperty, 1.0f, 0.2f);
    SetValue(m_pGenerator->GetOwnProperties().m_pSinkProperty, 0.1f, 0.05f);

    const std::vector<ChildPlacement> placements = Place();
    // Frequency 3 + 0.5 (absolute rounding) -> 3 children.
    ASSERT_EQ(placements.size(), 3u);
    // Main draws: 1 frequency, 2 first, 3 last, 4 offset, 5 roll, 6 sweep,
    // then per child a position, r1 and r2.
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        const ChildPlacement& placement = placements[static_cast<size_t>(k)];
        // Three draws per child follow the six for the whole part: child 0 uses draws 7 to 9,
        // child 1 10 to 12 and child 2 13 to 15.
        const float fPosition = FramePosition(TableDraw(kMain, 7 + 3 * k));
        EXPECT_FLOAT_EQ(placement.m_fRelativeStartPercent, fPosition);
        // First 0.2 and last 0.7 leave a range of 0.5, so a child at 0.4 of the range starts at
        // 0.2 + 0.5 x 0.4 = 0.4 of the parent.
        EXPECT_FLOAT_EQ(placement.m_fAbsoluteStartPercent, 0.2f + 0.5f * fPosition);
        // Balanced base k / 3 with the offset jitter of r2.
        const float fAngle = 0.5f * (TableDraw(kMain, 9 + 3 * k) - 0.5f) + static_cast<float>(k) / 3.0f;
        EXPECT_NEAR(placement.m_fAngleStartPercent, fAngle, 1e-6f);
        // Size and sink from their own streams, one draw per child each.
        EXPECT_NEAR(placement.m_fSizeScalar, 1.0f + Spread(kSize, k + 1, 0.2f), 1e-6f);
        // kSize and kSink are stream seeds here. Since these draws come from other streams, a
        // variance on size or sink leaves the positions and angles of the main stream alone.
        EXPECT_NEAR(placement.m_fSink, 0.1f + Spread(kSink, k + 1, 0.05f), 1e-6f);
        EXPECT_EQ(placement.m_pGenerator, m_pGenerator.get());
        EXPECT_FALSE(placement.m_bDisabled);
        EXPECT_EQ(placement.m_nGroup, -1);
    }

    // Balanced off: the positions stay, the angles take r1.
    m_pClassic->GetBalancedProperty()->SetBool(false);
    const std::vector<ChildPlacement> random = Place();
    ASSERT_EQ(random.size(), 3u);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(random[static_cast<size_t>(k)].m_fRelativeStartPercent,
                  placements[static_cast<size_t>(k)].m_fRelativeStartPercent);
        const float fAngle = 0.5f * (TableDraw(kMain, 9 + 3 * k) - 0.5f) + TableDraw(kMain, 8 + 3 * k);
        EXPECT_NEAR(random[static_cast<size_t>(k)].m_fAngleStartPercent, fAngle, 1e-6f);
    }
}

// Absolute counts are int(frequency + 0.5), so 3.4 gives int(3.9) = 3 and 3.5 gives 4. Relative
// counts are int(frequency x length x 0.025) without rounding: 1 x 100 x 0.025 = 2.5 gives 2, and
// 3.9 x 40 x 0.025 = 3.9 gives 3. The edit is added afterwards, and a sum such as 2 - 4 = -2
// places nothing.
TEST_F(ClassicModeTest, CountsFollowTheStyle)
{
    struct Case
    {
        const char* pLabel;
        int nStyle;
        float fFrequency;
        float fLengthScale;
        int nEdit;
        size_t nExpected;
    };
    const Case cases[] = {
        {"absolute 3.4 rounds down", CGenAlgClassic::StyleAbsolute, 3.4f, 10.0f, 0, 3},
        {"absolute 3.5 rounds up", CGenAlgClassic::StyleAbsolute, 3.5f, 10.0f, 0, 4},
        {"relative: 100 x 1 x 0.025", CGenAlgClassic::StyleRelative, 1.0f, 100.0f, 0, 2},
        {"relative 3.9 truncates", CGenAlgClassic::StyleRelative, 3.9f, 40.0f, 0, 3},
        {"child-count edit adds", CGenAlgClassic::StyleAbsolute, 2.0f, 10.0f, 3, 5},
        {"edit below zero places none", CGenAlgClassic::StyleAbsolute, 2.0f, 10.0f, -4, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pLabel);
        m_pClassic->GetStyleProperty()->SetInt(c.nStyle);
        SetValue(m_pClassic->GetFrequencyProperty(), c.fFrequency);
        // Written for each case, zero included, so an edit from one row cannot carry over into the
        // next.
        m_parent.Edits().CreateCommonEditProperties()->m_pChildrenCount->SetInt(c.nEdit);
        EXPECT_EQ(Place(c.fLengthScale).size(), c.nExpected);
    }
}

TEST_F(ClassicModeTest, NoChildrenFromTheFrequencyStillTakesTheStepsBranch)
{
    // Relative, w = 10, A = 3: c0 = 0; Steps:Number 5 gives F = 1 and a total
    // of int(3 / 5 + 0.5) x 1 = 1 child in the middle of the one step.
    m_pClassic->GetStyleProperty()->SetInt(CGenAlgClassic::StyleRelative);
    // The steps are not switched on here; their branch is entered because the plain count is 3 x
    // 10 x 0.025 = 0.75, cut to 0. The step number goes through the same scaling: 5 x 10 x 0.025 =
    // 1.25 gives the one step, and with it a child where the plain count has none.
    SetValue(m_pClassic->GetFrequencyProperty(), 3.0f);
    SetValue(m_pClassic->GetStepsNumberProperty(), 5.0f);
    const std::vector<ChildPlacement> placements = Place(10.0f);
    ASSERT_EQ(placements.size(), 1u);
    EXPECT_FLOAT_EQ(placements[0].m_fRelativeStartPercent, 0.5f);
}

TEST_F(ClassicModeTest, EvenStepsShareTheChildrenAndJitterAroundEachMiddle)
{
    m_pClassic->GetStepsEnabledProperty()->SetBool(true);
    SetValue(m_pClassic->GetStepsNumberProperty(), 2.0f); // + 0.5 -> 2 steps
    SetValue(m_pClassic->GetFrequencyProperty(), 4.0f);   // + 0.5 -> 4 children
    SetValue(m_pClassic->GetStepsSpreadProperty(), 0.5f);
    SetValue(m_pClassic->GetStepsRollProperty(), 0.25f);
    SetValue(m_pClassic->GetOffsetProperty(), 0.5f);

    const std::vector<ChildPlacement> placements = Place();
    const std::vector<float> bounds = StepBounds(2);
    std::vector<float> shares;
    m_pClassic->GetFrequencyProperty()->ProfileDistribution(2, shares);
    ASSERT_EQ(bounds.size(), 3u);
    ASSERT_EQ(shares.size(), 3u);
    // A step's share is the inverse of its width in the distribution: borders 0, 0.25 and 1 give
    // s0 = 4 and s1 = 1.33, so v = 4 / 5.33 x 4 = 3. Equal widths give 2 and 2.
    const float s0 = 1.0f / (shares[1] - shares[0]);
    const float s1 = 1.0f / (shares[2] - shares[1]);
    const float v = s0 / (s0 + s1) * 4.0f;
    const int nFirst = static_cast<int>(v + 0.5f);
    const int counts[2] = {nFirst, 4 - nFirst};
    ASSERT_EQ(placements.size(), 4u);

    // Main draws: 1 frequency, 2 first, 3 last, 4 steps number, 5 spread;
    // each step then roll, offset, sweep and per child r, r1, r2.
    int nDraw = 5;
    size_t nRecord = 0;
    for (int i = 0; i < 2; ++i)
    {
        // Skips the step's roll, offset and sweep draws. With two children per step, step 0 uses 6
        // to 8 and its children 9 to 14, then step 1 uses 15 to 17 and its children 18 to 23.
        nDraw += 3;
        const float fMiddle = (bounds[static_cast<size_t>(i)] + bounds[static_cast<size_t>(i) + 1]) / 2.0f;
        // Half the step's width times the spread of 0.5. For a step from 0 to 0.5 that is 0.25 x
        // 0.5 = 0.125, and the second factor below leaves a jitter of at most 0.0625 around the
        // middle at 0.25.
        const float fHalf = (bounds[static_cast<size_t>(i) + 1] - bounds[static_cast<size_t>(i)]) / 2.0f * 0.5f;
        // Step roll (0.25, from the roll stream) times the step index.
        const float fRoll = static_cast<float>(i) * 0.25f;
        for (int j = 0; j < counts[i]; ++j, ++nRecord)
        {
            SCOPED_TRACE(nRecord);
            const ChildPlacement& placement = placements[nRecord];
            const float r = TableDraw(kMain, nDraw + 1);
            const float r2 = TableDraw(kMain, nDraw + 3);
            nDraw += 3;
            // The spread enters twice.
            EXPECT_NEAR(placement.m_fRelativeStartPercent, fMiddle + (2.0f * r - 1.0f) * fHalf * 0.5f, 1e-6f);
            const float fAngle =
                0.5f * (r2 - 0.5f) + static_cast<float>(j) / static_cast<float>(counts[i]) + fRoll;
            EXPECT_NEAR(placement.m_fAngleStartPercent, fAngle, 1e-6f);
        }
    }
}

TEST_F(ClassicModeTest, AForkedParentDoublesTheStretchesBeyondTheSplit)
{
    // One part up to 0.6 of the length and two beyond it, so the 0.4 past the split counts twice.
    m_parent.m_nParts = 2;
    m_parent.m_fSplit = 0.6f;

    // Free: int(10 x (1 + 1 x 0.4) + 0.5) = 14 children; balanced angles
    // still step by 1/10.
    SetValue(m_pClassic->GetFrequencyProperty(), 10.0f);
    const std::vector<ChildPlacement> freePlacements = Place();
    ASSERT_EQ(freePlacements.size(), 14u);
    // Children 10 to 13 reach angles from 1.0 to 1.3: the angle step comes from the count before
    // doubling, and the result is not wrapped into one turn.
    for (size_t k = 0; k < freePlacements.size(); ++k)
        EXPECT_NEAR(freePlacements[k].m_fAngleStartPercent, static_cast<float>(k) * 0.1f, 1e-5f) << k;

    // Even steps: 2 steps of 2 children; the second lies past the split and
    // is doubled, and its children at even list indices turn back by 1/4.
    m_pClassic->GetStepsEnabledProperty()->SetBool(true);
    SetValue(m_pClassic->GetStepsNumberProperty(), 2.0f);
    SetValue(m_pClassic->GetFrequencyProperty(), 4.0f);
    const std::vector<ChildPlacement> steps = Place();
    const std::vector<float> bounds = StepBounds(2);
    ASSERT_EQ(bounds.size(), 3u);
    ASSERT_LT((bounds[0] + bounds[1]) / 2.0f, 0.6f);
    ASSERT_GT((bounds[1] + bounds[2]) / 2.0f, 0.6f);
    ASSERT_EQ(steps.size(), 6u);
    // Step 0 keeps 2 children at j / 2. Step 1 has 4 at j / 4, of which list indices 2 and 4 lose
    // a quarter turn; index 0 is even too, but its step is not doubled. That makes 2 + 4 = 6
    // records.
    const float expected[6] = {0.0f, 0.5f, 0.0f - 0.25f, 0.25f, 0.5f - 0.25f, 0.75f};
    for (size_t k = 0; k < steps.size(); ++k)
        EXPECT_NEAR(steps[k].m_fAngleStartPercent, expected[k], 1e-6f) << k;
}

TEST_F(ClassicModeTest, PerStepFrequencyCountsEachStepFromTheFrequencyProfile)
{
    m_pClassic->GetStepsEnabledProperty()->SetBool(true);
    m_pClassic->GetPerStepFrequencyProperty()->SetBool(true);
    SetValue(m_pClassic->GetStepsNumberProperty(), 2.0f);
    SetValue(m_pClassic->GetFrequencyProperty(), 3.0f);
    // The profile at each step's start: 1 at the first, 0.5 at the second.
    ZelBezierSpline* pProfile = m_pClassic->GetFrequencyProperty()->GetProfileCurve();
    // The drop from 1 to 0.5 is squeezed between 0.45 and 0.46, so both step starts read a flat
    // part of the curve and the counts do not hinge on interpolation.
    pProfile->Clear();
    pProfile->AddPoint(0.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    pProfile->AddPoint(0.45f, 1.0f, 1.0f, 0.0f, 0.0f);
    pProfile->AddPoint(0.46f, 0.5f, 1.0f, 0.0f, 0.0f);
    pProfile->AddPoint(1.0f, 0.5f, 1.0f, 0.0f, 0.0f);
    m_pClassic->GetFrequencyProperty()->Changed();
    // The edit applies to each step and not to the total: 3 + 1 and 1 + 1 children, where adding
    // it once would give 5 instead of 6.
    m_parent.Edits().CreateCommonEditProperties()->m_pChildrenCount->SetInt(1);

    const std::vector<ChildPlacement> placements = Place();
    const std::vector<float> bounds = StepBounds(2);
    ASSERT_EQ(bounds.size(), 3u);
    // A = 3.5: int(1 x 3.5) + 1 = 4 and int(0.5 x 3.5) + 1 = 2 children, each
    // step's children at its middle (no spread).
    ASSERT_EQ(placements.size(), 6u);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(placements[k].m_fRelativeStartPercent, (bounds[0] + bounds[1]) / 2.0f);
    for (size_t k = 4; k < 6; ++k)
        EXPECT_FLOAT_EQ(placements[k].m_fRelativeStartPercent, (bounds[1] + bounds[2]) / 2.0f);
}

TEST_F(ClassicModeTest, AFrequencyDistributionWithoutStepsAbortsWithAMessage)
{
    m_pClassic->GetStepsEnabledProperty()->SetBool(true);
    SetValue(m_pClassic->GetStepsNumberProperty(), 3.0f);
    SetValue(m_pClassic->GetFrequencyProperty(), 4.0f);
    // No area: the distribution is only 0 and 1.
    m_pClassic->GetFrequencyProperty()->GetProfileCurve()->SetPreset(2);
    m_pClassic->GetFrequencyProperty()->Changed();
    // Updated before the records are cleared, so that only messages from ComputePlacements are
    // counted.
    m_pGenerator->UpdateProperties();
    m_host.ClearRecords();

    std::vector<ChildPlacement> placements;
    // Called directly to see the return value: the abort still returns true and leaves the list
    // empty, so it shows in the message and not in the result. Three steps need four borders while
    // the distribution has two entries, and both numbers appear in the text.
    EXPECT_TRUE(m_pClassic->ComputePlacements(kSeedId, placements, 10.0f, &m_parent));
    EXPECT_TRUE(placements.empty());
    EXPECT_EQ(m_host.CountConsole("<error>[INTERNAL ERROR - Child] Distribution of steps invalid, no children "
                                  "created [steps 3 [4], distribution 2].\n"),
              1u);
}

TEST_F(ClassicModeTest, ZeroStepsOrAZeroLengthPlaceNothing)
{
    // A length gate at or below zero aborts at once.
    for (float fLength : {0.0f, -1.0f})
    {
        std::vector<ChildPlacement> placements;
        EXPECT_TRUE(m_pClassic->ComputePlacements(kSeedId, placements, fLength, &m_parent));
        EXPECT_TRUE(placements.empty());
    }
    m_pChildKind->m_fPlacementScale = 0.0f;
    std::vector<ChildPlacement> gated;
    EXPECT_TRUE(m_pClassic->ComputePlacements(kSeedId, gated, 10.0f, &m_parent));
    m_pChildKind->m_fPlacementScale = 1.0f;

    // Steps on with fewer than one step: a normal run without children.
    m_pClassic->GetStepsEnabledProperty()->SetBool(true);
    SetValue(m_pClassic->GetStepsNumberProperty(), 0.2f);
    EXPECT_TRUE(Place().empty());
}

TEST_F(ClassicModeTest, PruningAndDegradationDisableRecordsByTheirDraws)
{
    SetValue(m_pClassic->GetFrequencyProperty(), 3.0f);
    // Pruning along the parent rising from 0 to 1: a child is kept while the
    // draw is at most its position. Main draws 16-18 follow the placements.
    m_pGenerator->GetOwnProperties().m_pPruningProperty->GetParentCurve()->SetPreset(3);
    m_pGenerator->GetOwnProperties().m_pPruningProperty->Changed();
    std::vector<ChildPlacement> placements = Place();
    ASSERT_EQ(placements.size(), 3u);
    for (int k = 0; k < 3; ++k)
    {
        const ChildPlacement& placement = placements[static_cast<size_t>(k)];
        // The comparison is strict: at position 0.3 a draw of 0.3 keeps the child and 0.31
        // disables it. Pruned children stay in the list with m_bDisabled set, so the size is still
        // 3.
        EXPECT_EQ(placement.m_bDisabled, TableDraw(kMain, 16 + k) > placement.m_fRelativeStartPercent) << k;
    }
    m_pGenerator->GetOwnProperties().m_pPruningProperty->GetParentCurve()->SetPreset(1);
    m_pGenerator->GetOwnProperties().m_pPruningProperty->Changed();

    // Degradation thins with a stream of its own at S + the parent's path seed.
    const uint32_t uiThin = kSeed + (kSeedId + 1) * 100000u;
    m_model.m_bDegradation = true;
    // A child stays enabled while its draw is at most this scalar, so 0.5 keeps about half of
    // them.
    m_model.m_fFrequencyScalar = 0.5f;
    struct Case
    {
        const char* pLabel;
        int nStyle;
        bool bVisibleChild;
        bool bThinned;
    };
    // Style 0 thins only when no visible child generator follows, and style 2 thins even with one.
    // Style 1 and an unknown number such as 7 leave the children alone.
    const Case cases[] = {
        {"default, outermost", 0, false, true},
        {"default, a visible child generator", 0, true, false},
        {"never", 1, false, false},
        {"always", 2, true, true},
        {"unknown style", 7, false, false},
    };
    CGenerator grandChild(&m_model, &m_childTemplate);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pLabel);
        // The grandchild stays linked in all cases and only its hidden flag changes, so a hidden
        // child generator has to count as none.
        m_model.m_mapLinks[m_pGenerator.get()] = {&grandChild};
        grandChild.SetHidden(!c.bVisibleChild);
        m_pGenerator->GetOwnProperties().m_pDegradationStyleProperty->SetInt(c.nStyle);
        placements = Place();
        ASSERT_EQ(placements.size(), 3u);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(placements[static_cast<size_t>(k)].m_bDisabled, c.bThinned && TableDraw(uiThin, k + 1) > 0.5f)
                << k;
    }

    m_model.m_bDegradation = false;
    // With the model's degradation off, even the style that thins in the presence of a visible
    // child disables nothing.
    m_pGenerator->GetOwnProperties().m_pDegradationStyleProperty->SetInt(2);
    placements = Place();
    for (const ChildPlacement& placement : placements)
        EXPECT_FALSE(placement.m_bDisabled);
}

TEST_F(ClassicModeTest, AlignmentTurnsChildrenTowardsWorldZAndCentresThem)
{
    // A parent frame with Z along world X and Y up: a quarter turn more.
    m_parent.SetFrame(ZelVector3(0.0f, 0.0f, -1.0f), ZelVector3(0.0f, 1.0f, 0.0f), ZelVector3(1.0f, 0.0f, 0.0f));
    // Four children, int(4 + 0.5), step by a quarter turn, and the roll of 0.1 is added on top.
    // They end up at 1.85, 2.1, 2.35 and 2.6, not wrapped into one turn.
    SetValue(m_pClassic->GetFrequencyProperty(), 4.0f);
    SetValue(m_pClassic->GetRollProperty(), 0.1f);
    m_pClassic->GetAlignmentProperty()->SetInt(CGenAlgClassic::AlignAlign);
    std::vector<ChildPlacement> placements = Place();
    ASSERT_EQ(placements.size(), 4u);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(placements[k].m_fAngleStartPercent, static_cast<float>(k) * 0.25f + 1.75f + 0.1f, 1e-5f) << k;
    // The frame was asked for at the parent's base with the parent's seed id.
    ASSERT_FALSE(m_parent.m_vFrameSeedIds.empty());
    EXPECT_EQ(m_parent.m_vFrameSeedIds.back(), kSeedId);

    // Centred: the middle of 0 .. 0.75 moves to 0 first.
    m_pClassic->GetAlignmentProperty()->SetInt(CGenAlgClassic::AlignCentered);
    placements = Place();
    ASSERT_EQ(placements.size(), 4u);
    // Half of 0.75 is taken off, so the children run from 1.475 to 2.225 and their middle is at
    // 1.85, the angle of the first child before centring.
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(placements[k].m_fAngleStartPercent, static_cast<float>(k) * 0.25f - 0.375f + 1.85f, 1e-5f) << k;
}
