/*
 * Checks the two stepped generation modes, Proportional Steps and Absolute Steps, which place
 * children in groups at stations along a parent. A test sets property values through the fixture,
 * calls Place for a mode and compares the placements, or the positions and angles taken from them,
 * with numbers worked out by hand. The expectations cover how many stations arise, how many
 * children a station gets, how their angles spread, and in which order random draws and parent
 * reads happen. Edits to properties, m_parent or m_pChildKind stay in force until a test changes
 * them again, so later steps build on earlier ones.
 */
#include "ModePlacementFixture.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "generation/CGenAlgAbsoluteSteps.h"
#include "generation/CGenAlgProportionalSteps.h"
#include "generation/CGenAlgStepped.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <string>
#include <vector>

namespace
{
const int kRisingPreset = 3; // curve(x) = x

class SteppedModeTest : public ModePlacementTest
{
protected:
    // The cast yields null when the mode at that index is not a stepped one. The first test
    // asserts on this for both modes; the others rely on it and dereference the result directly.
    CGenAlgStepped* Stepped(int nMode) const { return dynamic_cast<CGenAlgStepped*>(Mode(nMode)); }
    CGenAlgStepped* Absolute() const { return Stepped(CGenerator::ModeAbsoluteSteps); }

    // Angles as they come out of each station's spread, before roll and
    // alignment.
    void PlainAngles(int nMode)
    {
        CGenAlgStepped* pMode = Stepped(nMode);
        // With Align off, the turn that a framed parent would add (1.5 in the alignment test
        // below) is gone, so expected angles can be written as the bare spread.
        pMode->ResetAlignment();
        SetValue(pMode->GetJumbleProperty(), 0.0f);
        // Sweep multiplies the angles inside a station and Roll is added to them, so 1 and 0 leave
        // the spread as it is.
        SetValue(pMode->GetSweepProperty(), 1.0f);
        SetValue(pMode->GetRollProperty(), 0.0f);
    }
};

// Tests that loop over this array state rules both modes share. Where two stations are needed they
// set Steps per mode, because the proportional mode adds a further 0.5: Steps 1 is enough for it
// at the nominal length, while the absolute mode needs Steps 2.
const int kSteppedModes[] = {CGenerator::ModeProportionalSteps, CGenerator::ModeAbsoluteSteps};

TEST_F(SteppedModeTest, EachModeCreatesItsNinePropertiesWithTheirDefaults)
{
    // The modes differ in their name prefix and in one suffix: the property behind
    // GetPerStepSpreadProperty is named Offset in one and Spread in the other.
    struct Expected
    {
        int nMode;
        const char* pPrefix;
        const char* pSpread;
    };
    const Expected modes[] = {
        {CGenerator::ModeProportionalSteps, "Generation:Proportional Steps:", "Per Step:Offset"},
        {CGenerator::ModeAbsoluteSteps, "Generation:Absolute Steps:", "Per Step:Spread"}};
    for (const Expected& mode : modes)
    {
        SCOPED_TRACE(mode.pPrefix);
        CGenAlgStepped* pMode = Stepped(mode.nMode);
        ASSERT_NE(pMode, nullptr);
        const std::string strPrefix = mode.pPrefix;
        // Index i pairs this array with apNames, so both must keep the same order. The first four
        // entries are also the ones expected in the basic view, through i < 4 below.
        ZelProperty* const apOwn[] = {pMode->GetStepsProperty(),     pMode->GetPerStepNumberProperty(),
                                      pMode->GetPerStepSpreadProperty(), pMode->GetPerStepRollProperty(),
                                      pMode->GetJumbleProperty(),    pMode->GetSweepProperty(),
                                      pMode->GetRollProperty(),      pMode->GetAlignStyleProperty(),
                                      pMode->GetAlignProperty()};
        const char* const apNames[] = {"Steps",  "Per Step:Number", mode.pSpread, "Per Step:Roll", "Jumble",
                                       "Sweep",  "Roll",            "Align style", "Align"};
        for (size_t i = 0; i < 9; ++i)
        {
            ASSERT_NE(apOwn[i], nullptr) << apNames[i];
            EXPECT_EQ(m_pGenerator->FindProperty((strPrefix + apNames[i]).c_str()), apOwn[i]) << apNames[i];
            EXPECT_EQ(apOwn[i]->GetLabel(), strPrefix + apNames[i]);
            EXPECT_EQ(apOwn[i]->IsBasic(), i < 4) << apNames[i];
            EXPECT_TRUE(apOwn[i]->IsPersistent()) << apNames[i];
        }

        // One row per curve property, with the flags, limits and readings a new mode must start
        // with. Steps is the one row whose profile is a distribution: it decides where the
        // stations sit, not how a value varies along them.
        struct Curve
        {
            CSplineProperty* pProperty;
            float fValue;
            bool bVariance;
            bool bProfile;
            bool bDistribution;
            bool bClamped;
            bool bRounded;
            bool bFromZero;
            float fCascade;
            float fProfileAtHalf;
        };
        // The two counts are rounded and cannot go below 0, while both rolls, Sweep and Jumble may
        // turn negative. Roll is the one row whose profile reads 0, because that profile is added
        // to the value; a profile of 1 is neutral where it multiplies.
        const Curve curves[] = {
            {pMode->GetStepsProperty(), 1.0f, true, true, true, true, true, true, 1.0f, 1.0f},
            {pMode->GetPerStepNumberProperty(), 1.0f, true, true, false, true, true, true, 1.0f, 1.0f},
            {pMode->GetPerStepSpreadProperty(), 0.0f, true, true, false, true, false, true, 0.0f, 1.0f},
            {pMode->GetPerStepRollProperty(), 0.0f, true, true, false, true, false, false, 0.0f, 1.0f},
            {pMode->GetRollProperty(), 0.0f, true, true, false, false, false, false, 0.0f, 0.0f},
            {pMode->GetSweepProperty(), 1.0f, true, true, false, false, false, false, 0.0f, 1.0f},
            {pMode->GetJumbleProperty(), 0.0f, false, false, false, false, false, false, 0.0f, 1.0f},
        };
        for (const Curve& curve : curves)
        {
            SCOPED_TRACE(curve.pProperty->GetName());
            CSplineProperty* pProperty = curve.pProperty;
            EXPECT_FLOAT_EQ(pProperty->GetCurveValue(), curve.fValue);
            EXPECT_FLOAT_EQ(pProperty->GetVariance(), 0.0f);
            EXPECT_TRUE(pProperty->HasFlagsA(CSplineProperty::kHasValue | CSplineProperty::kHasParentCurve));
            EXPECT_EQ(pProperty->HasFlagsA(CSplineProperty::kHasVariance), curve.bVariance);
            EXPECT_EQ(pProperty->HasFlagsA(CSplineProperty::kHasProfileCurve), curve.bProfile);
            EXPECT_EQ(pProperty->HasFlagsA(CSplineProperty::kProfileIsDistribution), curve.bDistribution);
            EXPECT_EQ(pProperty->HasFlagsA(CSplineProperty::kClampProfile), curve.bClamped);
            EXPECT_EQ(pProperty->HasFlagsB(CSplineProperty::kRounded), curve.bRounded);
            EXPECT_FLOAT_EQ(pProperty->GetParentCascade(), curve.fCascade);
            float fMinimum = 0.0f;
            float fMaximum = 0.0f;
            pProperty->GetValueClamp(fMinimum, fMaximum);
            EXPECT_EQ(fMinimum, curve.bFromZero ? 0.0f : -FLT_MAX);
            EXPECT_EQ(fMaximum, FLT_MAX);
            // Jumble has no profile curve and must still read 1 here, so a missing profile counts
            // as neutral.
            EXPECT_FLOAT_EQ(pProperty->Evaluate(0.5f, nullptr, true), curve.fProfileAtHalf);
            EXPECT_FLOAT_EQ(pProperty->GetParentCurve()->Evaluate(0.5f), 1.0f);
        }

        std::vector<std::string> names;
        std::vector<int32_t> values;
        ASSERT_TRUE(pMode->GetAlignStyleProperty()->GetOptions(names, values));
        EXPECT_EQ(names, (std::vector<std::string>{"Inidvidual", "Group"}));
        EXPECT_EQ(values, (std::vector<int32_t>{0, 1}));
        EXPECT_EQ(pMode->GetAlignStyleProperty()->GetInt(), CGenAlgStepped::AlignIndividual);
        // Align is on in a new mode, so a test that compares bare angles has to call
        // ResetAlignment first.
        EXPECT_TRUE(pMode->GetAlignProperty()->GetBool());
        pMode->ResetAlignment();
        EXPECT_FALSE(pMode->GetAlignProperty()->GetBool());

        // Only the mode's own properties, while inactive or suppressed.
        EXPECT_TRUE(pMode->DisablesProperty(pMode->GetAlignProperty(), false, false));
        // An own property is disabled for the flag pairs (false, false) and (true, true) but not
        // for (false, true). Last belongs to the generator, so the mode leaves it alone even for
        // (true, false).
        EXPECT_TRUE(pMode->DisablesProperty(pMode->GetStepsProperty(), true, true));
        EXPECT_FALSE(pMode->DisablesProperty(pMode->GetStepsProperty(), false, true));
        EXPECT_FALSE(pMode->DisablesProperty(m_pGenerator->GetOwnProperties().m_pLastProperty, true, false));
    }
}

TEST_F(SteppedModeTest, TheFourModesBindTheirPropertiesInModeOrder)
{
    // Proportional, Proportional steps, Absolute, Absolute steps, each in
    // its own order, between Classic's properties and the shared ones.
    std::vector<std::string> expected;
    for (const char* pPrefix : {"Generation:Proportional:", "Generation:Proportional Steps:", "Generation:Absolute:",
                                "Generation:Absolute Steps:"})
    {
        const std::string strPrefix = pPrefix;
        std::vector<std::string> suffixes;
        // A plain mode has seven suffixes and a stepped one nine, so the four modes contribute 2 x
        // 7 + 2 x 9 = 32 names.
        if (strPrefix.find("Steps") == std::string::npos)
            suffixes = {"Number", "Jumble", "Sweep", "Roll", "Favor splits", "Align style", "Align"};
        else
            suffixes = {"Steps", "Per Step:Number",
                        strPrefix == "Generation:Absolute Steps:" ? "Per Step:Spread" : "Per Step:Offset",
                        "Per Step:Roll", "Jumble", "Sweep", "Roll", "Align style", "Align"};
        for (const std::string& strSuffix : suffixes)
            expected.push_back(strPrefix + strSuffix);
    }
    std::vector<std::string> names;
    for (ZelProperty* pProperty : m_pGenerator->GetPropertyList())
        names.push_back(pProperty->GetName());
    const auto first = std::find(names.begin(), names.end(), "Generation:Steps:Per step frequency");
    ASSERT_NE(first, names.end());
    // The list needs room for the anchor, the 32 mode names and the name after them, 34 entries in
    // total. The assertion stops the test before the range below could run past the end.
    ASSERT_GE(names.end() - first, static_cast<std::ptrdiff_t>(expected.size() + 2));
    EXPECT_EQ(std::vector<std::string>(first + 1, first + 1 + static_cast<std::ptrdiff_t>(expected.size())), expected);
    EXPECT_EQ(first[static_cast<std::ptrdiff_t>(expected.size()) + 1], "Generation:Size scalar");
}

TEST_F(SteppedModeTest, OnlyAChangedPropertyOfTheModeMarksThePlacementsStale)
{
    for (int nMode : kSteppedModes)
    {
        SCOPED_TRACE(nMode);
        CGenAlgStepped* pMode = Stepped(nMode);
        // The flags of the whole generator are cleared on each pass, because the first pass leaves
        // Sink marked as changed.
        for (ZelProperty* pProperty : m_pGenerator->GetPropertyList())
            pProperty->SetChanged(false);
        pMode->UpdateChangeFlags();
        EXPECT_FALSE(pMode->PlacementsChanged());

        // Sink belongs to the generator and not to the mode, so its change must not make the
        // mode's placements stale.
        m_pGenerator->GetOwnProperties().m_pSinkProperty->SetChanged(true);
        pMode->UpdateChangeFlags();
        EXPECT_FALSE(pMode->PlacementsChanged());

        pMode->GetAlignStyleProperty()->SetChanged(true);
        pMode->UpdateChangeFlags();
        EXPECT_TRUE(pMode->PlacementsChanged());
        // A changed mode property asks for new placements alone; the layout and child-node flags
        // have to stay clear.
        EXPECT_FALSE(pMode->LayoutChanged());
        EXPECT_FALSE(pMode->NodeChildrenDirty());
    }
}

TEST_F(SteppedModeTest, StationsSitAtEqualSharesOfTheStepsDistributionFromStartToEnd)
{
    struct Case
    {
        float fSteps;
        std::vector<float> positions;
    };
    // Steps carries +0.5 (rounding): 1 gives one station, at the start.
    const Case cases[] = {{1.0f, {0.0f}}, {2.0f, {0.0f, 1.0f}}, {3.0f, {0.0f, 0.5f, 1.0f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fSteps);
        SetValue(Absolute()->GetStepsProperty(), c.fSteps);
        const std::vector<float> positions = Positions(Place(CGenerator::ModeAbsoluteSteps));
        ASSERT_EQ(positions.size(), c.positions.size());
        for (size_t i = 0; i < positions.size(); ++i)
            EXPECT_NEAR(positions[i], c.positions[i], 2e-3f) << i;
        // The first station has to be exactly at the start, not just within the 2e-3 that the
        // comparison above allows.
        EXPECT_EQ(positions.front(), 0.0f);
    }

    // The stations are placed in the generator's window.
    SetValue(m_pGenerator->GetOwnProperties().m_pFirstProperty, 0.2f);
    SetValue(m_pGenerator->GetOwnProperties().m_pLastProperty, 0.6f);
    SetValue(Absolute()->GetStepsProperty(), 2.0f);
    const std::vector<ChildPlacement> placements = Place(CGenerator::ModeAbsoluteSteps);
    ASSERT_EQ(placements.size(), 2u);
    // Relative positions run from 0 to 1 inside the window, and absolute ones are mapped into it:
    // 0.2 + 0 x 0.4 = 0.2 and 0.2 + 1 x 0.4 = 0.6.
    EXPECT_FLOAT_EQ(placements[0].m_fAbsoluteStartPercent, 0.2f);
    EXPECT_FLOAT_EQ(placements[1].m_fAbsoluteStartPercent, 0.6f);
    EXPECT_FLOAT_EQ(placements[1].m_fRelativeStartPercent, 1.0f);
}

TEST_F(SteppedModeTest, ProportionalStationsScaleWithTheParentsLength)
{
    // The expected count is (Steps + 0.5) x length / 10 + 0.5, cut to a whole number. Steps 2 at
    // length 5 gives 1.75, so one station; Steps 1 at length 2 gives 0.8, so none; Steps 3 at
    // length 20 gives 7.5, so seven.
    struct Case
    {
        float fSteps;
        float fParentLength; // nominal 10
        size_t nStations;
    };
    // Steps carries +0.5 and gets another 0.5 after the scaling.
    const Case cases[] = {{2.0f, 10.0f, 3}, {2.0f, 5.0f, 1}, {1.0f, 10.0f, 2}, {1.0f, 2.0f, 0}, {3.0f, 20.0f, 7}};
    CGenAlgStepped* pMode = Stepped(CGenerator::ModeProportionalSteps);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "steps " << c.fSteps << " length " << c.fParentLength);
        SetValue(pMode->GetStepsProperty(), c.fSteps);
        m_parent.m_fLength = c.fParentLength;
        const std::vector<float> positions = Positions(Place(CGenerator::ModeProportionalSteps));
        ASSERT_EQ(positions.size(), c.nStations);
        // Without stations there is no front or back to read, and a single station has no separate
        // end, so the ends are checked from two stations upwards.
        if (c.nStations > 1)
        {
            EXPECT_EQ(positions.front(), 0.0f);
            EXPECT_NEAR(positions.back(), 1.0f, 1e-6f);
        }
    }

