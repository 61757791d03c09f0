/*
 * Places children in whorls at stations along a parent. BindProperties has to run before Configure
 * and ComputePlacements, which work on the properties it stores. For one parent, ComputePlacements
 * asks the subclass for the station count, cuts the Steps distribution into positions, and gives
 * each station a child count, scattered positions and angles. Each whorl is centred, rolled and
 * aligned on its own before pruning and degradation mark records as disabled. The order of the
 * random draws is part of the result for a given seed.
 */
#include "generation/CGenAlgStepped.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelPropertyType.h"
#include "generation/CGenerator.h"
#include "generation/ModeCurveDefaults.h"
#include "generation/PlacementRun.h"
#include "node/CNode.h"

#include <algorithm>
#include <cstdint>

CGenAlgStepped::CGenAlgStepped(CGenerator* pGenerator, const char* pPrefix, const char* pSpreadName)
    : CGenerationAlgorithm(pGenerator), m_strPrefix(pPrefix), m_strSpreadName(pSpreadName)
{
}

CGenAlgStepped::~CGenAlgStepped() = default;

void CGenAlgStepped::BindProperties()
{
    // The four per-station inputs stay in basic mode.
    auto curve = [this](const std::string& strSuffix, bool bBasic) {
        return CreateModeCurve(m_strPrefix + strSuffix, bBasic);
    };
    auto plain = [this](const char* pSuffix, uint32_t uiType) {
        return CreateAdvancedProperty(m_strPrefix + pSuffix, uiType);
    };
    m_pSteps = curve("Steps", true);
    m_pPerStepNumber = curve("Per Step:Number", true);
    m_pPerStepSpread = curve(m_strSpreadName, true);
    m_pPerStepRoll = curve("Per Step:Roll", true);
    m_pJumble = curve("Jumble", false);
    m_pSweep = curve("Sweep", false);
    m_pRoll = curve("Roll", false);
    m_pAlignStyle = plain("Align style", ZEL_TYPE_INTEGER);
    m_pAlign = plain("Align", ZEL_TYPE_BOOLEAN);
}

void CGenAlgStepped::Configure()
{
    ModeCurveDefaults steps;
    steps.m_fValue = 1.0f;
    // The curve's distribution supplies the station positions, while the evaluated value supplies
    // only their number.
    steps.m_bDistribution = true;
    steps.m_bProfileClamped = true;
    steps.m_bRounded = true;
    steps.m_bCascadeOne = true;
    steps.m_fMinimum = 0.0f;
    steps.Apply(m_pSteps);

    ModeCurveDefaults number;
    number.m_fValue = 1.0f;
    number.m_bProfileClamped = true;
    number.m_bRounded = true;
    number.m_bCascadeOne = true;
    number.m_fMinimum = 0.0f;
    number.Apply(m_pPerStepNumber);

    ModeCurveDefaults spread;
    spread.m_bProfileClamped = true;
    spread.m_fMinimum = 0.0f;
    spread.Apply(m_pPerStepSpread);

    ModeCurveDefaults stepRoll;
    stepRoll.m_bProfileClamped = true;
    stepRoll.Apply(m_pPerStepRoll);

    ConfigureSpreadCurves(m_pJumble, m_pSweep, m_pRoll);

    ConfigureAlignment(m_pAlignStyle, m_pAlign, AlignIndividual);
}

std::vector<ZelProperty*> CGenAlgStepped::GetProperties() const
{
    // This list drives the null check in CanPlace, the change flags and DisablesProperty; a
    // property left out would escape all three.
    return {m_pSteps, m_pPerStepNumber, m_pPerStepSpread, m_pPerStepRoll, m_pJumble,
            m_pSweep, m_pRoll,          m_pAlignStyle,    m_pAlign};
}

void CGenAlgStepped::UpdateChangeFlags()
{
    UpdateChangeFlagsFromProperties();
}

void CGenAlgStepped::ResetAlignment()
{
    // Null until BindProperties has run; the call then does nothing.
    if (m_pAlign != nullptr)
        m_pAlign->SetBool(false);
}

float CGenAlgStepped::CurveAt(CSplineProperty* pProperty, float fX)
{
    // Without a profile or a parent curve the result is 0, which cancels the product it enters,
    // for example the whole jumble.
    if (!pProperty->HasFlagsA(CSplineProperty::kHasProfileCurve))
    {
        ZelBezierSpline* pParentCurve = pProperty->GetParentCurve();
        return pParentCurve != nullptr ? pParentCurve->Evaluate(fX) : 0.0f;
    }
    return pProperty->Evaluate(fX, nullptr, true);
}

