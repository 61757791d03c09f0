// The spine generator's answers to the wind wizard: fronds drawn leaf style
// take part in leaf wind like leaves do, and "Wind:Apply" is the generator's
// branch-wind switch.

#include "nodes/spine/SpineNode.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelProperty.h"
#include "nodes/GeneratorPropertyAt.h"

namespace
{
// Template order: "Wind:Group", "Wind:Fronds:Ripple scale".
const int kWindGroupIndex = 177;
// Both indices are fixed positions in the template, so a change to its order must be carried over
// here.
const int kFrondRippleScaleIndex = 137;

// Value and variance, each only when it differs.
void SetValueAndVariance(CSplineProperty& curve, float fValue, float fVariance)
{
    if (curve.GetCurveValue() != fValue)
        curve.SetCurveValue(fValue);
    if (curve.GetVariance() != fVariance)
        curve.SetVariance(fVariance);
}

bool IsOn(const CNode::GeneratorProperties& properties, int nIndex)
{
    // A property the generator lacks counts as off.
    const ZelProperty* pProperty = GeneratorPropertyAt(properties, nIndex);
    return pProperty != nullptr && pProperty->GetBool();
}
} // namespace

bool CSpineNode::HasWindShape(const GeneratorProperties& properties) const
{
    // Leaf style alone is not enough: the frond geometry must be switched on too.
    return IsOn(properties, kGeometryTypesFrond) && IsOn(properties, kLeafStyleFronds);
}

void CSpineNode::NotifyGeneratorUpdate(int nGroup, bool bIndividual, const GeneratorProperties& properties)
{
    auto* pWeight = GeneratorCurveAt(properties, kWindWeight);
    // Groups above 2 take the generator out of the wind by a weight of 0, and the stored group
    // stays as it was. The test for a weight that is already 0 spares a needless change notice.
    if (nGroup > 2)
    {
        if (pWeight != nullptr && pWeight->GetCurveValue() != 0.0f)
        {
            pWeight->SetCurveValue(0.0f);
            pWeight->Changed();
        }
        return;
    }
    if (ZelProperty* pGroup = GeneratorPropertyAt(properties, kWindGroupIndex))
        pGroup->SetInt(nGroup);
    // The group is written even when the weight curve is missing; the profile needs that curve,
    // and is reset for group 1 or individual wind.
    if ((nGroup == 1 || bIndividual) && pWeight != nullptr)
        pWeight->EnableProfileSpline()->SetPreset(1);
}

bool CSpineNode::GetGeneratorToggle(const GeneratorProperties& properties) const
{
    const ZelProperty* pApply = GeneratorPropertyAt(properties, kWindApply);
    // Read through the value (brought up to date first), whatever its type.
    return pApply != nullptr && pApply->GetValue().GetBool();
}

void CSpineNode::SetGeneratorToggle(bool bValue, const GeneratorProperties& properties)
{
    // Without the property the call does nothing, and GetGeneratorToggle goes on answering false.
    if (ZelProperty* pApply = GeneratorPropertyAt(properties, kWindApply))
        pApply->SetBool(bValue);
}

// Each curve is looked up on its own, so a generator that lacks one still has the others reset.
void CSpineNode::ResetGeneratorCurves(const GeneratorProperties& properties)
{
    if (CSplineProperty* pWeight = GeneratorCurveAt(properties, kWindWeight))
    {
        // Full weight without variance, so the profile chosen below shapes the weight along the
        // spine.
        SetValueAndVariance(*pWeight, 1.0f, 0.0f);
        ZelBezierSpline* pProfile = pWeight->EnableProfileSpline();
        if (IsOn(properties, kLeafStyleFronds))
        {
            pProfile->SetPreset(3);
        }
        else
        {
            // The old points must go first, as the two calls below add to the profile. They place
            // one point at (0, 0) and one at (1, 1), so the weight rises from nothing to full.
            pProfile->Clear();
            pProfile->AddPoint(0.0f, 0.0f, 1.0f, 0.0f, 0.5f);
            pProfile->AddPoint(1.0f, 1.0f, 0.5f, 0.75f, 0.45f);
        }
        pWeight->Changed();
        // The weight follows the length along the parent.
        if (CSplineProperty* pLength = GeneratorCurveAt(properties, kSpineLength))
            *pWeight->EnableParentSpline() = *pLength->EnableParentSpline();
    }
    if (CSplineProperty* pRotation = GeneratorCurveAt(properties, kWindRotation))
    {
        // A value of 0 with a variance of 1 leaves the rotation to the variance alone.
        SetValueAndVariance(*pRotation, 0.0f, 1.0f);
        pRotation->EnableParentSpline()->SetPreset(1);
        pRotation->Changed();
    }
    if (CSplineProperty* pRipple = GeneratorCurveAt(properties, kFrondRippleScaleIndex))
    {
        // The ripple scale is set the other way round from the rotation: a fixed 1 that does not
        // vary.
        SetValueAndVariance(*pRipple, 1.0f, 0.0f);
        pRipple->EnableProfileSpline()->SetPreset(1);
        pRipple->Changed();
    }
}
