/*
 * Checks how the two numbered generation modes, Proportional and Absolute, turn property values
 * and a parent into a list of child placements. A test typically sets properties on a mode, shapes
 * the mock parent in m_parent, runs Place, and compares the resulting positions, angles and flags
 * with values worked out by hand or from the fixture's fixed random table. Because that table is
 * fixed, the number and order of draws are part of what is tested: one extra evaluation shifts the
 * later results. Other tests cover property defaults, change tracking, and the return value of
 * ComputePlacements.
 */
#include "ModePlacementFixture.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "generation/CGenAlgAbsoluteNumber.h"
#include "generation/CGenAlgNumbered.h"
#include "generation/CGenAlgProportional.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <vector>

namespace
{
class NumberedModeTest : public ModePlacementTest
{
protected:
    // The cast yields null if the mode is not a CGenAlgNumbered. The first test asserts that it is
    // not null for either mode, and the later tests dereference the result on that basis.
    CGenAlgNumbered* Numbered(int nMode) const { return dynamic_cast<CGenAlgNumbered*>(Mode(nMode)); }

    // Angles as they come out of the spread, before roll and alignment.
    void PlainAngles(int nMode)
    {
        // With alignment off, no jumble, a full sweep and no roll, child i of n lands at i/n,
        // shifted so that the outermost angles lie symmetrically around 0. For n = 2 that gives
        // -0.25 and 0.25. Call this before setting any of these properties, since it overwrites
        // them.
        CGenAlgNumbered* pMode = Numbered(nMode);
        pMode->ResetAlignment();
        SetValue(pMode->GetJumbleProperty(), 0.0f);
        SetValue(pMode->GetSweepProperty(), 1.0f);
        SetValue(pMode->GetRollProperty(), 0.0f);
    }
};

// A test that loops over both modes uses one generator and one parent for both passes, so whatever
// the first pass changes must be overwritten or put back before the second relies on it.
const int kNumberedModes[] = {CGenerator::ModeProportional, CGenerator::ModeAbsolute};

// Looks each property up by its full name and expects the same object the getter returns. The
// prefix keeps the two modes' equally named properties apart within the one generator.
TEST_F(NumberedModeTest, EachModeCreatesItsSevenPropertiesWithTheirDefaults)
{
    struct Expected
    {
        int nMode;
        const char* pPrefix;
        float fNumber;
    };
    const Expected modes[] = {{CGenerator::ModeProportional, "Generation:Proportional:", 2.0f},
                              {CGenerator::ModeAbsolute, "Generation:Absolute:", 1.0f}};
    for (const Expected& mode : modes)
    {
        SCOPED_TRACE(mode.pPrefix);
        CGenAlgNumbered* pMode = Numbered(mode.nMode);
        ASSERT_NE(pMode, nullptr);
        const std::string strPrefix = mode.pPrefix;
        // Runs parallel to apNames, so both lists must keep the same order. Number has to stay
        // first, because the loop expects index 0 alone to be basic.
        ZelProperty* const apOwn[] = {pMode->GetNumberProperty(),       pMode->GetJumbleProperty(),
                                      pMode->GetSweepProperty(),        pMode->GetRollProperty(),
                                      pMode->GetFavorSplitsProperty(),  pMode->GetAlignStyleProperty(),
                                      pMode->GetAlignProperty()};
        const char* const apNames[] = {"Number", "Jumble", "Sweep", "Roll", "Favor splits", "Align style", "Align"};
        for (size_t i = 0; i < 7; ++i)
        {
            ASSERT_NE(apOwn[i], nullptr) << apNames[i];
            EXPECT_EQ(m_pGenerator->FindProperty((strPrefix + apNames[i]).c_str()), apOwn[i]) << apNames[i];
            EXPECT_EQ(apOwn[i]->GetLabel(), strPrefix + apNames[i]);
            EXPECT_EQ(apOwn[i]->IsBasic(), i == 0) << apNames[i];
            EXPECT_TRUE(apOwn[i]->IsPersistent()) << apNames[i];
        }

        CSplineProperty* pNumber = pMode->GetNumberProperty();
        EXPECT_FLOAT_EQ(pNumber->GetCurveValue(), mode.fNumber);
        EXPECT_TRUE(pNumber->HasFlagsA(CSplineProperty::kProfileIsDistribution | CSplineProperty::kClampProfile));
        EXPECT_TRUE(pNumber->HasFlagsB(CSplineProperty::kRounded));
        EXPECT_FLOAT_EQ(pNumber->GetParentCascade(), 1.0f);
        // These two are reused further down for the clamp of Favor splits, which is 0 to 1,
        // whereas Number has a lower bound of 0 and no practical upper one.
        float fMinimum = 0.0f;
        float fMaximum = 0.0f;
        pNumber->GetValueClamp(fMinimum, fMaximum);
        EXPECT_EQ(fMinimum, 0.0f);
        EXPECT_EQ(fMaximum, FLT_MAX);

        struct Curve
        {
            CSplineProperty* pProperty;
            float fValue;
            bool bVariance;
            bool bProfile;
            // Result of Evaluate at 0.5 with its last argument true, which leaves the curve value
            // out: Jumble has value 0 yet gives 1, as it has no profile to scale by. Roll gives 0
            // because its own profile is 0 there.
            float fProfileAtHalf;
        };
        const Curve curves[] = {{pMode->GetRollProperty(), 0.0f, true, true, 0.0f},
                                {pMode->GetSweepProperty(), 1.0f, true, true, 1.0f},
                                {pMode->GetJumbleProperty(), 0.0f, false, false, 1.0f},
                                {pMode->GetFavorSplitsProperty(), 0.0f, true, false, 1.0f}};
        for (const Curve& curve : curves)
        {
            SCOPED_TRACE(curve.pProperty->GetName());
            EXPECT_FLOAT_EQ(curve.pProperty->GetCurveValue(), curve.fValue);
            EXPECT_FLOAT_EQ(curve.pProperty->GetVariance(), 0.0f);
            EXPECT_TRUE(curve.pProperty->HasFlagsA(CSplineProperty::kHasValue | CSplineProperty::kHasParentCurve));
            // The flag is separate from the amount: Roll, Sweep and Favor splits carry it while
            // their variance is 0. It matters for the random sequence, because a property with the
            // flag takes a draw even at zero variance and Jumble takes none.
            EXPECT_EQ(curve.pProperty->HasFlagsA(CSplineProperty::kHasVariance), curve.bVariance);
            EXPECT_EQ(curve.pProperty->HasFlagsA(CSplineProperty::kHasProfileCurve), curve.bProfile);
            EXPECT_FALSE(curve.pProperty->HasFlagsA(CSplineProperty::kProfileIsDistribution));
            EXPECT_FALSE(curve.pProperty->HasFlagsA(CSplineProperty::kClampProfile));
            EXPECT_FALSE(curve.pProperty->HasFlagsB(CSplineProperty::kRounded));
            EXPECT_FLOAT_EQ(curve.pProperty->Evaluate(0.5f, nullptr, true), curve.fProfileAtHalf);
            EXPECT_FLOAT_EQ(curve.pProperty->GetParentCurve()->Evaluate(0.5f), 1.0f);
        }
        pMode->GetFavorSplitsProperty()->GetValueClamp(fMinimum, fMaximum);
        EXPECT_EQ(fMinimum, 0.0f);
        EXPECT_EQ(fMaximum, 1.0f);

        std::vector<std::string> names;
        std::vector<int32_t> values;
        ASSERT_TRUE(pMode->GetAlignStyleProperty()->GetOptions(names, values));
        EXPECT_EQ(names, (std::vector<std::string>{"Inidvidual", "Group"}));
        EXPECT_EQ(values, (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(pMode->GetAlignStyleProperty()->GetInt(), CGenAlgNumbered::AlignGroup);
        EXPECT_TRUE(pMode->GetAlignProperty()->GetBool());
        // Has to follow the check above, since Align is on by default and this call switches it
        // off. Tests that expect unaligned angles depend on that.
        pMode->ResetAlignment();
        EXPECT_FALSE(pMode->GetAlignProperty()->GetBool());
    }
}

// The property is disabled when the first flag is set or the second is clear, and then only if it
// belongs to the mode asked. The other mode, a property of the generator itself and null all give
// false, even with both flags at their disabling values.
TEST_F(NumberedModeTest, PropertiesAreDisabledOnlyByTheirOwnModeWhenInactiveOrSuppressed)
{
    CGenAlgNumbered* pProportional = Numbered(CGenerator::ModeProportional);
    CGenAlgNumbered* pAbsolute = Numbered(CGenerator::ModeAbsolute);
    ZelProperty* pOwn = pProportional->GetJumbleProperty();
    EXPECT_FALSE(pProportional->DisablesProperty(pOwn, false, true));
    EXPECT_TRUE(pProportional->DisablesProperty(pOwn, true, true));
    EXPECT_TRUE(pProportional->DisablesProperty(pOwn, false, false));
    EXPECT_FALSE(pAbsolute->DisablesProperty(pOwn, true, false));
    EXPECT_FALSE(pProportional->DisablesProperty(m_pGenerator->GetOwnProperties().m_pFirstProperty, true, false));
    EXPECT_FALSE(pProportional->DisablesProperty(nullptr, true, false));
}

TEST_F(NumberedModeTest, OnlyAChangedPropertyOfTheModeMarksThePlacementsStale)
{
    CGenAlgNumbered* pMode = Numbered(CGenerator::ModeAbsolute);
    // Start from a clean state, so that a flag left from creating or setting up the generator
    // cannot make the mode report a change.
    for (ZelProperty* pProperty : m_pGenerator->GetPropertyList())
        pProperty->SetChanged(false);
    pMode->UpdateChangeFlags();
    EXPECT_FALSE(pMode->PlacementsChanged());

    // One property belongs to the generator and one to the other mode. Both stay flagged for the
    // rest of the test, so the later change to Favor splits is the only thing that can turn the
    // result to true.
    m_pGenerator->GetOwnProperties().m_pFirstProperty->SetChanged(true);
    Numbered(CGenerator::ModeProportional)->GetAlignProperty()->SetChanged(true);
    pMode->UpdateChangeFlags();
    EXPECT_FALSE(pMode->PlacementsChanged());

    pMode->GetFavorSplitsProperty()->SetChanged(true);
    pMode->UpdateChangeFlags();
    EXPECT_TRUE(pMode->PlacementsChanged());
    EXPECT_FALSE(pMode->LayoutChanged());
    EXPECT_FALSE(pMode->NodeChildrenDirty());
}

TEST_F(NumberedModeTest, ChildCountFollowsTheModesRule)
{
    struct Case
    {
        int nMode;
        float fNumber;
        float fParentLength;
        float fParentSize;
        // Added after the count has been cut to a whole number, and the sum does not go below
        // zero: Absolute with number 1 gives 1, and an edit of -3 leaves 0 children.
        int nEdit;
        size_t nExpected;
    };
    // Number carries +0.5 (rounding); Proportional adds another 0.5 after
    // scaling with the parent's length over its nominal length (10), which
    // does not depend on the parent's size scalar.
    const Case cases[] = {
        {CGenerator::ModeProportional, 2.0f, 10.0f, 1.0f, 0, 3},
        {CGenerator::ModeProportional, 2.0f, 5.0f, 1.0f, 0, 1},
        {CGenerator::ModeProportional, 2.0f, 20.0f, 2.0f, 0, 3},
        {CGenerator::ModeProportional, 2.0f, 10.0f, 1.0f, 2, 5},
        {CGenerator::ModeAbsolute, 1.5f, 10.0f, 1.0f, 0, 2},
        {CGenerator::ModeAbsolute, 1.4f, 10.0f, 1.0f, 0, 1},
        {CGenerator::ModeAbsolute, 1.4f, 3.0f, 1.0f, 0, 1},
        {CGenerator::ModeAbsolute, 1.0f, 10.0f, 1.0f, 1, 2},
        {CGenerator::ModeAbsolute, 1.0f, 10.0f, 1.0f, -3, 0},
        {CGenerator::ModeAbsolute, 0.0f, 10.0f, 1.0f, 0, 0},
    };
    // Worked through: Proportional with number 2 and length 5 gives 2.5 x 0.5 + 0.5 = 1.75, cut to
    // 1. Doubling both length and size keeps the 3 of the first row. Absolute with 1.4 gives 1.9,
    // cut to 1, whatever the parent's length.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "mode " << c.nMode << " number " << c.fNumber << " length "
                                          << c.fParentLength << " edit " << c.nEdit);
        SetValue(Numbered(c.nMode)->GetNumberProperty(), c.fNumber);
        m_parent.m_fLength = c.fParentLength;
        m_parent.m_fLocalSizeScalar = c.fParentSize;
        SetChildCountEdit(c.nEdit);
        const std::vector<ChildPlacement> placements = Place(c.nMode);
        EXPECT_EQ(placements.size(), c.nExpected);
        for (const ChildPlacement& placement : placements)
        {
            EXPECT_EQ(placement.m_pGenerator, m_pGenerator.get());
            EXPECT_EQ(placement.m_nGroup, -1);
            EXPECT_FALSE(placement.m_bDisabled);
        }
    }
}

TEST_F(NumberedModeTest, AnglesSpreadOneTurnEvenlyAndCentredBeforeRollAndSweep)
{
    for (int nMode : kNumberedModes)
    {
        SCOPED_TRACE(nMode);
        CGenAlgNumbered* pMode = Numbered(nMode);
        PlainAngles(nMode);
        // Proportional: 4 x 1 + 0.5 + 0.5 gives 5; one less by edit.
        SetValue(pMode->GetNumberProperty(), 4.0f);
        // Absolute gets 4 from 4 + 0.5 without an edit, so both modes end with four children and
        // can share one table of expected angles.
        SetChildCountEdit(nMode == CGenerator::ModeProportional ? -1 : 0);
        std::vector<float> angles = Angles(Place(nMode));
        ASSERT_EQ(angles.size(), 4u);
        const float expected[] = {-0.375f, -0.125f, 0.125f, 0.375f};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(angles[i], expected[i], 1e-6f) << i;

        // The sweep scales the turn, the roll is added after the centring.
        SetValue(pMode->GetSweepProperty(), 0.5f);
        SetValue(pMode->GetRollProperty(), 0.25f);
        angles = Angles(Place(nMode));
        ASSERT_EQ(angles.size(), 4u);
        // The first child, for example, goes from -0.375 to -0.375 x 0.5 + 0.25 = 0.0625. Were the
        // roll added before the centring, it would cancel out.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(angles[i], expected[i] * 0.5f + 0.25f, 1e-6f) << i;
    }
}

// Gives each random input a value that shows up in the result, then rebuilds every placement from
// numbered entries of the random table. Adding, removing or reordering an evaluation in the mode
// changes which entry a value comes from and fails here.
TEST_F(NumberedModeTest, DrawsFollowTheFixedOrderOfEvaluationsPositionsAnglesAndPruning)
{
    CGenAlgNumbered* pMode = Numbered(CGenerator::ModeAbsolute);
    pMode->ResetAlignment();
    SetValue(pMode->GetNumberProperty(), 3.0f);
    SetValue(pMode->GetJumbleProperty(), 0.5f);
    SetValue(pMode->GetSweepProperty(), 0.8f);
    SetValue(pMode->GetRollProperty(), 0.1f, 0.05f);
    SetValue(m_pGenerator->GetOwnProperties().m_pSizeScalarProperty, 1.0f, 0.2f);
    SetValue(m_pGenerator->GetOwnProperties().m_pSinkProperty, 0.0f, 0.1f);
    m_pGenerator->GetOwnProperties().m_pPruningProperty->SetCurveValue(0.5f);
    m_pGenerator->GetOwnProperties().m_pPruningProperty->Changed();

    const std::vector<ChildPlacement> placements = Place(CGenerator::ModeAbsolute);
    ASSERT_EQ(placements.size(), 3u);

    // Main stream: Number, First, Last, Favor splits, (Jumble draws
    // nothing: no variance), Roll, Sweep; per child a position and an
    // angle; then one pruning draw per child.
    const float fRoll = 0.1f + 0.05f * (2.0f * TableDraw(kMain, 5) - 1.0f);
    std::vector<float> raw;
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const ChildPlacement& placement = placements[static_cast<size_t>(i)];
        // Sweep takes draw 6 although its variance is 0, so the children start at 7. Positions use
        // draws 7, 9 and 11, angles 8, 10 and 12, and pruning 13 to 15.
        const float fPosition = FlatPosition(kMain, 7 + 2 * i);
        EXPECT_EQ(placement.m_fRelativeStartPercent, fPosition);
        EXPECT_EQ(placement.m_fAbsoluteStartPercent, fPosition);
        // Jumble moves a child by up to a quarter turn either way before the sweep scales the sum.
        // For i = 1 and a draw of 0.9 this is (0.2 + 0.333) x 0.8, about 0.427.
        raw.push_back((0.5f * (TableDraw(kMain, 8 + 2 * i) - 0.5f) + static_cast<float>(i) / 3.0f) * 0.8f);
        // Size from its own stream, which starts where the main one does.
        EXPECT_NEAR(placement.m_fSizeScalar, 1.0f + 0.2f * (2.0f * TableDraw(kMain, i + 1) - 1.0f), 1e-5f);
        EXPECT_NEAR(placement.m_fSink, 0.1f * (2.0f * TableDraw(kSink, i + 1) - 1.0f), 1e-5f);
        // A pruned child keeps its record and is only flagged, which is why the count above is
        // still 3.
        EXPECT_EQ(placement.m_bDisabled, TableDraw(kMain, 13 + i) > 0.5f);
    }
    // Centring uses the smallest and largest angle, not the first and last: with shifts of up to
    // 0.25 and steps of 1/3, jumble can put the children out of order.
    const float fMiddle = (*std::min_element(raw.begin(), raw.end()) + *std::max_element(raw.begin(), raw.end())) / 2;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(placements[i].m_fAngleStartPercent, raw[i] - fMiddle + fRoll, 1e-5f) << i;
}

