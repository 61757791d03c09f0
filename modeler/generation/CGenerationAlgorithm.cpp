/*
 * Holds what the generation modes share: creating and configuring properties, tracking changes,
 * and the arithmetic of placement records. A mode gates on CanPlace, fills records with the help
 * of MakePlacement, AbsolutePercent and EvaluateSizeAndSink, and finishes with ApplyPruning and
 * ApplyDegradation. Those two only set m_bDisabled, so the number and order of records stay as the
 * mode made them. The list returned by a mode's GetProperties drives the null check, the disabling
 * of properties and the change flags.
 */
#include "generation/CGenerationAlgorithm.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelMatrix3.h"
#include "ZelVector3.h"
#include "generation/CGenerationModel.h"
#include "generation/CGenerator.h"
#include "generation/ModeCurveDefaults.h"
#include "generation/PlacementStreams.h"
#include "node/CNode.h"
#include "node/NodeGeneratorRules.h"
#include "node/NodeEditRecord.h"
#include "node/RandomStream.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
const float kDegreesPerRadian = 57.295776f;
// Below this angle in degrees a child already faces the axis.
const float kAlignedDegrees = 0.001f;
const float kMinimumBendWeight = 0.1f;
const float kFavorExponentScale = 10.0f;
// Profile preset of a curve that starts flat at zero.
const int kFlatZeroPreset = 2;

enum DegradationStyle
{
    StyleDefault = 0,
    StyleNever = 1,
    StyleAlways = 2
};

// The Y axis of a frame turned by the angle about its own Z axis:
// -sin(a) X + cos(a) Y.
ZelVector3 TurnedY(const ZelVector3& x, const ZelVector3& y, float fDegrees)
{
    const float fRadians = fDegrees / kDegreesPerRadian;
    const float s = std::sin(fRadians);
    const float c = std::cos(fRadians);
    // At 0 degrees this is y, at 90 degrees it is -x.
    return -s * x + c * y;
}
} // namespace

CGenerationAlgorithm::CGenerationAlgorithm(CGenerator* pGenerator) : m_pGenerator(pGenerator) {}

CGenerationAlgorithm::~CGenerationAlgorithm() = default;

void CGenerationAlgorithm::AdoptChildCount(uint32_t uiCount)
{
    (void)uiCount;
}

void CGenerationAlgorithm::ResetAlignment() {}

void CGenerationAlgorithm::PrepareCompute() {}

// --- shared routines -------------------------------------------------------------------------

float CGenerationAlgorithm::GetLengthFactor(CNode* pParent) const
{
    if (pParent == nullptr)
        return 0.0f;
    const float fSize = pParent->GetSizeScalar();
    // Leaves before the division by the size below.
    if (fSize == 0.0f)
        return 0.0f;
    const float fLength = pParent->GetLength();
    float fReference = 0.0f;
    // The cast gives null for a parent without a generator or with one of another type; the
    // reference then stays 0 and the factor becomes 1.
    CGenerator* pParentGenerator = dynamic_cast<CGenerator*>(pParent->GetGenerator());
    if (pParentGenerator != nullptr && pParentGenerator->GetTemplate() != nullptr)
        fReference = pParentGenerator->GetTemplate()->GetLengthFactor(pParentGenerator,
                                                                      pParentGenerator->GetDerivedProperties());
    if (fReference <= 0.0f)
        return 1.0f;
    // Dividing by the size first compares the parent at full size: length 6, size 0.5 and
    // reference 4 give 12 / 4 = 3.
    return fLength / fSize / fReference;
}

void CGenerationAlgorithm::ApplyPruning(std::vector<ChildPlacement>& placements, RandomStream& rsMain,
                                        CNode* pParent) const
{
    CSplineProperty* pPruning = m_pGenerator->GetOwnProperties().m_pPruningProperty;
    for (ChildPlacement& placement : placements)
    {
        const float fKeep =
            pPruning != nullptr
                ? CGenerator::EvaluateCurveOverAncestors(pParent, pPruning, placement.m_fRelativeStartPercent)
                : 1.0f;
        // The draw is taken even without a pruning curve, so the main stream advances by one per
        // record either way. With a keep value of 0.3, a draw of 0.3 keeps the record and 0.31
        // disables it.
        if (rsMain.Next() > fKeep)
            placement.m_bDisabled = true;
    }
}

