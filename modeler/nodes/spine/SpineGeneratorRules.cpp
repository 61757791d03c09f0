// What a spine template answers its generator: the listing of its
// properties and seeds, the special and action properties, the
// material-sync rule, the rounding of the count properties as
// "Segments:Style" changes, the curve resets, and the wind wizard's hooks
// (fronds drawn leaf style take part in leaf wind like leaves do, and
// "Wind:Apply" is the generator's branch-wind switch).

#include "nodes/spine/SpineGeneratorRules.h"

#include "CSplineProperty.h"
#include "HostServices.h"
#include "ZelBezierSpline.h"
#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "node/GeneratorPropertyReads.h"
#include "nodes/GeneratorCurveEdits.h"
#include "nodes/spine/SpineListingRules.h"
#include "nodes/spine/SpineNode.h"

#include <cfloat>

using GeneratorCurveEdits::SetValue;
using GeneratorCurveEdits::SetVariance;
using GeneratorPropertyReads::At;
using GeneratorPropertyReads::BoolAt;
using GeneratorPropertyReads::CurveAt;
using GeneratorPropertyReads::IntAt;

namespace
{
// Template order of the properties read here only.
const int kTexBaseVTileIndex = 20;
const int kFrondRippleScaleIndex = 137;
const int kPhysicsBoneStyleIndex = 140;
const int kPhysicsCapOverrideIndex = 142;
const int kWindGroupIndex = 177;

// A missing entry or a property of another type fails the cast and counts as not having several
// rows.
bool HasSeveralRows(const CNode::GeneratorProperties& properties, int nIndex)
{
    const auto* pTable = dynamic_cast<const ZelMultiProperty*>(At(properties, nIndex));
    return pTable != nullptr && pTable->GetRowCount() > 1;
}

// The branch material group and the frond or cap group each have more than
// one row.
bool HasSeveralMaterialRows(const CNode::GeneratorProperties& properties)
{
    // IsPropertyShown and ReusesFirstMaterialRow both use this test, so the listing and the
    // material-sync rule agree on when there are several rows. Two branch rows with a single frond
    // row and a single cap row give false.
    return HasSeveralRows(properties, CSpineNode::kMaterialsBranch) &&
           (HasSeveralRows(properties, CSpineNode::kMaterialsFrond) ||
            HasSeveralRows(properties, CSpineNode::kMaterialsCap));
}

// A count property shown rounded to whole numbers from fMinimum on, or as a
// plain value from 0 on.
void PresentCount(CSplineProperty* pCurve, bool bRounded, float fMinimum)
{
    // Callers pass the result of CurveAt straight in, so an index that yields no curve is passed
    // over here.
    if (pCurve == nullptr)
        return;
    // Flag and range are both set before the one Changed() call, so the notification covers the
    // finished state. The upper end of the range is left open.
    pCurve->SetFlagsB(CSplineProperty::kRounded, bRounded);
    pCurve->SetValueClamp(fMinimum, FLT_MAX);
    pCurve->Changed();
}

void PresentCount(CSplineProperty* pCurve, bool bRounded)
{
    // A rounded count starts at 1; a plain value may go down to 0. Counts that may be rounded and
    // still be 0 must use the overload with an explicit minimum.
    PresentCount(pCurve, bRounded, bRounded ? 1.0f : 0.0f);
}

// Value and variance, each only when it differs (no Changed between).
void SetValueAndVariance(CSplineProperty& curve, float fValue, float fVariance)
{
    // Callers must call Changed() themselves. ResetGeneratorCurves does so after it has also set
    // the profile or parent curve, so one notification serves the whole edit.
    if (curve.GetCurveValue() != fValue)
        curve.SetCurveValue(fValue);
    if (curve.GetVariance() != fVariance)
        curve.SetVariance(fVariance);
}
} // namespace

// --- listing ----------------------------------------------------------------------------------------