    // Absolute steps ignore the length.
    SetValue(Absolute()->GetStepsProperty(), 2.0f);
    // The parent is still 20 long from the last case, twice the nominal length, so a scaled count
    // would not be 2.
    EXPECT_EQ(Place(CGenerator::ModeAbsoluteSteps).size(), 2u);
}

TEST_F(SteppedModeTest, ChildrenPerStationComeFromTheNumberAndTheChildCountEdit)
{
    for (int nMode : kSteppedModes)
    {
        SCOPED_TRACE(nMode);
        CGenAlgStepped* pMode = Stepped(nMode);
        // Two stations in either mode (1.5 and 1.5 + 0.5).
        SetValue(pMode->GetStepsProperty(), nMode == CGenerator::ModeAbsoluteSteps ? 2.0f : 1.0f);
        SetValue(pMode->GetPerStepNumberProperty(), 2.0f);
        // The edit is added to the number at each station: with a number of 2, the edits 0, 1 and
        // -2 give 2, 3 and 0 children there. For edit 1 the list holds three records at position 0
        // followed by three at position 1.
        struct Case
        {
            int nEdit;
            size_t nPerStation;
        };
        for (const Case& c : {Case{0, 2}, Case{1, 3}, Case{-2, 0}})
        {
            SCOPED_TRACE(c.nEdit);
            SetChildCountEdit(c.nEdit);
            const std::vector<float> positions = Positions(Place(nMode));
            ASSERT_EQ(positions.size(), 2 * c.nPerStation);
            for (size_t i = 0; i < positions.size(); ++i)
                EXPECT_NEAR(positions[i], i < c.nPerStation ? 0.0f : 1.0f, 1e-6f) << i;
        }
        SetChildCountEdit(0);
    }
}

