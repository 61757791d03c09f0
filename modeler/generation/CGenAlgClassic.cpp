/*
 * Turns the classic mode's property values into child placements along one parent. The properties
 * are bound first, then given defaults, and UpdateChangeFlags keeps the rounding and the role of
 * the frequency profile in line with the style and step switches before placements are computed.
 * ComputePlacements gathers the count, the range and the fork data in a Run and hands it to free
 * placement, even steps or per-step frequency; both step paths end in PlaceStep. The random
 * streams are shared through that Run, so the order of evaluations and draws is part of the
 * result.
 */
#include "generation/CGenAlgClassic.h"

#include "CSplineProperty.h"
#include "ZelBezierPoint.h"
#include "ZelBezierSpline.h"
#include "ZelPropertyType.h"
#include "HostServices.h"
#include "generation/CGenerator.h"
#include "generation/PlacementStreams.h"
#include "node/CNode.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>

namespace
{
const int kFlatOnePreset = 1;
const int kFlatZeroPreset = 2;
// Relative style: children per unit of parent length.
const double kRelativeDensity = 0.025;

// Brings a 64-bit sum or product back into int range, so that count arithmetic saturates instead
// of wrapping: 2,000,000,000 doubled becomes 2,147,483,647.
int ClampToInt(int64_t lValue)
{
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(lValue, INT32_MIN), INT32_MAX));
}

// The brace lists in Configure fill these fields by position, so moving or inserting one changes
// the meaning of those rows. {5.0f, true, false, true, preset} reads as value 5, profile used as a
// distribution, profile not clamped, values from 0 upwards.
struct CurveDefaults
{
    float fValue;
    bool bDistribution;  // the profile curve is a density along the parent
    bool bProfileClamped;
    bool bFromZero;      // value clamp [0, max], else unbounded
    int nProfilePreset;
};

// Resets a curve as a whole, so settings made earlier do not survive. A null curve is skipped,
// which lets Configure run when a property is absent.
void ConfigureCurve(CSplineProperty* pProperty, const CurveDefaults& defaults)
{
    if (pProperty == nullptr)
        return;
    pProperty->SetFlagsA(CSplineProperty::kHasValue | CSplineProperty::kHasVariance |
                             CSplineProperty::kHasParentCurve | CSplineProperty::kHasProfileCurve,
                         true);
    pProperty->SetCurveValue(defaults.fValue);
    pProperty->SetVariance(0.0f);
    pProperty->EnableParentSpline()->SetPreset(kFlatOnePreset);
    pProperty->EnableProfileSpline()->SetPreset(defaults.nProfilePreset);
    pProperty->SetFlagsA(CSplineProperty::kProfileIsDistribution, defaults.bDistribution);
    pProperty->SetFlagsA(CSplineProperty::kClampProfile, defaults.bProfileClamped);
    pProperty->SetValueClamp(defaults.bFromZero ? 0.0f : -FLT_MAX, FLT_MAX);
    // Rounding starts off here; UpdateChangeFlags turns it on for the frequency and the step
    // number while the style is absolute.
    pProperty->SetFlagsB(CSplineProperty::kRounded, false);
    pProperty->Changed();
}
} // namespace

CGenAlgClassic::CGenAlgClassic(CGenerator* pGenerator) : CGenerationAlgorithm(pGenerator) {}

CGenAlgClassic::~CGenAlgClassic() = default;

