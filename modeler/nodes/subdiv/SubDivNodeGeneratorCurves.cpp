// The reset of a subdivision generator's wind curves: the weight rises from
// the base and follows the length along the parent; the rotation is free.

#include "nodes/subdiv/SubDivNode.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "nodes/GeneratorPropertyAt.h"

namespace
{
void SetValueAndVariance(CSplineProperty& curve, float fValue, float fVariance)
{
    curve.SetCurveValue(fValue);
    curve.Changed();
    curve.SetVariance(fVariance);
    curve.Changed();
}
} // namespace

void CSubDivNode::ResetGeneratorCurves(const GeneratorProperties& properties)
{
    if (CSplineProperty* pWeight = GeneratorCurveAt(properties, kWindWeight))
    {
        SetValueAndVariance(*pWeight, 1.0f, 0.0f);
        pWeight->EnableParentSpline()->SetPreset(1);
        ZelBezierSpline* pProfile = pWeight->EnableProfileSpline();
        pProfile->Clear();
        pProfile->AddPoint(0.0f, 0.0f, 1.0f, 0.0f, 0.5f);
        pProfile->AddPoint(1.0f, 1.0f, 0.5f, 0.75f, 0.45f);
        pWeight->Changed();
        if (CSplineProperty* pLength = GeneratorCurveAt(properties, kSpineLength))
            *pWeight->EnableParentSpline() = *pLength->EnableParentSpline();
    }
    if (CSplineProperty* pRotation = GeneratorCurveAt(properties, kWindRotation))
    {
        SetValueAndVariance(*pRotation, 0.0f, 1.0f);
        pRotation->EnableParentSpline()->SetPreset(1);
        pRotation->Changed();
    }
}