TEST_F(SteppedModeTest, AStationsAnglesSpreadOneTurnEvenlyAndCentred)
{
    for (int nMode : kSteppedModes)
    {
        SCOPED_TRACE(nMode);
        CGenAlgStepped* pMode = Stepped(nMode);
        PlainAngles(nMode);
        SetValue(pMode->GetStepsProperty(), nMode == CGenerator::ModeAbsoluteSteps ? 1.0f : 0.0f); // one station
        SetValue(pMode->GetPerStepNumberProperty(), 4.0f);
        const std::vector<float> angles = Angles(Place(nMode));
        ASSERT_EQ(angles.size(), 4u);
        // Four children stand a quarter turn apart at 0, 0.25, 0.5 and 0.75. Subtracting 0.375,
        // the middle of the lowest and the highest, centres them on 0.
        const float expected[] = {-0.375f, -0.125f, 0.125f, 0.375f};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(angles[i], expected[i], 1e-6f) << i;
    }
}

TEST_F(SteppedModeTest, AForkDoublesOnlyTheStationsBeyondTheSplitAndTurnsTheirEvenRecordsBack)
{
    CGenAlgStepped* pMode = Absolute();
    PlainAngles(CGenerator::ModeAbsoluteSteps);
    SetValue(pMode->GetStepsProperty(), 2.0f);
    SetValue(pMode->GetPerStepNumberProperty(), 2.0f);
    // With two parts and the split at 0.5, station 0 lies before the fork and station 1 beyond it.
    m_parent.m_nParts = 2;
    m_parent.m_fSplit = 0.5f;
    // If the edit were doubled together with the number, station 1 would get (2 + 1) x 2 = 6
    // children and the list would hold 9 records instead of 8.
    SetChildCountEdit(1); // added after the doubling

    const std::vector<ChildPlacement> placements = Place(CGenerator::ModeAbsoluteSteps);
    // Station at 0: 2 + 1; station at 1: 2 x 2 + 1.
    ASSERT_EQ(placements.size(), 8u);
    const float fThird = 1.0f / 3.0f;
    // Five children lie 1/5 apart, from -0.4 to 0.4. Whether a record is even is judged by its
    // index in the whole list: 4 and 6 are the second and fourth child of station 1. Their angles
    // go from -0.2 to -0.4 and from 0.2 to 0, so each ends up on the child before it.
    const float expected[] = {
        -fThird, 0.0f, fThird,                // not forked
        -0.4f, -0.2f - 0.2f, 0.0f, 0.2f - 0.2f, 0.4f}; // list indexes 4 and 6 turn back by 1/5
    for (size_t i = 0; i < placements.size(); ++i)
    {
        EXPECT_NEAR(placements[i].m_fAngleStartPercent, expected[i], 1e-6f) << i;
        EXPECT_NEAR(placements[i].m_fRelativeStartPercent, i < 3 ? 0.0f : 1.0f, 1e-6f) << i;
    }
}