// Creates the properties under their short keys and then labels them with the
// "Generation:Classic:" form, so key and label differ. Values are left to Configure.
void CGenAlgClassic::BindProperties()
{
    CGenerator* pGenerator = m_pGenerator;
    // Labelling tolerates a null result; UpdateChangeFlags and PrepareCompute ask HasAllProperties
    // before they use the members.
    auto name = [](ZelProperty* pProperty, const char* pLabel, bool bBasic) {
        if (pProperty == nullptr)
            return;
        pProperty->SetLabel(pLabel);
        pProperty->SetBasic(bBasic);
    };
    m_pStyle = pGenerator->CreateUniqueProperty("Generation:Style", ZEL_TYPE_INTEGER, true);
    name(m_pStyle, "Generation:Classic:Style", false);
    m_pFrequency = pGenerator->CreateUniqueCurve("Generation:Frequency");
    name(m_pFrequency, "Generation:Classic:Frequency", true);
    m_pBalanced = pGenerator->CreateUniqueProperty("Generation:Orientation:Balanced", ZEL_TYPE_BOOLEAN, true);
    name(m_pBalanced, "Generation:Classic:Orientation:Balanced", true);
    m_pAlignment = pGenerator->CreateUniqueProperty("Generation:Orientation:Alignment", ZEL_TYPE_INTEGER, true);
    name(m_pAlignment, "Generation:Classic:Orientation:Alignment", false);
    m_pOffset = pGenerator->CreateUniqueCurve("Generation:Orientation:Offset");
    name(m_pOffset, "Generation:Classic:Orientation:Offset", false);
    m_pSweep = pGenerator->CreateUniqueCurve("Generation:Orientation:Sweep");
    name(m_pSweep, "Generation:Classic:Orientation:Sweep", false);
    m_pRoll = pGenerator->CreateUniqueCurve("Generation:Orientation:Roll");
    name(m_pRoll, "Generation:Classic:Orientation:Roll", false);
    m_pStepsEnabled = pGenerator->CreateUniqueProperty("Generation:Steps:Enabled", ZEL_TYPE_BOOLEAN, true);
    name(m_pStepsEnabled, "Generation:Classic:Steps:Enabled", true);
    m_pStepsNumber = pGenerator->CreateUniqueCurve("Generation:Steps:Number");
    name(m_pStepsNumber, "Generation:Classic:Steps:Number", true);
    m_pStepsSpread = pGenerator->CreateUniqueCurve("Generation:Steps:Spread");
    name(m_pStepsSpread, "Generation:Classic:Steps:Spread", false);
    m_pStepsRoll = pGenerator->CreateUniqueCurve("Generation:Steps:Roll");
    name(m_pStepsRoll, "Generation:Classic:Steps:Roll", true);
    m_pPerStepFrequency =
        pGenerator->CreateUniqueProperty("Generation:Steps:Per step frequency", ZEL_TYPE_BOOLEAN, true);
    name(m_pPerStepFrequency, "Generation:Classic:Steps:Per step frequency", false);
}

// With these defaults a parent gets one freely placed child: absolute style, frequency 1, steps
// off. The step number of 5 matters once steps are switched on. AdoptChildCount also starts from
// here, so a changed default reaches it too.
void CGenAlgClassic::Configure()
{
    if (m_pStepsEnabled != nullptr)
        m_pStepsEnabled->SetBool(false);
    ConfigureCurve(m_pStepsNumber, {5.0f, true, false, true, kFlatOnePreset});
    ConfigureCurve(m_pStepsSpread, {0.0f, false, true, true, kFlatOnePreset});
    ConfigureCurve(m_pStepsRoll, {0.0f, false, true, false, kFlatOnePreset});
    ConfigureCurve(m_pFrequency, {1.0f, true, true, true, kFlatOnePreset});
    if (m_pFrequency != nullptr)
    {
        // ConfigureCurve has already reported its change by now, so the cascade needs a Changed
        // call of its own.
        m_pFrequency->SetParentCascade(1.0f);
        m_pFrequency->Changed();
    }
    if (m_pStyle != nullptr)
    {
        m_pStyle->SetOptions({"Absolute", "Relative"}, {StyleAbsolute, StyleRelative});
        m_pStyle->SetInt(StyleAbsolute);
    }
    if (m_pBalanced != nullptr)
        m_pBalanced->SetBool(true);
    ConfigureCurve(m_pOffset, {0.0f, false, false, false, kFlatOnePreset});
    // This profile starts at zero because PlaceStep adds it to the roll angle. The offset and
    // sweep profiles are factors there, so they start at one.
    ConfigureCurve(m_pRoll, {0.0f, false, false, false, kFlatZeroPreset});
    ConfigureCurve(m_pSweep, {1.0f, false, false, false, kFlatOnePreset});
    if (m_pPerStepFrequency != nullptr)
        m_pPerStepFrequency->SetBool(false);
    if (m_pAlignment != nullptr)
    {
        m_pAlignment->SetOptions({"None", "Align", "Centered align"}, {AlignNone, AlignAlign, AlignCentered});
        m_pAlignment->SetInt(AlignNone);
    }
}