float CGenerationAlgorithm::ComputeAlignAngle(float fPercent, CNode* pParent) const
{
    if (pParent == nullptr)
        return 0.0f;
    ZelVector3 vPosition;
    ZelMatrix3 matFrame;
    ZelMatrix3 matStartFrame;
    matFrame.SetIdentity();
    matStartFrame.SetIdentity();
    float fBaseDistance = 0.0f;
    // A parent that yields no frame at this percent gets no alignment turn.
    if (!pParent->ComputeChildFrame(fPercent, 0.0f, vPosition, matFrame, matStartFrame, fBaseDistance, nullptr,
                                    pParent->m_uiSeedId, m_pGenerator, false))
        return 0.0f;

    const ZelVector3 vWorldZ(0.0f, 0.0f, 1.0f);
    const ZelVector3 x = matFrame.Column(0);
    const ZelVector3 y = matFrame.Column(1);
    const ZelVector3 z = matFrame.Column(2);

    // Already aligned: Y along world Z. Y pointing straight away goes on.
    const float fLengths = Length(y) * Length(vWorldZ);
    // A zero-length axis has no direction and would divide by zero below.
    if (fLengths == 0.0f)
        return 0.0f;
    const float fCos = Dot(y, vWorldZ) / fLengths;
    // Rounding can push the cosine slightly above 1, where acos gives NaN, so this case is settled
    // before acos is called.
    if (fCos >= 1.0f)
        return 0.0f;
    if (fCos > -1.0f && std::acos(fCos) * kDegreesPerRadian <= kAlignedDegrees)
        return 0.0f;

    // World Z projected onto the plane across the frame's Z axis.
    const ZelVector3 c = Normalised(Cross(z, vWorldZ));
    // c is perpendicular to both z and world Z, so its cross product with z is the direction
    // across z that lies nearest to world Z.
    const ZelVector3 d = Normalised(Cross(c, z));
    const float fTheta = AngleDegrees(d, y);

    // The size of the turn is known but not its direction, so both are tried and the one that
    // brings Y nearer to world Z wins; a tie takes the positive turn.
    const float fPlus = AngleDegrees(TurnedY(x, y, fTheta), vWorldZ);
    const float fMinus = AngleDegrees(TurnedY(x, y, -fTheta), vWorldZ);
    // A theta of 90 degrees returns 1.75 here, or 1.25 for the opposite direction.
    if (fPlus <= fMinus)
        return 1.5f + fTheta / 360.0f;
    return 1.5f - fTheta / 360.0f;
}

void CGenerationAlgorithm::ApplyDegradation(std::vector<ChildPlacement>& placements, CNode* pParent) const
{
    CGenerationModel* pModel = m_pGenerator->GetModel();
    if (pModel == nullptr || !pModel->IsDegradationEnabled() || pParent == nullptr)
        return;
    ZelProperty* pStyle = m_pGenerator->GetOwnProperties().m_pDegradationStyleProperty;
    // A generator without the style property behaves as with the default style.
    const int nStyle = pStyle != nullptr ? pStyle->GetInt() : StyleDefault;
    if (nStyle == StyleDefault)
    {
        // Only the outermost visible generators thin out.
        if (!m_pGenerator->AreAllChildrenHidden())
            return;
    }
    else if (nStyle != StyleAlways)
    {
        // Never ends here, and so does any value outside the enum.
        return;
    }

    // The seed depends only on the generation seed and the parent's path seed, so repeated runs
    // thin the same records. A separate stream also leaves the main stream's draws untouched.
    RandomStream stream(GetGenerationSeed() + pParent->GetPathSeed());
    const float fKeep = pModel->GetDegradationFrequencyScalar();
    for (ChildPlacement& placement : placements)
    {
        // Only ever disables: a record that pruning has already switched off still uses up a draw
        // and stays off.
        if (stream.Next() > fKeep)
            placement.m_bDisabled = true;
    }
}