TEST_F(NumberedModeTest, NoChildrenMeansTheAngleInputsAreNotEvaluated)
{
    for (int nMode : kNumberedModes)
    {
        SCOPED_TRACE(nMode);
        SetValue(Numbered(nMode)->GetNumberProperty(), 1.0f);
        m_parent.m_nStartReads = 0;
        EXPECT_FALSE(Place(nMode).empty());
        const int nReadsWithChildren = m_parent.m_nStartReads;

        // Number, First, Last and Favor splits only.
        SetChildCountEdit(-5);
        m_parent.m_nStartReads = 0;
        EXPECT_TRUE(Place(nMode).empty());
        EXPECT_EQ(m_parent.m_nStartReads, 4);
        // The three further reads belong to Jumble, Roll and Sweep, which are evaluated only once
        // there is a child to place.
        EXPECT_EQ(nReadsWithChildren, 7);
        // The edit lives on the generator, so without this the second mode would start with no
        // children and fail its first check.
        SetChildCountEdit(0);
    }
}

// The split of 0.6 on a two-part parent raises the count by 1 - 0.6 = 0.4 of its value, but the
// angle step stays at 1/10 of a turn.
TEST_F(NumberedModeTest, AForkedParentGetsMoreChildrenButTheAnglesStepByTheCount)
{
    CGenAlgNumbered* pMode = Numbered(CGenerator::ModeAbsolute);
    PlainAngles(CGenerator::ModeAbsolute);
    SetValue(pMode->GetNumberProperty(), 10.0f);
    m_parent.m_nParts = 2;
    m_parent.m_fSplit = 0.6f;
    const std::vector<float> angles = Angles(Place(CGenerator::ModeAbsolute));
    // 10 x (1 + 0.4) + 0.5
    ASSERT_EQ(angles.size(), 14u);
    // The last raw angle is 13 x 0.1 = 1.3, more than a full turn, so centring subtracts 0.65.
    for (size_t i = 0; i < angles.size(); ++i)
        EXPECT_NEAR(angles[i], static_cast<float>(i) * 0.1f - 0.65f, 1e-5f) << i;
}