bool SpineGeneratorRules::IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties,
                                          bool bHandDrawn) const
{
    // Must come first, as the property is dereferenced in the final call.
    if (pProperty == nullptr)
        return false;
    // The decision itself lies in SpineListingRules; this only collects the switches it depends
    // on. Whether the spine is hand-drawn is not read from the properties, so the caller has to
    // supply it.
    SpineListingInputs inputs;
    inputs.bBranch = BoolAt(properties, CSpineNode::kGeometryTypesBranch);
    inputs.bFrond = BoolAt(properties, CSpineNode::kGeometryTypesFrond);
    inputs.bCap = BoolAt(properties, CSpineNode::kGeometryTypesCap);
    inputs.bLeafStyle = BoolAt(properties, CSpineNode::kLeafStyleFronds);
    inputs.bTwoSided = BoolAt(properties, kTwoSided);
    inputs.bPerturbance = BoolAt(properties, CSpineNode::kSpinePerturbance);
    inputs.bWelding = BoolAt(properties, CSpineNode::kWeldingEnabled);
    inputs.nWeldStyle = IntAt(properties, CSpineNode::kWeldingStyle);
    inputs.nLengthStyle = IntAt(properties, CSpineNode::kSpineLengthStyle);
    inputs.bLimitLength = BoolAt(properties, CSpineNode::kSpineLimitLength);
    inputs.nLayer = IntAt(properties, kTexCoordLayer);
    inputs.bHandDrawn = bHandDrawn;
    inputs.bSeveralMaterialRows = HasSeveralMaterialRows(properties);
    return SpineListingRules::IsListed(*pProperty, SpineListingRules::kGenerator, inputs);
}

bool SpineGeneratorRules::IsSeedShown(int nSeed, const GeneratorProperties& properties, HostServices& host) const
{
    // Spine and level-of-detail seeds apply to every spine generator, while the branch and frond
    // seeds are shown only when that geometry type is switched on.
    switch (nSeed)
    {
        case CSpineNode::kSeedSpine:
        case CSpineNode::kSeedLod:
            return true;
        case CSpineNode::kSeedBranch:
            return BoolAt(properties, CSpineNode::kGeometryTypesBranch);
        case CSpineNode::kSeedFrond:
            return BoolAt(properties, CSpineNode::kGeometryTypesFrond);
        default:
            // An unknown seed is reported as an internal error but still shown. A new seed
            // therefore needs its own case above.
            ZelPrintf(&host,
                      "<error>[INTERNAL ERROR - '%s'] Generator queried visibility status of an invalid seed (%d)\n",
                      CSpineNode::kTemplateName, nSeed);
            return true;
    }
}

bool SpineGeneratorRules::IsSpecialGeneratorProperty(ZelProperty* pProperty,
                                                     const GeneratorProperties& properties) const
{
    // The null test is needed because At can yield null for a missing entry, and a null property
    // would then compare equal to it.
    return pProperty != nullptr && pProperty == At(properties, kPhysicsCapOverrideIndex);
}

bool SpineGeneratorRules::IsGeneratorActionProperty(ZelProperty* pProperty, const GeneratorProperties& properties) const
{
    // Properties are matched by address, so the caller must pass the very object held in this
    // list, not a copy of it.
    return pProperty != nullptr &&
           (pProperty == At(properties, kEditGlobalWind) || pProperty == At(properties, kToggleHandDrawn));
}

bool SpineGeneratorRules::ReusesFirstMaterialRow(const GeneratorProperties& properties) const
{
    // With the sync switch on but only one row in the branch group, the answer is still false.
    return BoolAt(properties, CSpineNode::kMaterialsSyncIndex) && HasSeveralMaterialRows(properties);
}

// --- changes and resets -----------------------------------------------------------------------------

void SpineGeneratorRules::OnGeneratorPropertyChanged(const GeneratorProperties& properties) const
{
    // The style decides which group of counts is in whole numbers: the length count under
    // kSegmentsRadialRelative, the radial, cap and frond shape counts under
    // kSegmentsLengthRelative. Under any other style both groups are plain values from 0 on.
    const int nStyle = IntAt(properties, CSpineNode::kSegmentsStyle);
    PresentCount(CurveAt(properties, CSpineNode::kSegmentsLength), nStyle == kSegmentsRadialRelative);
    const bool bRelativeBones = IntAt(properties, kPhysicsBoneStyleIndex) == 1;
    // Bones depend on their own style, not on the segment style. The minimum is given explicitly,
    // so a rounded bone count can be 0 where the segment counts start at 1.
    PresentCount(CurveAt(properties, kPhysicsBones), !bRelativeBones, 0.0f);
    // A braced list in a range-based for needs a single element type, hence the casts to int.
    for (int nIndex : {static_cast<int>(CSpineNode::kSegmentsRadial), static_cast<int>(kSegmentsCap),
                       static_cast<int>(kSegmentsFrondShape)})
        PresentCount(CurveAt(properties, nIndex), nStyle == kSegmentsLengthRelative);
}

