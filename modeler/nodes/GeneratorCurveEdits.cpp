/*
 * Writes a curve's value or variance and announces it, skipping both steps when nothing would
 * change, so an equal value causes no notification.
 */
#include "nodes/GeneratorCurveEdits.h"

#include "CSplineProperty.h"

namespace GeneratorCurveEdits
{
void SetValue(CSplineProperty& curve, float fValue)
{
    if (curve.GetCurveValue() == fValue)
        return;
    curve.SetCurveValue(fValue);
    curve.Changed();
}

void SetVariance(CSplineProperty& curve, float fVariance)
{
    if (curve.GetVariance() == fVariance)
        return;
    curve.SetVariance(fVariance);
    curve.Changed();
}
} // namespace GeneratorCurveEdits