TEST_F(SteppedModeTest, DrawsFollowTheFixedOrderOfEvaluationsStationsChildrenAndPruning)
{
    CGenAlgStepped* pMode = Absolute();
    pMode->ResetAlignment();
    SetValue(pMode->GetStepsProperty(), 2.0f);
    SetValue(pMode->GetPerStepNumberProperty(), 2.0f);
    SetValue(pMode->GetPerStepSpreadProperty(), 0.4f);
    SetValue(pMode->GetPerStepRollProperty(), 0.25f, 0.1f);
    SetValue(pMode->GetJumbleProperty(), 0.3f);
    SetValue(pMode->GetSweepProperty(), 0.9f);
    SetValue(pMode->GetRollProperty(), 0.0f, 0.05f);
    SetValue(m_pGenerator->GetOwnProperties().m_pSizeScalarProperty, 1.0f, 0.2f);
    // At 0.5 a draw can go either way. At the default of 1 no child would be pruned, and the last
    // draws could not be checked.
    m_pGenerator->GetOwnProperties().m_pPruningProperty->SetCurveValue(0.5f);
    m_pGenerator->GetOwnProperties().m_pPruningProperty->Changed();

    const std::vector<ChildPlacement> placements = Place(CGenerator::ModeAbsoluteSteps);
    ASSERT_EQ(placements.size(), 4u);

    // Main stream: First, Last, Steps, Spread, Number; per station Roll,
    // (Jumble draws nothing), Sweep, then two draws per child; then one
    // pruning draw per child. The step roll comes from the roll stream.
    const float fStepRoll = 0.25f + 0.1f * (2.0f * TableDraw(kRoll, 1) - 1.0f);
    // k is the number of the last main draw taken, so it is increased before each use. A station
    // takes 2 + 2 x 2 = 6 draws: station 0 uses 6 to 11, station 1 uses 12 to 17, and pruning uses
    // 18 to 21.
    int k = 5;
    size_t nRecord = 0;
    for (int nStation = 0; nStation < 2; ++nStation)
    {
        SCOPED_TRACE(nStation);
        const float b = static_cast<float>(nStation);
        // A variance v turns a draw r into v x (2r - 1), an offset between -v and v. Here r = 0.75
        // gives 0.025.
        const float fRoll = 0.05f * (2.0f * TableDraw(kMain, ++k) - 1.0f);
        // Sweep has no variance but still uses up a draw. Without this step each later expectation
        // would be off by one draw.
        ++k; // Sweep
        // Roll's profile is flat at 0; Per Step:Roll's at 1.
        const float fRollTotal = fRoll + static_cast<float>(nStation) * fStepRoll;
        std::vector<float> raw;
        for (int j = 0; j < 2; ++j)
        {
            const ChildPlacement& placement = placements[nRecord + static_cast<size_t>(j)];
            const float r1 = TableDraw(kMain, ++k);
            // The draw moves a child by at most 0.4 x 0.5 x 0.4 = 0.08 to either side of its
            // station. The relative position may therefore leave the range 0 to 1, while the
            // absolute one is clamped: r1 = 0 at station 0 gives -0.08 and 0.
            const float fPosition = b + 0.4f * (r1 - 0.5f) * 0.4f;
            EXPECT_NEAR(placement.m_fRelativeStartPercent, fPosition, 1e-6f) << j;
            EXPECT_NEAR(placement.m_fAbsoluteStartPercent, std::min(std::max(fPosition, 0.0f), 1.0f), 1e-6f) << j;
            const float r2 = TableDraw(kMain, ++k);
            // The two children start half a turn apart, jumble shifts each by up to 0.15, and
            // sweep then scales the sum. With r2 = 0.5 for both, the raw angles are 0 and 0.45.
            raw.push_back((0.3f * (r2 - 0.5f) + static_cast<float>(j) * 0.5f) * 0.9f);
            const int nChild = static_cast<int>(nRecord) + j;
            // The size draw is picked by the child's index in the whole list, so child 0 uses draw
            // 1 again. It does not belong to the running sequence, and k must not advance for it.
            EXPECT_NEAR(placement.m_fSizeScalar, 1.0f + 0.2f * (2.0f * TableDraw(kMain, nChild + 1) - 1.0f), 1e-5f);
        }
        // The middle is taken after jumble and sweep, so the roll is added to a pair that is
        // centred on 0.
        const float fMiddle = (std::min(raw[0], raw[1]) + std::max(raw[0], raw[1])) / 2.0f;
        for (size_t j = 0; j < 2; ++j)
            EXPECT_NEAR(placements[nRecord + j].m_fAngleStartPercent, raw[j] - fMiddle + fRollTotal, 1e-5f) << j;
        nRecord += 2;
    }
    // Pruning runs after both stations are finished, in list order. A pruned record is marked as
    // disabled and stays in the list, which is why four placements are still there.
    for (size_t i = 0; i < placements.size(); ++i)
        EXPECT_EQ(placements[i].m_bDisabled, TableDraw(kMain, ++k) > 0.5f) << i;
}