void CGenerationAlgorithm::FavorSplits(std::vector<float>& positions, float fFavor, CNode* pParent,
                                       CSplineProperty* pNumber, int nCount) const
{
    // This return and the two further down leave positions as it was passed in, so the caller sees
    // an empty result only if it handed over an empty vector.
    if (pParent == nullptr || pNumber == nullptr)
        return;
    CNode::BendProfile profile;
    pParent->CollectSplitPoints(profile);
    if (profile.empty())
        return;

    std::vector<float> weights;
    weights.reserve(profile.size());
    float fMaximum = 0.0f;
    for (const auto& bend : profile)
    {
        // A bend counts by its strength times the Number curve at its position. Strength 0.5 on a
        // curve value of 0.1 gives 0.05, which is below the minimum and becomes -0.1.
        float fWeight = bend.second * pNumber->Evaluate(bend.first, nullptr, true);
        if (fWeight < kMinimumBendWeight)
            fWeight = -kMinimumBendWeight;
        weights.push_back(fWeight);
        fMaximum = std::max(fMaximum, fWeight);
    }
    // No bend reached the minimum weight. Leaving here also keeps the division by fMaximum below
    // away from zero.
    if (fMaximum <= 0.0f)
        return;

    ZelBezierSpline curve;
    curve.Clear();
    // Scaled so that the strongest bend sits at 1: weights 0.8, 0.4 and -0.1 become 1, 0.5 and
    // -0.125.
    for (size_t i = 0; i < profile.size(); ++i)
        curve.AddPoint(profile[i].first, weights[i] / fMaximum, 1.0f, 0.0f, 0.0f);
    // A favour of 0.5 is passed on as 5. A negative count becomes 0 instead of wrapping to a huge
    // unsigned value.
    curve.ComputeDistribution(nCount > 0 ? static_cast<unsigned>(nCount) : 0u, positions,
                              fFavor * kFavorExponentScale);
}

// --- pieces of the placement frame -----------------------------------------------------------

float CGenerationAlgorithm::GetGatedLength(float fLengthScale) const
{
    CNode* pTemplate = m_pGenerator->GetTemplate();
    const float fScale = pTemplate != nullptr
                             ? pTemplate->GetGeneratorRules().GetPlacementScale(m_pGenerator->GetDerivedProperties())
                             : 1.0f;
    return fLengthScale * fScale;
}

// The length test is a negated "greater than", so a NaN length refuses placement just as zero and
// negative ones do.
bool CGenerationAlgorithm::CanPlace(float fLengthScale, const CNode* pParent) const
{
    // The gated length only decides whether anything is placed at all.
    if (!(GetGatedLength(fLengthScale) > 0.0f))
        return false;
    // Once this holds, a mode can use its own properties and the generator's first and last
    // without further null tests.
    return pParent != nullptr && HasAllProperties() && m_pGenerator->GetOwnProperties().m_pFirstProperty != nullptr &&
           m_pGenerator->GetOwnProperties().m_pLastProperty != nullptr;
}

uint32_t CGenerationAlgorithm::GetGenerationSeed() const
{
    ZelProperty* pSeed = m_pGenerator->GetOwnProperties().m_pGenerationSeedProperty;
    // A negative setting wraps to a large seed: -1 becomes 4294967295.
    return pSeed != nullptr ? static_cast<uint32_t>(pSeed->GetInt()) : 0u;
}

ChildPlacement CGenerationAlgorithm::MakePlacement() const
{
    ChildPlacement placement;
    placement.m_pGenerator = m_pGenerator;
    return placement;
}

float CGenerationAlgorithm::AbsolutePercent(float fFirst, float fLast, float fRelative)
{
    const float fAbsolute = fFirst + (fLast - fFirst) * fRelative;
    // First 0.2, last 0.8 and relative 1.5 give 1.1, which is cut to 1. Scattered children can
    // therefore gather at the ends.
    return std::min(std::max(fAbsolute, 0.0f), 1.0f);
}

void CGenerationAlgorithm::EvaluateSizeAndSink(ChildPlacement& placement, PlacementStreams& streams,
                                               CNode* pParent) const
{
    // The caller has to set the relative percent before this call.
    const float fAt = placement.m_fRelativeStartPercent;
    // Size and sink draw from separate streams, so a generator without one of them still gets the
    // same draws for the other. A missing property leaves the record's default in place.
    if (CSplineProperty* pSize = m_pGenerator->GetOwnProperties().m_pSizeScalarProperty)
        placement.m_fSizeScalar = CGenerator::EvaluatePropertyAt(pParent, pSize, &streams.m_rsSize, fAt);
    if (CSplineProperty* pSink = m_pGenerator->GetOwnProperties().m_pSinkProperty)
        placement.m_fSink = CGenerator::EvaluatePropertyAt(pParent, pSink, &streams.m_rsSink, fAt);
}

void CGenerationAlgorithm::CentreAngles(std::vector<ChildPlacement>& placements, size_t nFirst)
{
    // Nothing was added since nFirst, and reading the first element would run past the end.
    if (nFirst >= placements.size())
        return;
    float fMinimum = placements[nFirst].m_fAngleStartPercent;
    float fMaximum = fMinimum;
    for (size_t i = nFirst; i < placements.size(); ++i)
    {
        fMinimum = std::min(fMinimum, placements[i].m_fAngleStartPercent);
        fMaximum = std::max(fMaximum, placements[i].m_fAngleStartPercent);
    }
    // The middle of the extremes, not the mean: 0, 0.1 and 0.5 are shifted by 0.25, although their
    // mean is 0.2.
    const float fMiddle = (fMinimum + fMaximum) / 2.0f;
    for (size_t i = nFirst; i < placements.size(); ++i)
        placements[i].m_fAngleStartPercent -= fMiddle;
}