TEST_F(NumberedModeTest, AlignmentUsesTheParentsBaseForAGroupAndEachPositionOtherwise)
{
    // A frame whose Z axis is world Z turns children by 1.5.
    m_parent.SetFrame(ZelVector3(1.0f, 0.0f, 0.0f), ZelVector3(0.0f, 1.0f, 0.0f), ZelVector3(0.0f, 0.0f, 1.0f));
    // Keeps the children between 0.2 and 0.6, so that a frame requested at a child's position
    // cannot be mistaken for one requested at the base, which is 0.
    SetValue(m_pGenerator->GetOwnProperties().m_pFirstProperty, 0.2f);
    SetValue(m_pGenerator->GetOwnProperties().m_pLastProperty, 0.6f);
    struct Case
    {
        bool bAlign;
        int nStyle;
        float fAdded;
        bool bPerChild; // a frame asked at every child's position
        bool bAtBase;   // a frame asked at the parent's base
    };
    // Group style asks for the base frame even with Align off, and then adds nothing to the
    // angles. Individual style asks for frames only when Align is on.
    const Case cases[] = {{true, CGenAlgNumbered::AlignGroup, 1.5f, false, true},
                          {true, CGenAlgNumbered::AlignIndividual, 1.5f, true, false},
                          {false, CGenAlgNumbered::AlignGroup, 0.0f, false, true},
                          {false, CGenAlgNumbered::AlignIndividual, 0.0f, false, false}};
    CGenAlgNumbered* pMode = Numbered(CGenerator::ModeAbsolute);
    PlainAngles(CGenerator::ModeAbsolute);
    SetValue(pMode->GetNumberProperty(), 2.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "align " << c.bAlign << " style " << c.nStyle);
        pMode->GetAlignProperty()->SetBool(c.bAlign);
        pMode->GetAlignStyleProperty()->SetInt(c.nStyle);
        // The parent records each position at which a frame is requested, so the record must be
        // emptied before each case.
        m_parent.m_vFrameStarts.clear();
        const std::vector<ChildPlacement> placements = Place(CGenerator::ModeAbsolute);
        ASSERT_EQ(placements.size(), 2u);
        EXPECT_NEAR(placements[0].m_fAngleStartPercent, -0.25f + c.fAdded, 1e-6f);
        EXPECT_NEAR(placements[1].m_fAngleStartPercent, 0.25f + c.fAdded, 1e-6f);

        std::vector<float> expected;
        if (c.bAtBase)
            expected.push_back(0.0f);
        if (c.bPerChild)
        {
            for (const ChildPlacement& placement : placements)
            {
                EXPECT_GE(placement.m_fAbsoluteStartPercent, 0.2f);
                EXPECT_LE(placement.m_fAbsoluteStartPercent, 0.6f);
                expected.push_back(placement.m_fAbsoluteStartPercent);
            }
        }
        // Compares count and order too: a group asks once, and individual alignment asks once per
        // child in the order of the placements.
        EXPECT_EQ(m_parent.m_vFrameStarts, expected);
    }
}