TEST_F(SteppedModeTest, StationCurvesAreReadAlongTheStations)
{
    // Rising curves: nothing at the first station, all at the last.
    CGenAlgStepped* pMode = Absolute();
    PlainAngles(CGenerator::ModeAbsoluteSteps);
    SetValue(pMode->GetStepsProperty(), 2.0f);
    SetValue(pMode->GetPerStepNumberProperty(), 3.0f);
    SetValue(pMode->GetRollProperty(), 0.1f);
    m_parent.m_fRelativeStartPercent = 1.0f; // the parent curves are read there
    pMode->GetRollProperty()->GetProfileCurve()->SetPreset(kRisingPreset);
    pMode->GetPerStepNumberProperty()->GetProfileCurve()->SetPreset(kRisingPreset);
    pMode->GetPerStepNumberProperty()->Changed();

    // Station 0: the number curve is 0 there; station 1: 3 children rolled by
    // the value plus the curve.
    const std::vector<float> angles = Angles(Place(CGenerator::ModeAbsoluteSteps));
    // The number becomes 3 x 0 = 0 at station 0 and 3 x 1 = 3 at station 1. Roll adds its curve
    // where the number multiplies by it: 0.1 + 1 = 1.1.
    ASSERT_EQ(angles.size(), 3u);
    const float fThird = 1.0f / 3.0f;
    EXPECT_NEAR(angles[0], -fThird + 1.1f, 1e-6f);
    EXPECT_NEAR(angles[1], 1.1f, 1e-6f);
    EXPECT_NEAR(angles[2], fThird + 1.1f, 1e-6f);

    // Jumble has no profile: its parent curve scales it per station.
    SetValue(pMode->GetRollProperty(), 0.0f);
    // These presets must bring Roll back to adding nothing and give station 0 its full number
    // again, since station 0 is now expected to hold two children at -0.25 and 0.25.
    pMode->GetRollProperty()->GetProfileCurve()->SetPreset(2);
    pMode->GetPerStepNumberProperty()->GetProfileCurve()->SetPreset(1);
    pMode->GetPerStepNumberProperty()->Changed();
    SetValue(pMode->GetPerStepNumberProperty(), 2.0f);
    pMode->GetJumbleProperty()->GetParentCurve()->SetPreset(kRisingPreset);
    SetValue(pMode->GetJumbleProperty(), 0.6f);
    const std::vector<float> jumbled = Angles(Place(CGenerator::ModeAbsoluteSteps));
    ASSERT_EQ(jumbled.size(), 4u);
    EXPECT_NEAR(jumbled[0], -0.25f, 1e-6f);
    EXPECT_NEAR(jumbled[1], 0.25f, 1e-6f);
    // At the last station jumble works in full, so the two children no longer stand exactly half a
    // turn apart. Centring moves both alike and cannot hide the difference.
    EXPECT_GT(std::abs(jumbled[3] - jumbled[2] - 0.5f), 1e-4f);
}