void SpineGeneratorRules::ResetGeneratorProperties(const GeneratorProperties& properties) const
{
    // Value and variance both go to 0 for these four, and their curves are left as they are. An
    // index that yields no curve is skipped, as in the blocks below.
    for (int nIndex : {CSpineNode::kBifurcationChance, CSpineNode::kSpineAlignment, CSpineNode::kDisplacementJaggedness,
                       CSpineNode::kSegmentsOptimization})
    {
        if (CSplineProperty* pCurve = CurveAt(properties, nIndex))
        {
            SetValue(*pCurve, 0.0f);
            SetVariance(*pCurve, 0.0f);
        }
    }
    if (CSplineProperty* pThreshold = CurveAt(properties, CSpineNode::kLodBranchVolumeThreshold))
    {
        // With value 1 and variance 0, the profile preset alone shapes the threshold.
        SetValue(*pThreshold, 1.0f);
        SetVariance(*pThreshold, 0.0f);
        pThreshold->EnableProfileSpline()->SetPreset(1);
        pThreshold->Changed();
    }
    if (CSplineProperty* pOptimization = CurveAt(properties, CSpineNode::kLodOptimization))
    {
        // Only the value and profile are reset here; the variance keeps its setting.
        SetValue(*pOptimization, 0.0f);
        pOptimization->EnableProfileSpline()->SetPreset(2);
        pOptimization->Changed();
    }
    if (CSplineProperty* pLength = CurveAt(properties, CSpineNode::kSegmentsLength))
    {
        // The length count keeps its value and variance, and just its curve across the parent is
        // reset.
        pLength->EnableParentSpline()->SetPreset(1);
        pLength->Changed();
    }
    for (int nIndex : {static_cast<int>(CSpineNode::kSegmentsRadial), kTexBaseVTileIndex})
    {
        if (CSplineProperty* pCurve = CurveAt(properties, nIndex))
        {
            // As with the length count, the numbers stay and only a curve is reset, here the
            // profile.
            pCurve->EnableProfileSpline()->SetPreset(1);
            pCurve->Changed();
        }
    }
    for (int nIndex : {CSpineNode::kBranchRadiusStyle, CSpineNode::kWeldingStyle})
    {
        // Both are option properties rather than curves, so they are fetched with At and set to
        // choice 1.
        if (ZelProperty* pStyle = At(properties, nIndex))
            pStyle->SetInt(1);
    }
}

void SpineGeneratorRules::ResetGeneratorCurves(const GeneratorProperties& properties) const
{
    if (CSplineProperty* pWeight = CurveAt(properties, CSpineNode::kWindWeight))
    {
        SetValueAndVariance(*pWeight, 1.0f, 0.0f);
        ZelBezierSpline* pProfile = pWeight->EnableProfileSpline();
        // Leaf-style fronds get a preset profile, other spines one built from two points, so
        // switching the style later needs another reset to bring the matching profile.
        if (BoolAt(properties, CSpineNode::kLeafStyleFronds))
        {
            pProfile->SetPreset(3);
        }
        else
        {
            // The old points have to go first, or the two new ones would be added to them. The new
            // profile then runs from 0, 0 to 1, 1.
            pProfile->Clear();
            pProfile->AddPoint(0.0f, 0.0f, 1.0f, 0.0f, 0.5f);
            pProfile->AddPoint(1.0f, 1.0f, 0.5f, 0.75f, 0.45f);
        }
        pWeight->Changed();
        // The weight follows the length along the parent.
        if (CSplineProperty* pLength = CurveAt(properties, CSpineNode::kSpineLength))
            *pWeight->EnableParentSpline() = *pLength->EnableParentSpline();
    }
    if (CSplineProperty* pRotation = CurveAt(properties, CSpineNode::kWindRotation))
    {
        // ReadSpineFrondSettings multiplies the rotation by 2147483648 and adds the seed id to
        // form the wind seed. At rotation 0 the seed comes from the seed id alone, and the
        // variance of 1 lets a node's rotation move away from that.
        SetValueAndVariance(*pRotation, 0.0f, 1.0f);
        pRotation->EnableParentSpline()->SetPreset(1);
        pRotation->Changed();
    }
    if (CSplineProperty* pRipple = CurveAt(properties, kFrondRippleScaleIndex))
    {
        SetValueAndVariance(*pRipple, 1.0f, 0.0f);
        pRipple->EnableProfileSpline()->SetPreset(1);
        pRipple->Changed();
    }
}