// UpdateChangeFlags scans this list, so a property left out of it would not mark the placements as
// changed when it alone is edited.
std::vector<ZelProperty*> CGenAlgClassic::GetProperties() const
{
    return {m_pStyle,        m_pFrequency,   m_pBalanced,    m_pAlignment,   m_pOffset,     m_pSweep,
            m_pRoll,         m_pStepsEnabled, m_pStepsNumber, m_pStepsSpread, m_pStepsRoll, m_pPerStepFrequency};
}

// Expects a non-null curve; UpdateChangeFlags gets here only after HasAllProperties has passed.
void CGenAlgClassic::SetRounding(CSplineProperty* pProperty, bool bOn)
{
    pProperty->SetFlagsB(CSplineProperty::kRounded, bOn);
    pProperty->Changed();
}

// Rebuilds the change flags from nothing on each call. A change to any property marks the
// placements, while the layout is marked only when the steps switch itself changed, since that
// switch enables or disables the four step properties. With an incomplete property set the flags
// stay cleared.
void CGenAlgClassic::UpdateChangeFlags()
{
    m_bNodeChildrenDirty = false;
    m_bPlacementsChanged = false;
    m_bLayoutChanged = false;
    if (!HasAllProperties())
        return;

    // Read the changed bits before any value: a read may run the update.
    bool bAnyChanged = false;
    for (ZelProperty* pProperty : GetProperties())
        bAnyChanged = bAnyChanged || pProperty->IsChanged();
    const bool bStepsToggled = m_pStepsEnabled->IsChanged();
    if (bAnyChanged)
    {
        m_bPlacementsChanged = true;
        // Absolute counts round to the nearest child; relative ones truncate.
        const bool bAbsolute = m_pStyle->GetInt() == StyleAbsolute;
        SetRounding(m_pFrequency, bAbsolute);
        SetRounding(m_pStepsNumber, bAbsolute);
        if (bStepsToggled)
            m_bLayoutChanged = true;
    }

    const bool bSteps = m_pStepsEnabled->GetBool();
    // Done outside the change test, so the enabled states follow the switch even when no property
    // reports a change.
    m_pStepsNumber->SetEnabled(bSteps);
    m_pStepsSpread->SetEnabled(bSteps);
    m_pStepsRoll->SetEnabled(bSteps);
    m_pPerStepFrequency->SetEnabled(bSteps);

    // Per step, the frequency's profile scales each step's count instead of
    // spreading the children.
    const bool bPerStep = bSteps && m_pPerStepFrequency->GetBool();
    // With steps off, bPerStep is false whatever its own switch says, so the profile stays a
    // distribution, which PlaceFreely needs to draw positions from it.
    m_pFrequency->SetFlagsA(CSplineProperty::kProfileIsDistribution, !bPerStep);
    m_pFrequency->Changed();
}

// Without a frequency curve nothing is touched, not even the defaults. The count is stored as a
// float, which holds whole numbers exactly up to 16,777,216; larger ones may be rounded.
void CGenAlgClassic::AdoptChildCount(uint32_t uiCount)
{
    if (m_pFrequency == nullptr)
        return;
    Configure();
    const float fCount = static_cast<float>(uiCount);
    if (m_pFrequency->GetCurveValue() != fCount)
    {
        m_pFrequency->SetCurveValue(fCount);
        m_pFrequency->Changed();
    }
    // Configure sets the same two values; setting them again keeps this result fixed if those
    // defaults change.
    if (m_pStyle != nullptr)
        m_pStyle->SetInt(StyleAbsolute);
    if (m_pStepsEnabled != nullptr)
        m_pStepsEnabled->SetBool(false);
}

void CGenAlgClassic::ResetAlignment()
{
    if (m_pAlignment != nullptr)
        m_pAlignment->SetInt(AlignNone);
}

// --- placement -----------------------------------------------------------------------------

float CGenAlgClassic::Evaluate(CSplineProperty* pProperty, const Run& run) const
{
    // The property may take random numbers from the main stream here, so adding, dropping or
    // moving an Evaluate call shifts the later draws and changes the placements for the same seed.
    return CGenerator::EvaluateProperty(pProperty, run.pParent, &run.pStreams->m_rsMain);
}

// Takes no Run, so neither the parent nor the random streams have a part in the value. PlaceStep
// combines it with the value from Evaluate.
float CGenAlgClassic::CurveAt(CSplineProperty* pProperty, float fX)
{
    return pProperty->Evaluate(fX, nullptr, true);
}

