/*
 * Places a counted number of children along a parent, first on favoured split positions and then
 * at random draws from the number curve's profile. A derived class supplies the count, the key
 * prefix and the default number, and the rest of the run is shared here. Properties are bound,
 * then configured, and the profile draws are prepared before placements are computed. Evaluations
 * and draws share one main stream, so their order is part of the result.
 */
#include "generation/CGenAlgNumbered.h"

#include "CSplineProperty.h"
#include "ZelBezierPoint.h"
#include "ZelPropertyType.h"
#include "generation/ModeCurveDefaults.h"
#include "generation/PlacementRun.h"
#include "node/CNode.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>

// The prefix goes in front of each property suffix, so it must end with its separator:
// "Generation:Absolute:" and "Number" make "Generation:Absolute:Number".
CGenAlgNumbered::CGenAlgNumbered(CGenerator* pGenerator, const char* pPrefix, float fDefaultNumber)
    : CGenerationAlgorithm(pGenerator), m_strPrefix(pPrefix), m_fDefaultNumber(fDefaultNumber)
{
}

CGenAlgNumbered::~CGenAlgNumbered() = default;

void CGenAlgNumbered::BindProperties()
{
    // Only Number stays in basic mode.
    auto curve = [this](const char* pSuffix, bool bBasic) { return CreateModeCurve(m_strPrefix + pSuffix, bBasic); };
    auto plain = [this](const char* pSuffix, uint32_t uiType) {
        return CreateAdvancedProperty(m_strPrefix + pSuffix, uiType);
    };
    m_pNumber = curve("Number", true);
    m_pJumble = curve("Jumble", false);
    m_pSweep = curve("Sweep", false);
    m_pRoll = curve("Roll", false);
    m_pFavorSplits = curve("Favor splits", false);
    m_pAlignStyle = plain("Align style", ZEL_TYPE_INTEGER);
    m_pAlign = plain("Align", ZEL_TYPE_BOOLEAN);
}

void CGenAlgNumbered::Configure()
{
    ModeCurveDefaults number;
    number.m_fValue = m_fDefaultNumber;
    // ComputePlacements draws positions from this profile, so it has to act as a distribution.
    number.m_bDistribution = true;
    number.m_bProfileClamped = true;
    number.m_bRounded = true;
    number.m_bCascadeOne = true;
    number.m_fMinimum = 0.0f;
    number.Apply(m_pNumber);

    ConfigureSpreadCurves(m_pJumble, m_pSweep, m_pRoll);

    ModeCurveDefaults favor;
    favor.m_bProfile = false;
    favor.m_fMinimum = 0.0f;
    favor.m_fMaximum = 1.0f;
    favor.Apply(m_pFavorSplits);

    ConfigureAlignment(m_pAlignStyle, m_pAlign, AlignGroup);
}

std::vector<ZelProperty*> CGenAlgNumbered::GetProperties() const
{
    return {m_pNumber, m_pJumble, m_pSweep, m_pRoll, m_pFavorSplits, m_pAlignStyle, m_pAlign};
}

void CGenAlgNumbered::UpdateChangeFlags()
{
    UpdateChangeFlagsFromProperties();
}

// Only the switch is turned off; the align style keeps its value.
void CGenAlgNumbered::ResetAlignment()
{
    if (m_pAlign != nullptr)
        m_pAlign->SetBool(false);
}

void CGenAlgNumbered::PrepareCompute()
{
    // Children beyond the favoured splits draw their position along the profile.
    if (HasAllProperties())
        m_pNumber->PrepareProfileDraws();
}