TEST_F(SteppedModeTest, EmptyStationsStillDrawTheirAngleInputs)
{
    // Per station Roll, Jumble and Sweep are evaluated whether or not the
    // station gets children.
    for (int nMode : kSteppedModes)
    {
        SCOPED_TRACE(nMode);
        CGenAlgStepped* pMode = Stepped(nMode);
        SetValue(pMode->GetStepsProperty(), nMode == CGenerator::ModeAbsoluteSteps ? 2.0f : 1.0f);
        // A number of 1 with an edit of -1 leaves a station without children, while the station
        // itself still exists.
        SetChildCountEdit(-1);
        // The counter stands for the number of curve evaluations. If empty stations skipped their
        // angle inputs it would end at 6 instead of 12, and the stations after them would get
        // other random draws.
        m_parent.m_nStartReads = 0;
        EXPECT_TRUE(Place(nMode).empty());
        // First, Last, Steps, Spread, Number, Per Step:Roll, then 3 per station.
        EXPECT_EQ(m_parent.m_nStartReads, 6 + 2 * 3);
        SetChildCountEdit(0);
    }
}

TEST_F(SteppedModeTest, AlignmentIsOnePerStationOrOneAtTheBaseForAGroup)
{
    m_parent.SetFrame(ZelVector3(1.0f, 0.0f, 0.0f), ZelVector3(0.0f, 1.0f, 0.0f), ZelVector3(0.0f, 0.0f, 1.0f));
    SetValue(m_pGenerator->GetOwnProperties().m_pFirstProperty, 0.2f);
    SetValue(m_pGenerator->GetOwnProperties().m_pLastProperty, 0.6f);
    CGenAlgStepped* pMode = Absolute();
    PlainAngles(CGenerator::ModeAbsoluteSteps);
    SetValue(pMode->GetStepsProperty(), 2.0f);
    SetValue(pMode->GetPerStepNumberProperty(), 2.0f);
    struct Case
    {
        bool bAlign;
        int nStyle;
        float fAdded;
        std::vector<float> frameStarts;
    };
    // Individual alignment asks for a frame at each station, at the absolute positions 0.2 and
    // 0.6. Group alignment asks once at 0, the base of the parent and not the start of the window.
    // It still asks when Align is off, and then adds nothing.
    const Case cases[] = {{true, CGenAlgStepped::AlignIndividual, 1.5f, {0.2f, 0.6f}},
                          {true, CGenAlgStepped::AlignGroup, 1.5f, {0.0f}},
                          {false, CGenAlgStepped::AlignGroup, 0.0f, {0.0f}},
                          {false, CGenAlgStepped::AlignIndividual, 0.0f, {}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "align " << c.bAlign << " style " << c.nStyle);
        pMode->GetAlignProperty()->SetBool(c.bAlign);
        pMode->GetAlignStyleProperty()->SetInt(c.nStyle);
        m_parent.m_vFrameStarts.clear();
        const std::vector<float> angles = Angles(Place(CGenerator::ModeAbsoluteSteps));
        ASSERT_EQ(angles.size(), 4u);
        // An even index is the first child of a station and an odd one the second. With Align on,
        // the pair becomes 1.25 and 1.75.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(angles[i], (i % 2 == 0 ? -0.25f : 0.25f) + c.fAdded, 1e-6f) << i;
        ASSERT_EQ(m_parent.m_vFrameStarts.size(), c.frameStarts.size());
        for (size_t i = 0; i < c.frameStarts.size(); ++i)
            EXPECT_FLOAT_EQ(m_parent.m_vFrameStarts[i], c.frameStarts[i]) << i;
    }
}