// With steps on, nothing needs preparing: the step boundaries come from ProfileDistribution and
// the positions from the step middles.
void CGenAlgClassic::PrepareCompute()
{
    // Without steps every child draws its position along the frequency profile.
    if (HasAllProperties() && !m_pStepsEnabled->GetBool())
        m_pFrequency->PrepareProfileDraws();
}

// Returns false after a completed run, even one that placed no children, and true when it stops
// early because CanPlace refused or PlaceEvenSteps failed. An early stop skips pruning and
// degradation.
bool CGenAlgClassic::ComputePlacements(uint32_t uiParentSeedId, std::vector<ChildPlacement>& placements,
                                       float fLengthScale, CNode* pParent)
{
    if (!CanPlace(fLengthScale, pParent))
        return true;
    const float fLength = GetGatedLength(fLengthScale);

    // Built anew for each call from the generation seed and the parent's seed id, and passed on by
    // pointer, so it must outlive every use of the Run.
    PlacementStreams streams(GetGenerationSeed(), uiParentSeedId);
    Run run{};
    run.pParent = pParent;
    run.pStreams = &streams;
    run.fLength = fLength;

    const bool bSteps = m_pStepsEnabled->GetBool();
    const bool bPerStep = m_pPerStepFrequency->GetBool();
    run.nStyle = m_pStyle->GetInt();
    run.fFrequency = Evaluate(m_pFrequency, run);
    // The relative style scales with length: frequency 2 on a length of 200 gives 2 * 200 * 0.025
    // = 10 children. The absolute style takes the frequency alone.
    const int nBase = run.nStyle == StyleAbsolute
                          ? TruncateToInt(run.fFrequency)
                          : TruncateToInt(static_cast<double>(fLength * run.fFrequency) * kRelativeDensity);
    // The sum is formed in 64 bits so that a large edit cannot overflow. A negative edit may
    // exceed the base: 3 with an edit of -5 gives -2, which the next line lifts to 0.
    const int nCount = ClampToInt(static_cast<int64_t>(nBase) + GetChildCountEdit(pParent));
    run.nCount = std::max(nCount, 0);
    run.fFirst = Evaluate(m_pGenerator->GetOwnProperties().m_pFirstProperty, run);
    run.fLast = Evaluate(m_pGenerator->GetOwnProperties().m_pLastProperty, run);
    // One part with its split at the end describes an unforked parent; these values stand unless
    // GetPlacementLimits replaces them.
    run.nParts = 1;
    run.fSplit = 1.0f;
    pParent->GetPlacementLimits(run.nParts, run.fSplit);

    // PlaceFreely divides by the count, so it must not be entered with zero.
    if (!bSteps && run.nCount > 0)
    {
        PlaceFreely(run, placements);
    }
    else
    {
        const float fStepsNumber = Evaluate(m_pStepsNumber, run);
        // Steps follow the same rule as children: in the relative style a step number of 3 on a
        // length of 80 gives 240 * 0.025 = 6 steps.
        const int nSteps = run.nStyle == StyleAbsolute
                               ? TruncateToInt(fStepsNumber)
                               : TruncateToInt(static_cast<double>(fStepsNumber * fLength) * kRelativeDensity);
        const float fSpread = Evaluate(m_pStepsSpread, run);
        if (bPerStep)
            PlacePerStepFrequency(run, nSteps, fSpread, placements);
        else if (!PlaceEvenSteps(run, nSteps, fStepsNumber, fSpread, placements))
            return true;
    }

    // Pruning is handed the main stream, so it has to follow the placement draws; run earlier, it
    // could shift the positions and angles.
    ApplyPruning(placements, streams.m_rsMain, pParent);
    ApplyDegradation(placements, pParent);
    return false;
}