TEST_F(NumberedModeTest, FavouredSplitsComeFirstAndOnlyFromABendingParent)
{
    CGenAlgNumbered* pMode = Numbered(CGenerator::ModeProportional);
    SetValue(pMode->GetNumberProperty(), 3.0f); // 3.5 + 0.5: four children
    SetValue(pMode->GetFavorSplitsProperty(), 0.5f);

    // A straight parent gives no favoured positions: all random, as without
    // favouring (the Favor splits evaluation draws either way).
    m_parent.m_vBends = {{0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};
    const std::vector<float> straight = Positions(Place(CGenerator::ModeProportional));
    // Now the parent bends but favouring is zero. Together with the straight parent above, this
    // shows that neither condition is enough alone.
    SetValue(pMode->GetFavorSplitsProperty(), 0.0f);
    m_parent.m_vBends = {{0.0f, 0.0f}, {0.5f, 90.0f}, {1.0f, 0.0f}};
    const std::vector<float> unfavoured = Positions(Place(CGenerator::ModeProportional));
    ASSERT_EQ(straight.size(), 4u);
    // Exact equality is intended: both runs use the same draws, so an evaluation skipped in one of
    // them would shift its positions.
    EXPECT_EQ(straight, unfavoured);

    // One bend in the middle: 0 first, then the cuts crowd around the bend.
    SetValue(pMode->GetFavorSplitsProperty(), 0.5f);
    const std::vector<float> favoured = Positions(Place(CGenerator::ModeProportional));
    ASSERT_EQ(favoured.size(), 4u);
    EXPECT_EQ(favoured[0], 0.0f);
    for (size_t i = 1; i < favoured.size(); ++i)
    {
        EXPECT_GT(favoured[i], 0.3f) << i;
        EXPECT_LT(favoured[i], 0.7f) << i;
        EXPECT_GT(favoured[i], favoured[i - 1]) << i;
    }
}

// ComputePlacements returns true when it gives up and false when it has placed children, as the
// last test shows. A zero length and a zero placement scale each suffice to stop it.
TEST_F(NumberedModeTest, AZeroLengthGateAbortsWithoutRecords)
{
    for (int nMode : kNumberedModes)
    {
        SCOPED_TRACE(nMode);
        std::vector<ChildPlacement> placements;
        EXPECT_TRUE(Mode(nMode)->ComputePlacements(kSeedId, placements, 0.0f, &m_parent));
        EXPECT_TRUE(placements.empty());
        m_pChildKind->m_fPlacementScale = 0.0f;
        EXPECT_TRUE(Mode(nMode)->ComputePlacements(kSeedId, placements, 10.0f, &m_parent));
        EXPECT_TRUE(placements.empty());
        // Put back so that the next mode's first check is stopped by the zero length alone.
        m_pChildKind->m_fPlacementScale = 1.0f;
    }
}

TEST_F(NumberedModeTest, TheGeneratorPlacesThroughItsActiveMode)
{
    // Absolute makes 4 children of this, while Proportional at its default of 2 would make 3, so
    // the final count tells which mode did the placing.
    SetValue(Numbered(CGenerator::ModeAbsolute)->GetNumberProperty(), 4.0f);
    m_pGenerator->GetOwnProperties().m_pModeProperty->SetInt(CGenerator::ModeAbsolute);
    m_pGenerator->GetOwnProperties().m_pModeProperty->GetInt(); // brings the generator up to date
    ASSERT_EQ(m_pGenerator->GetMode(), CGenerator::ModeAbsolute);

    std::vector<ChildPlacement> placements;
    EXPECT_FALSE(m_pGenerator->ComputePlacements(kSeedId, placements, 10.0f, &m_parent));
    EXPECT_EQ(placements.size(), 4u);
}
} // namespace
