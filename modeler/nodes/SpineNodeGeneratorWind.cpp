// The spine generator's answers to the wind wizard: fronds drawn leaf style
// take part in leaf wind like leaves do, and "Wind:Apply" is the generator's
// branch-wind switch.

#include "nodes/SpineNode.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelProperty.h"

namespace
{
// Template order: "Wind:Group", "Wind:Fronds:Ripple scale".
const int kWindGroupIndex = 177;
const int kFrondRippleScaleIndex = 137;

// A negative index turns into a huge size_t in the cast, so it fails the range test and gives null
// like an index past the end.
ZelProperty* At(const CNode::GeneratorProperties& properties, int nIndex)
{
    return static_cast<size_t>(nIndex) < properties.size() ? properties[static_cast<size_t>(nIndex)] : nullptr;
}

CSplineProperty* CurveAt(const CNode::GeneratorProperties& properties, int nIndex)
{
    // Null comes back for a missing property and also for one that is not a curve, so callers need
    // just one test.
    return dynamic_cast<CSplineProperty*>(At(properties, nIndex));
}

// Value and variance, each only when it differs.
void SetValueAndVariance(CSplineProperty& curve, float fValue, float fVariance)
{
    // Does not call Changed; the caller does that once its other edits to the curve are made.
    if (curve.GetCurveValue() != fValue)
        curve.SetCurveValue(fValue);
    if (curve.GetVariance() != fVariance)
        curve.SetVariance(fVariance);
}

bool IsOn(const CNode::GeneratorProperties& properties, int nIndex)
{
    // A missing property counts as off.
    const ZelProperty* pProperty = At(properties, nIndex);
    return pProperty != nullptr && pProperty->GetBool();
}
} // namespace

bool CSpineNode::HasWindShape(const GeneratorProperties& properties) const
{
    return IsOn(properties, kGeometryTypesFrond) && IsOn(properties, kLeafStyleFronds);
}

// Groups above 2 switch the wind off by setting the weight to 0 and leave the stored group as it
// was. Other groups are stored, and the weight's profile is set to preset 1 for group 1 or when
// bIndividual is set.
void CSpineNode::NotifyGeneratorUpdate(int nGroup, bool bIndividual, const GeneratorProperties& properties)
{
    auto* pWeight = dynamic_cast<CSplineProperty*>(At(properties, kWindWeight));
    if (nGroup > 2)
    {
        // A weight that is already 0 is left alone, so no needless change is announced.
        if (pWeight != nullptr && pWeight->GetCurveValue() != 0.0f)
        {
            pWeight->SetCurveValue(0.0f);
            pWeight->Changed();
        }
        return;
    }
    if (ZelProperty* pGroup = At(properties, kWindGroupIndex))
        pGroup->SetInt(nGroup);
    if ((nGroup == 1 || bIndividual) && pWeight != nullptr)
        pWeight->EnableProfileSpline()->SetPreset(1);
}

void CSpineNode::SetGeneratorToggle(bool bValue, const GeneratorProperties& properties)
{
    if (ZelProperty* pApply = At(properties, kWindApply))
        pApply->SetBool(bValue);
}

// Each curve is handled in its own block, so a generator that lacks one of them still gets the
// others reset. Value and variance are written only if they differ, but Changed is called
// regardless, because the splines are reset either way.
void CSpineNode::ResetGeneratorCurves(const GeneratorProperties& properties)
{
    if (CSplineProperty* pWeight = CurveAt(properties, kWindWeight))
    {
        SetValueAndVariance(*pWeight, 1.0f, 0.0f);
        ZelBezierSpline* pProfile = pWeight->EnableProfileSpline();
        // Only the leaf style switch is asked here, not the frond geometry switch that
        // HasWindShape also requires.
        if (IsOn(properties, kLeafStyleFronds))
        {
            pProfile->SetPreset(3);
        }
        else
        {
            // The old points have to go first, as the two added next are meant to be the whole
            // profile.
            pProfile->Clear();
            pProfile->AddPoint(0.0f, 0.0f, 1.0f, 0.0f, 0.5f);
            pProfile->AddPoint(1.0f, 1.0f, 0.5f, 0.75f, 0.45f);
        }
        pWeight->Changed();
        // The weight follows the length along the parent.
        if (CSplineProperty* pLength = CurveAt(properties, kSpineLength))
            *pWeight->EnableParentSpline() = *pLength->EnableParentSpline();
    }
    if (CSplineProperty* pRotation = CurveAt(properties, kWindRotation))
    {
        // With value 0 and variance 1, the rotation comes from the variance alone, whereas weight
        // and ripple get a fixed 1 with no variance.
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