void CGenAlgClassic::PlaceFreely(const Run& run, std::vector<ChildPlacement>& placements) const
{
    const bool bBalanced = m_pBalanced->GetBool();
    const float fOffset = Evaluate(m_pOffset, run);
    const float fRoll = Evaluate(m_pRoll, run);
    const float fSweep = Evaluate(m_pSweep, run);
    const float fInverse = 1.0f / static_cast<float>(run.nCount);
    const int nAlign = m_pAlignment->GetInt();
    // One alignment angle, taken at position 0, serves all the children, however far along the
    // parent they land.
    const float fAlignAngle = nAlign != AlignNone ? ComputeAlignAngle(0.0f, run.pParent) : 0.0f;

    int nChildren = run.nCount;
    if (run.nParts > 1)
    {
        // The arms beyond the split share the children of the stretch they
        // double.
        const float fScale = 1.0f + static_cast<float>(run.nParts - 1) * (1.0f - run.fSplit);
        // With two parts split at 0.6 the factor is 1 + 1 * 0.4 = 1.4, so 10 children become 14;
        // the added 0.5 rounds to the nearest. fInverse keeps the unscaled count, so balanced
        // child 12 gets the base 1.2.
        nChildren = TruncateToInt(static_cast<double>(static_cast<float>(run.nCount) * fScale) + 0.5);
    }

    // The vector may already hold entries; centring and the final turn touch only those added from
    // here on.
    const size_t nFirst = placements.size();
    ZelBezierPoint position;
    float fPosition = 0.0f;
    RandomStream& rsMain = run.pStreams->m_rsMain;
    for (int i = 0; i < nChildren; ++i)
    {
        // Without area the curve draws nothing and the last position stays.
        if (m_pFrequency->RandomPositionOnProfile(rsMain.Index(), position))
            fPosition = position.x;
        ChildPlacement placement = MakePlacement();
        placement.m_fRelativeStartPercent = fPosition;
        placement.m_fAbsoluteStartPercent = AbsolutePercent(run.fFirst, run.fLast, fPosition);
        // Drawn even when the balanced branch ignores it, so that switching balance leaves the
        // later draws in place.
        const float r1 = rsMain.Next();
        const float fBase = bBalanced ? static_cast<float>(i) * fInverse : r1;
        const float r2 = rsMain.Next();
        // Subtracting 0.5 centres the jitter: for draws from 0 to 1, an offset of 0.2 moves the
        // base by at most 0.1 either way.
        placement.m_fAngleStartPercent = (fOffset * (r2 - 0.5f) + fBase) * fSweep;
        EvaluateSizeAndSink(placement, *run.pStreams, run.pParent);
        placements.push_back(placement);
    }

    // Centring sees the angles before the shared alignment and roll are added, so it has to stay
    // ahead of the loop below.
    if (nAlign == AlignCentered)
        CentreAngles(placements, nFirst);
    for (size_t i = nFirst; i < placements.size(); ++i)
        placements[i].m_fAngleStartPercent += fAlignAngle + fRoll;
}