void SpineGeneratorRules::ResetGeneratorCurve(const GeneratorProperties& properties) const
{
    CSplineProperty* pScale = CurveAt(properties, CSpineNode::kLightmapScale);
    if (pScale == nullptr)
        return;
    // Both curves are reset along with the value, while the variance is left alone.
    SetValue(*pScale, 1.0f);
    pScale->EnableParentSpline()->SetPreset(1);
    pScale->EnableProfileSpline()->SetPreset(8);
}

void SpineGeneratorRules::ConvertToHandDrawn(const GeneratorProperties& properties) const
{
    // Switches off perturbance and touches no other property.
    if (ZelProperty* pPerturbance = At(properties, CSpineNode::kSpinePerturbance))
        pPerturbance->SetBool(false);
}

// --- wind wizard ------------------------------------------------------------------------------------

bool SpineGeneratorRules::HasWindShape(const GeneratorProperties& properties) const
{
    // Both switches are needed, because the leaf-style switch can stay on while fronds are off.
    return BoolAt(properties, CSpineNode::kGeometryTypesFrond) && BoolAt(properties, CSpineNode::kLeafStyleFronds);
}

void SpineGeneratorRules::NotifyGeneratorUpdate(int nGroup, bool bIndividual,
                                                const GeneratorProperties& properties) const
{
    CSplineProperty* pWeight = CurveAt(properties, CSpineNode::kWindWeight);
    // Groups above 2 take the spine out of this wind by weight: the value becomes 0, and the
    // stored group and the profile stay as they were.
    if (nGroup > 2)
    {
        // The comparison avoids a Changed() call when the weight is already 0.
        if (pWeight != nullptr && pWeight->GetCurveValue() != 0.0f)
        {
            pWeight->SetCurveValue(0.0f);
            pWeight->Changed();
        }
        return;
    }
    if (ZelProperty* pGroup = At(properties, kWindGroupIndex))
        pGroup->SetInt(nGroup);
    // Group 2 without bIndividual changes the group property alone; group 1, or any group up to 2
    // with bIndividual, also resets the profile. The weight's value is not touched on this path.
    if ((nGroup == 1 || bIndividual) && pWeight != nullptr)
        pWeight->EnableProfileSpline()->SetPreset(1);
}

bool SpineGeneratorRules::GetGeneratorToggle(const GeneratorProperties& properties) const
{
    const ZelProperty* pApply = At(properties, CSpineNode::kWindApply);
    // Read through the value (brought up to date first), whatever its type.
    return pApply != nullptr && pApply->GetValue().GetBool();
}

void SpineGeneratorRules::SetGeneratorToggle(bool bValue, const GeneratorProperties& properties) const
{
    // A missing property is ignored, and GetGeneratorToggle then keeps answering false.
    if (ZelProperty* pApply = At(properties, CSpineNode::kWindApply))
        pApply->SetBool(bValue);
}

const NodeGeneratorRules& CSpineNode::GetGeneratorRules() const
{
    // Every spine node shares this one object, built on the first call. Its methods get the
    // properties as arguments, so nothing belonging to a single generator may be stored in it.
    static const SpineGeneratorRules kRules;
    return kRules;
}
