// What a subdivision template answers its generator: the enable rules of
// its properties, its button, the rounding of "Physics:Bones", the reset of
// the wind curves and the hand-drawn and wind switches.

#include "nodes/subdiv/SubDivGeneratorRules.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelProperty.h"
#include "node/GeneratorPropertyReads.h"
#include "nodes/subdiv/SubDivEnableRules.h"
#include "nodes/subdiv/SubDivNode.h"

#include <cfloat>

using GeneratorPropertyReads::At;
using GeneratorPropertyReads::CurveAt;
using GeneratorPropertyReads::IndexOf;
using GeneratorPropertyReads::IntAt;

namespace
{
// Value then variance, each set and followed by Changed.
void SetValueAndVariance(CSplineProperty& curve, float fValue, float fVariance)
{
    curve.SetCurveValue(fValue);
    curve.Changed();
    curve.SetVariance(fVariance);
    curve.Changed();
}
} // namespace

bool SubDivGeneratorRules::IsPropertyShown(ZelProperty* pProperty, const GeneratorProperties& properties, bool) const
{
    if (pProperty == nullptr)
        return true;
    const int nIndex = IndexOf(properties, pProperty);
    // The rules go by template index, so a property without one is answered before any input is
    // read.
    if (nIndex < 0)
        return true;
    SubDivEnableInputs inputs;
    inputs.nSegmentsStyle = IntAt(properties, CSubDivNode::kSegmentsLengthStyle);
    inputs.nSpineStyle = IntAt(properties, CSubDivNode::kSpineLengthStyle);
    inputs.nRadiusStyle = IntAt(properties, CSubDivNode::kRadiusStyle);
    const ZelProperty* pPerturbance = At(properties, CSubDivNode::kPerturbanceEnabled);
    // A missing perturbance switch counts as on, so the values that depend on it are not greyed.
    inputs.bPerturbance = pPerturbance == nullptr || pPerturbance->GetBool();
    return SubDivEnableRules::IsEnabled(*pProperty, nIndex, inputs);
}

bool SubDivGeneratorRules::IsGeneratorActionProperty(ZelProperty* pProperty,
                                                     const GeneratorProperties& properties) const
{
    // The null test is needed because At can return null for a missing property; a null pProperty
    // would then compare equal and be taken for the button.
    return pProperty != nullptr && At(properties, CSubDivNode::kToggleHandDrawn) == pProperty;
}

void SubDivGeneratorRules::OnGeneratorPropertyChanged(const GeneratorProperties& properties) const
{
    CSplineProperty* pBones = CurveAt(properties, CSubDivNode::kPhysicsBones);
    if (pBones == nullptr)
        return;
    const bool bRelative = IntAt(properties, CSubDivNode::kPhysicsBoneStyle) == CSubDivNode::kBoneStyleRelative;
    // The flag is written in both directions, so going back from the relative style turns rounding
    // on again.
    pBones->SetFlagsB(CSplineProperty::kRounded, !bRelative);
    pBones->Changed();
    // Bone counts may not be negative in either style; FLT_MAX leaves the upper end practically
    // open.
    pBones->SetValueClamp(0.0f, FLT_MAX);
    pBones->Changed();
}

void SubDivGeneratorRules::ResetGeneratorCurves(const GeneratorProperties& properties) const
{
    if (CSplineProperty* pWeight = CurveAt(properties, CSubDivNode::kWindWeight))
    {
        SetValueAndVariance(*pWeight, 1.0f, 0.0f);
        // This preset is a fallback: the length's parent spline replaces it below when the
        // generator has a length curve.
        pWeight->EnableParentSpline()->SetPreset(1);
        ZelBezierSpline* pProfile = pWeight->EnableProfileSpline();
        // The old points have to go first, or the two new ones would be added to them. The new
        // profile runs from 0 at the start to 1 at the end.
        pProfile->Clear();
        pProfile->AddPoint(0.0f, 0.0f, 1.0f, 0.0f, 0.5f);
        pProfile->AddPoint(1.0f, 1.0f, 0.5f, 0.75f, 0.45f);
        pWeight->Changed();
        if (CSplineProperty* pLength = CurveAt(properties, CSubDivNode::kSpineLength))
            *pWeight->EnableParentSpline() = *pLength->EnableParentSpline();
    }
    if (CSplineProperty* pRotation = CurveAt(properties, CSubDivNode::kWindRotation))
    {
        // Value 0 with variance 1, the reverse of the weight above: the rotation comes from the
        // variance alone.
        SetValueAndVariance(*pRotation, 0.0f, 1.0f);
        pRotation->EnableParentSpline()->SetPreset(1);
        pRotation->Changed();
    }
}

void SubDivGeneratorRules::ConvertToHandDrawn(const GeneratorProperties& properties) const
{
    // Only the switch is turned off; the disturbance and jink values keep their settings. A
    // generator without the switch is left as it is.
    if (ZelProperty* pPerturbance = At(properties, CSubDivNode::kPerturbanceEnabled))
        pPerturbance->SetBool(false);
}

void SubDivGeneratorRules::SetGeneratorToggle(bool bValue, const GeneratorProperties& properties) const
{
    if (ZelProperty* pApply = At(properties, CSubDivNode::kWindApply))
        pApply->SetBool(bValue);
}

const NodeGeneratorRules& CSubDivNode::GetGeneratorRules() const
{
    // One instance, built on the first call, serves all subdivision nodes. The rules must
    // therefore hold no state of a node or generator, which is why each method is handed the
    // properties.
    static const SubDivGeneratorRules kRules;
    return kRules;
}