// Divides one total among the steps. The steps curve decides where each step lies and the
// frequency curve how large its share is, so two distributions with the same number of boundaries
// are needed.
bool CGenAlgClassic::PlaceEvenSteps(const Run& run, int nSteps, float fStepsNumber, float fSpread,
                                    std::vector<ChildPlacement>& placements) const
{
    // No steps means a completed run without children. A positive step count also implies a
    // non-zero fStepsNumber, which the relative style divides by below.
    if (nSteps <= 0)
        return true;
    // The relative style rounds the children per step first and then multiplies. Frequency 12 and
    // step number 5 on a length of 80 make 10 steps with 12 / 5 = 2.4, rounded to 2, so 20
    // children are planned and not the 24 in run.nCount.
    const int nPlanned = run.nStyle == StyleRelative
                             ? ClampToInt(static_cast<int64_t>(TruncateToInt(
                                              static_cast<double>(run.fFrequency / fStepsNumber) + 0.5)) *
                                          nSteps)
                             : run.nCount;
    // In the absolute style the count already holds the child-count edit; it
    // is added once more here.
    const int nTotal = ClampToInt(static_cast<int64_t>(nPlanned) + GetChildCountEdit(run.pParent));
    if (nTotal <= 0)
        return true;

    // Step i lies between boundaries i and i + 1, so n steps need n + 1 of them.
    const size_t nBounds = static_cast<size_t>(nSteps) + 1;
    std::vector<float> bounds;
    std::vector<float> shares;
    m_pStepsNumber->ProfileDistribution(static_cast<unsigned>(nSteps), bounds);
    m_pFrequency->ProfileDistribution(static_cast<unsigned>(nSteps), shares);
    while (shares.size() > nBounds)
        shares.pop_back();
    // Each stretch of the frequency distribution holds an equal share of its
    // area: its density is the inverse of its width.
    float fSum = 0.0f;
    for (size_t j = 0; j + 1 < shares.size(); ++j)
    {
        // Boundaries 0, 0.25 and 1 give the densities 4 and 1.33, so the first step gets 4 / 5.33
        // = 0.75 of the children. Going upwards matters, as each entry is overwritten only after
        // its old value has been used. The last entry stays a boundary.
        shares[j] = 1.0f / (shares[j + 1] - shares[j]);
        fSum += shares[j];
    }
    if (shares.size() != nBounds)
    {
        ZelPrintf(&m_pGenerator->GetHostServices(),
                  "<error>[INTERNAL ERROR - %s] Distribution of steps invalid, no children created [steps %d [%d], "
                  "distribution %d].\n",
                  m_pGenerator->GetName(), nSteps, static_cast<int>(bounds.size()), static_cast<int>(shares.size()));
        return false;
    }
    // Too few step boundaries: nothing can be placed without reading past them.
    if (bounds.size() < nBounds)
        return true;

    // The step roll uses its own stream, which keeps the main sequence unaffected by it. It is
    // evaluated once, so all steps share the same value.
    const float fStepRoll =
        CGenerator::EvaluateProperty(m_pStepsRoll, run.pParent, &run.pStreams->m_rsRoll);
    int nAssigned = 0;
    float fCarry = 0.0f;
    for (int i = 0; i < nSteps; ++i)
    {
        int nCount = 0;
        if (i == nSteps - 1)
        {
            nCount = ClampToInt(static_cast<int64_t>(nTotal) - nAssigned);
        }
        else
        {
            // The rounding error is carried into the next step. Ten children over three equal
            // steps: 3.33 gives 3 and carries 0.33, then 3.67 gives 4, and the last step takes the
            // remaining 3.
            const float fShare = shares[static_cast<size_t>(i)] / fSum * static_cast<float>(nTotal) + fCarry;
            nCount = TruncateToInt(static_cast<double>(fShare) + 0.5);
            fCarry = fShare - static_cast<float>(nCount);
        }
        const float fMiddle = (bounds[static_cast<size_t>(i)] + bounds[static_cast<size_t>(i) + 1]) / 2.0f;
        // The middle is relative to the stretch from first to last and is mapped onto the parent
        // before the comparison: with first 0.2 and last 1, a middle of 0.5 lies at 0.6.
        const bool bForked = run.nParts > 1 && run.fFirst + (run.fLast - run.fFirst) * fMiddle > run.fSplit;
        if (bForked)
            nCount = ClampToInt(static_cast<int64_t>(nCount) * 2);
        PlaceStep(run, i, nSteps, nCount, bForked, fSpread, fStepRoll, bounds, placements);
        // A negative count places nothing, so it must not lower the tally either.
        if (nCount > 0)
            nAssigned = ClampToInt(static_cast<int64_t>(nAssigned) + nCount);
    }
    return true;
}

// Each step gets a count of its own here instead of a share of a total, so run.nCount plays no
// part.
void CGenAlgClassic::PlacePerStepFrequency(const Run& run, int nSteps, float fSpread,
                                           std::vector<ChildPlacement>& placements) const
{
    if (nSteps <= 0)
        return;
    std::vector<float> bounds;
    m_pStepsNumber->ProfileDistribution(static_cast<unsigned>(nSteps), bounds);
    // Too few boundaries leave the parent without children, yet the run still counts as completed.
    if (bounds.size() < static_cast<size_t>(nSteps) + 1)
        return;

    const float fStepRoll =
        CGenerator::EvaluateProperty(m_pStepsRoll, run.pParent, &run.pStreams->m_rsRoll);
    for (int i = 0; i < nSteps; ++i)
    {
        const float fStart = bounds[static_cast<size_t>(i)];
        const float fMiddle = (fStart + bounds[static_cast<size_t>(i) + 1]) / 2.0f;
        // A profile of 0.5 at the step's start and a frequency of 6 give 3 children.
        int nCount = TruncateToInt(CurveAt(m_pFrequency, fStart) * run.fFrequency);
        const bool bForked = run.nParts > 1 && run.fFirst + (run.fLast - run.fFirst) * fMiddle > run.fSplit;
        if (bForked)
            nCount = ClampToInt(static_cast<int64_t>(nCount) * 2);
        // The edit applies to each step and comes after the doubling: 3 children on a forked step
        // become 6, and an edit of 1 makes 7.
        nCount = ClampToInt(static_cast<int64_t>(nCount) + GetChildCountEdit(run.pParent));
        PlaceStep(run, i, nSteps, nCount, bForked, fSpread, fStepRoll, bounds, placements);
    }
}