TEST_F(SteppedModeTest, MoreStationsThanTheStepsCurveCanPlaceGiveNothing)
{
    // The distribution of a 1000-sample curve has far fewer than 5000 cuts.
    SetValue(Absolute()->GetStepsProperty(), 5000.0f);
    EXPECT_TRUE(Place(CGenerator::ModeAbsoluteSteps).empty());
    // A count that cannot be placed gives an empty result and is not reported as an error.
    EXPECT_EQ(m_host.ConsoleCallCount(), 0u);
}

TEST_F(SteppedModeTest, AZeroLengthGateAbortsWithoutRecords)
{
    for (int nMode : kSteppedModes)
    {
        SCOPED_TRACE(nMode);
        std::vector<ChildPlacement> placements;
        // The result true means that the run was aborted, which a caller has to tell apart from a
        // finished run that placed nothing.
        EXPECT_TRUE(Mode(nMode)->ComputePlacements(kSeedId, placements, 0.0f, &m_parent));
        EXPECT_TRUE(placements.empty());
        // A negative placement scale closes the gate in the same way, although the length passed
        // is 10.
        m_pChildKind->m_fPlacementScale = -1.0f;
        EXPECT_TRUE(Mode(nMode)->ComputePlacements(kSeedId, placements, 10.0f, &m_parent));
        EXPECT_TRUE(placements.empty());
        // Both passes of the loop share this kind. Left at -1, it could make the second mode abort
        // whatever its length.
        m_pChildKind->m_fPlacementScale = 1.0f;
    }
}
} // namespace