// Returns true only when CanPlace refuses. A run with a count of zero still passes through pruning
// and degradation and returns false.
bool CGenAlgNumbered::ComputePlacements(uint32_t uiParentSeedId, std::vector<ChildPlacement>& placements,
                                        float fLengthScale, CNode* pParent)
{
    if (!CanPlace(fLengthScale, pParent))
        return true;
    PlacementRun run(*m_pGenerator, GetGenerationSeed(), uiParentSeedId, pParent);
    RandomStream& rsMain = run.Main();

    const float fNumber = run.Evaluate(m_pNumber);
    // Added in 64 bits and saturated, then kept from going negative: a count of 3 with an edit of
    // -5 gives 0.
    const int nCount = std::max(SaturateToInt(static_cast<int64_t>(CountChildren(fNumber, pParent)) + GetChildCountEdit(pParent)), 0);
    const float fFirst = run.EvaluateFirst();
    const float fLast = run.EvaluateLast();
    int nParts = 1;
    float fSplit = 1.0f;
    pParent->GetPlacementLimits(nParts, fSplit);

    // Evaluated ahead of the count test, so any draw it makes takes place even when there is
    // nothing to place.
    const float fFavor = run.Evaluate(m_pFavorSplits);
    std::vector<float> favoured;
    if (fFavor > 0.0f)
        FavorSplits(favoured, fFavor, pParent, m_pNumber, nCount);

    const bool bAlign = m_pAlign->GetBool();
    const bool bGroup = m_pAlignStyle->GetInt() == AlignGroup;
    // Group style uses one angle, taken at position 0, for all children; otherwise each child gets
    // its own at its absolute position.
    const float fGroupAngle = bGroup ? ComputeAlignAngle(0.0f, pParent) : 0.0f;

    // Nothing to place: the angle inputs are not evaluated and draw nothing.
    if (nCount > 0)
    {
        const float fJumble = run.Evaluate(m_pJumble);
        const float fRoll = run.Evaluate(m_pRoll);
        const float fSweep = run.Evaluate(m_pSweep);
        const float fInverse = 1.0f / static_cast<float>(nCount);
        int nChildren = nCount;
        if (nParts > 1)
        {
            // The arms beyond the split share the children of the stretch
            // they double; the angles still step by 1 / count.
            const float fScale = 1.0f + static_cast<float>(nParts - 1) * (1.0f - fSplit);
            // With two parts split at 0.5 the factor is 1.5, so 8 children become 12.
            nChildren = TruncateToInt(static_cast<float>(nCount) * fScale + 0.5f);
        }

        const size_t nFirst = placements.size();
        ZelBezierPoint position;
        float fPosition = 0.0f;
        for (int i = 0; i < nChildren; ++i)
        {
            // The favoured cuts first; beyond them random positions. Without
            // area the curve draws nothing and the last position stays.
            if (static_cast<size_t>(i) < favoured.size())
                fPosition = favoured[static_cast<size_t>(i)];
            else if (m_pNumber->RandomPositionOnProfile(rsMain.Index(), position))
                fPosition = position.x;
            ChildPlacement placement = MakePlacement();
            placement.m_fRelativeStartPercent = fPosition;
            placement.m_fAbsoluteStartPercent = AbsolutePercent(fFirst, fLast, fPosition);
            const float r = rsMain.Next();
            // With jumble 0 and sweep 1, four children start at 0, 0.25, 0.5 and 0.75. For draws
            // from 0 to 1, a jumble of 0.2 moves each by at most 0.1 either way, and the sweep
            // scales base and jitter together.
            placement.m_fAngleStartPercent = (fJumble * (r - 0.5f) + static_cast<float>(i) * fInverse) * fSweep;
            EvaluateSizeAndSink(placement, run.Streams(), pParent);
            placements.push_back(placement);
        }

        // Centring happens whether or not alignment is on, and before alignment and roll are
        // added, so those two stay out of it.
        CentreAngles(placements, nFirst);
        for (size_t k = nFirst; k < placements.size(); ++k)
        {
            ChildPlacement& placement = placements[k];
            float fAlign = 0.0f;
            if (bAlign)
                fAlign = bGroup ? fGroupAngle : ComputeAlignAngle(placement.m_fAbsoluteStartPercent, pParent);
            placement.m_fAngleStartPercent += fAlign;
            placement.m_fAngleStartPercent += fRoll;
        }
    }

    // Pruning shares the main stream, so it must come after the last placement draw.
    ApplyPruning(placements, rsMain, pParent);
    ApplyDegradation(placements, pParent);
    return false;
}