int CGenerationAlgorithm::GetChildCountEdit(const CNode* pParent)
{
    if (pParent == nullptr)
        return 0;
    // Truncation goes towards zero, so an edit of -1.5 counts as -1.
    return TruncateToInt(pParent->Edits().GetEditValue(&NodeEditRecord::m_pChildrenCount));
}

int CGenerationAlgorithm::TruncateToInt(double dValue)
{
    // Has to come first: both range tests below are false for NaN, which would then reach the
    // cast.
    if (std::isnan(dValue))
        return 0;
    if (dValue >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (dValue <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(dValue);
}

int CGenerationAlgorithm::SaturateToInt(int64_t lValue)
{
    // Limits the value while it is still 64 bits wide, because narrowing first would lose the high
    // bits.
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(lValue, INT_MIN), INT_MAX));
}

CSplineProperty* CGenerationAlgorithm::CreateModeCurve(const std::string& strName, bool bBasic) const
{
    CSplineProperty* pProperty = m_pGenerator->CreateUniqueCurve(strName.c_str());
    // A null result is handed on to the mode, where HasAllProperties finds it and CanPlace refuses
    // placement.
    if (pProperty != nullptr)
        pProperty->SetBasic(bBasic);
    return pProperty;
}

ZelProperty* CGenerationAlgorithm::CreateAdvancedProperty(const std::string& strName, uint32_t uiType) const
{
    ZelProperty* pProperty = m_pGenerator->CreateUniqueProperty(strName.c_str(), uiType, true);
    if (pProperty != nullptr)
        pProperty->SetBasic(false);
    return pProperty;
}

void CGenerationAlgorithm::ConfigureSpreadCurves(CSplineProperty* pJumble, CSplineProperty* pSweep,
                                                 CSplineProperty* pRoll)
{
    ModeCurveDefaults roll;
    roll.m_nProfilePreset = kFlatZeroPreset;
    roll.Apply(pRoll);

    ModeCurveDefaults sweep;
    sweep.m_fValue = 1.0f;
    sweep.Apply(pSweep);

    ModeCurveDefaults jumble;
    jumble.m_bVariance = false;
    // Without a profile, CGenAlgStepped::CurveAt takes Jumble's value along the parent from the
    // property's parent curve.
    jumble.m_bProfile = false;
    jumble.Apply(pJumble);
}

void CGenerationAlgorithm::ConfigureAlignment(ZelProperty* pAlignStyle, ZelProperty* pAlign, int nStyle)
{
    // The option values 0 and 1 have to match AlignIndividual and AlignGroup, which
    // ComputePlacements compares with the stored integer.
    if (pAlignStyle != nullptr)
    {
        // The first option's text is kept as users know it.
        pAlignStyle->SetOptions({"Inidvidual", "Group"}, {0, 1});
        pAlignStyle->SetInt(nStyle);
    }
    if (pAlign != nullptr)
        pAlign->SetBool(true);
}

bool CGenerationAlgorithm::DisablesProperty(ZelProperty* pProperty, bool bSuppressed, bool bActive) const
{
    // GetProperties may contain nulls for properties not yet created, and a null argument would
    // match one of them.
    if (pProperty == nullptr)
        return false;
    for (ZelProperty* pOwn : GetProperties())
    {
        // An owned property stays enabled only while the mode is active and nothing suppresses it.
        if (pOwn == pProperty)
            return !bActive || bSuppressed;
    }
    return false;
}

bool CGenerationAlgorithm::HasAllProperties() const
{
    for (ZelProperty* pProperty : GetProperties())
    {
        // One missing property is enough to stop the mode from placing, since ComputePlacements
        // uses them without testing each.
        if (pProperty == nullptr)
            return false;
    }
    return true;
}

void CGenerationAlgorithm::UpdateChangeFlagsFromProperties()
{
    // Clearing first makes the flags describe this call alone. The node-children and layout flags
    // stay false here; a mode that needs them has to set them after this call.
    m_bNodeChildrenDirty = false;
    m_bPlacementsChanged = false;
    m_bLayoutChanged = false;
    for (ZelProperty* pProperty : GetProperties())
    {
        // Properties not yet created are skipped, so this also works before BindProperties.
        if (pProperty != nullptr && pProperty->IsChanged())
            m_bPlacementsChanged = true;
    }
}