bool CGenAlgStepped::ComputePlacements(uint32_t uiParentSeedId, std::vector<ChildPlacement>& placements,
                                       float fLengthScale, CNode* pParent)
{
    // True keeps the parent's existing children, unlike false with no records. Passing this gate
    // also means that the property pointers used below are not null.
    if (!CanPlace(fLengthScale, pParent))
        return true;
    PlacementRun run(*m_pGenerator, GetGenerationSeed(), uiParentSeedId, pParent);
    RandomStream& rsMain = run.Main();

    // First, last, Steps, spread and number are evaluated in this order; moving one could shift
    // the draws that follow and change stored layouts.
    const float fFirst = run.EvaluateFirst();
    const float fLast = run.EvaluateLast();
    int nParts = 1;
    float fSplit = 1.0f;
    pParent->GetPlacementLimits(nParts, fSplit);
    const int nStations = CountStations(pParent, rsMain);
    const float fSpread = run.Evaluate(m_pPerStepSpread);
    const float fNumber = run.Evaluate(m_pPerStepNumber);

    const bool bAlign = m_pAlign->GetBool();
    const bool bGroup = m_pAlignStyle->GetInt() == AlignGroup;
    const float fGroupAngle = bGroup ? ComputeAlignAngle(0.0f, pParent) : 0.0f;
    const int nEdit = GetChildCountEdit(pParent);

    std::vector<float> bounds;
    // Three stations ask for two shares, whose cuts are 0, one inner position and 1. The test
    // above keeps the subtraction from wrapping to a huge unsigned count.
    if (nStations > 0)
        m_pSteps->ProfileDistribution(static_cast<unsigned>(nStations - 1), bounds);
    // A steps curve that yields too few positions places nothing.
    if (nStations > 0 && bounds.size() >= static_cast<size_t>(nStations))
    {
        const float fStepRoll = CGenerator::EvaluateProperty(m_pPerStepRoll, pParent, &run.Streams().m_rsRoll);
        for (int i = 0; i < nStations; ++i)
        {
            const float b = bounds[static_cast<size_t>(i)];
            // The fraction is dropped: a curve value of 0.5 with number 5 gives 2 children.
            int nCount = TruncateToInt(static_cast<double>(CurveAt(m_pPerStepNumber, b) * fNumber));
            // The split is compared with the position on the parent, not with b: first 0.2, last 1
            // and b 0.5 give 0.6, which is forked for a split at 0.5.
            const bool bForked = nParts > 1 && fFirst + (fLast - fFirst) * b > fSplit;
            if (bForked)
                nCount = SaturateToInt(static_cast<int64_t>(nCount) * 2);
            // The edit comes after the doubling, so 2 children on a forked station with an edit of
            // 1 become 5, not 6. The 64-bit sum cannot overflow before it is cut to int.
            nCount = SaturateToInt(static_cast<int64_t>(nCount) + nEdit);

            // Evaluated at every station, placed or not: the draws are part
            // of the sequence.
            const float fRoll = run.Evaluate(m_pRoll);
            const float fJumble = run.Evaluate(m_pJumble);
            const float fSweep = run.Evaluate(m_pSweep);
            // t follows the station's index, not its position b: the second of five stations gets
            // 0.25 wherever it sits. A lone station takes 1, which avoids dividing by zero.
            const float t = nStations == 1 ? 1.0f : static_cast<float>(i) / static_cast<float>(nStations - 1);
            // The step roll builds up with the index: at i = 3, a curve value of 1 and a step roll
            // of 0.1 add 0.3 turns.
            const float fRollBase = fRoll + CurveAt(m_pPerStepRoll, t) * static_cast<float>(i) * fStepRoll;
            if (nCount <= 0)
                continue;

            const float fInverse = 1.0f / static_cast<float>(nCount);
            float fAlign = 0.0f;
            if (bAlign)
                fAlign = bGroup ? fGroupAngle : ComputeAlignAngle(fFirst + (fLast - fFirst) * b, pParent);
            const float fRollTotal = CurveAt(m_pRoll, t) + fRollBase;
            const float fJumbleScaled = CurveAt(m_pJumble, t) * fJumble;
            const float fSweepScaled = CurveAt(m_pSweep, t) * fSweep;
            // The spread enters twice, so the scatter grows with its square.
            const float fSpreadCurve = CurveAt(m_pPerStepSpread, b);

            // Marks where this station's records begin, so that centring and rolling leave earlier
            // whorls alone.
            const size_t nFirst = placements.size();
            for (int j = 0; j < nCount; ++j)
            {
                const float r1 = rsMain.Next();
                // With fSpread 0.2 and a curve value of 1, a draw of 1 shifts the child by 0.02.
                // The relative position may leave [0, 1]; only the absolute one is clamped.
                const float fPosition = b + fSpread * (r1 - 0.5f) * fSpreadCurve * fSpread;
                ChildPlacement placement = MakePlacement();
                placement.m_fRelativeStartPercent = fPosition;
                placement.m_fAbsoluteStartPercent = AbsolutePercent(fFirst, fLast, fPosition);
                const float r2 = rsMain.Next();
                // Four children without jumble and with sweep 1 get 0, 0.25, 0.5 and 0.75. The
                // sweep scales the jumble as well as the even shares.
                placement.m_fAngleStartPercent =
                    (fJumbleScaled * (r2 - 0.5f) + static_cast<float>(j) * fInverse) * fSweepScaled;
                // Reads the relative position, so it has to follow the assignment above.
                EvaluateSizeAndSink(placement, run.Streams(), pParent);
                placements.push_back(placement);
            }

            // Has to come before roll and alignment: centring would cancel any offset common to
            // the whorl.
            CentreAngles(placements, nFirst);
            for (size_t k = nFirst; k < placements.size(); ++k)
            {
                placements[k].m_fAngleStartPercent += fRollTotal;
                placements[k].m_fAngleStartPercent += fAlign;
                // On a forked station every other child turns back by one
                // share, so the two arms alternate.
                if (bForked && k % 2 == 0)
                    placements[k].m_fAngleStartPercent -= fInverse;
            }
        }
    }

    // Takes its draws from the main stream after all stations are done, so the number of records
    // decides how far that stream advances.
    ApplyPruning(placements, rsMain, pParent);
    ApplyDegradation(placements, pParent);
    return false;
}