// Needs at least nStep + 2 entries in bounds; both callers check the size before their loop.
void CGenAlgClassic::PlaceStep(const Run& run, int nStep, int nSteps, int nCount, bool bForked, float fSpread,
                               float fStepRoll, const std::vector<float>& bounds,
                               std::vector<ChildPlacement>& placements) const
{
    const float fStart = bounds[static_cast<size_t>(nStep)];
    const float fEnd = bounds[static_cast<size_t>(nStep) + 1];
    const float fMiddle = (fStart + fEnd) / 2.0f;

    // Evaluated for every step, placed or not: the draws are part of the sequence.
    const float fRoll = Evaluate(m_pRoll, run);
    const float fOffset = Evaluate(m_pOffset, run);
    const float fSweep = Evaluate(m_pSweep, run);
    // Runs from 0 at the first step to 1 at the last: the second of five steps gets 0.25. A single
    // step would divide by zero and takes 1 instead.
    const float t = nSteps == 1 ? 1.0f : static_cast<float>(nStep) / static_cast<float>(nSteps - 1);
    // The twist grows with the step index: a step roll of 0.1 under a profile of 1 turns step 3 by
    // 0.3, while step 0 gets no twist.
    const float fRollBase = fRoll + CurveAt(m_pStepsRoll, t) * static_cast<float>(nStep) * fStepRoll;
    if (nCount <= 0)
        return;

    const bool bBalanced = m_pBalanced->GetBool();
    const int nAlign = m_pAlignment->GetInt();
    const float fInverse = 1.0f / static_cast<float>(nCount);
    // Alignment is sampled once, at the step's middle mapped onto the parent, so the whole step
    // turns together.
    const float fAlignAngle =
        nAlign != AlignNone ? ComputeAlignAngle(run.fFirst + (run.fLast - run.fFirst) * fMiddle, run.pParent) : 0.0f;
    const float fRollTotal = CurveAt(m_pRoll, t) + fRollBase;
    const float fOffsetScaled = CurveAt(m_pOffset, t) * fOffset;
    const float fSweepScaled = CurveAt(m_pSweep, t) * fSweep;
    // The spread enters twice, so the jitter grows with its square.
    const float fSpreadCurve = CurveAt(m_pStepsSpread, fStart);

    const size_t nFirst = placements.size();
    RandomStream& rsMain = run.pStreams->m_rsMain;
    for (int j = 0; j < nCount; ++j)
    {
        const float fHalf = (fEnd - fStart) / 2.0f * fSpread;
        const float r = rsMain.Next();
        // For a step from 0.2 to 0.4 with spread 0.5 and a curve value of 1, fHalf is 0.05 and the
        // reach 0.025, so draws from 0 to 1 land between 0.275 and 0.325. Spread 0 puts all the
        // step's children on its middle.
        const float fPosition = fMiddle + (2.0f * r - 1.0f) * fHalf * fSpreadCurve * fSpread;
        ChildPlacement placement = MakePlacement();
        placement.m_fRelativeStartPercent = fPosition;
        placement.m_fAbsoluteStartPercent = AbsolutePercent(run.fFirst, run.fLast, fPosition);
        const float r1 = rsMain.Next();
        const float fBase = bBalanced ? static_cast<float>(j) * fInverse : r1;
        const float r2 = rsMain.Next();
        placement.m_fAngleStartPercent = (fOffsetScaled * (r2 - 0.5f) + fBase) * fSweepScaled;
        EvaluateSizeAndSink(placement, *run.pStreams, run.pParent);
        placements.push_back(placement);
    }

    // nFirst marks this step's first child, so each step is centred by itself.
    if (nAlign == AlignCentered)
        CentreAngles(placements, nFirst);
    for (size_t k = nFirst; k < placements.size(); ++k)
    {
        // On a forked step that starts at an even index, bases of 0, 0.25, 0.5 and 0.75 become
        // -0.25, 0.25, 0.25 and 0.75 through the subtraction below. The parity is that of the
        // index in the whole vector, so earlier entries affect it.
        placements[k].m_fAngleStartPercent += fRollTotal + fAlignAngle;
        // On a forked stretch every other child turns back by one share, so
        // the two arms alternate.
        if (bForked && k % 2 == 0)
            placements[k].m_fAngleStartPercent -= fInverse;
    }
}
