#pragma once

class CSplineProperty;

// Edits of a generator's curve property as a reset makes them: each value
// is set only when it differs, and each set is followed by Changed (which
// notifies the generator).
namespace GeneratorCurveEdits
{
void SetValue(CSplineProperty& curve, float fValue);
void SetVariance(CSplineProperty& curve, float fVariance);
} // namespace GeneratorCurveEdits
