/*
 * Puts one set of defaults on a curve property: flags first, then value, variance and clamp range,
 * then the parent and profile curves, with Changed() called once after all of them.
 */
#include "generation/ModeCurveDefaults.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"

namespace
{
const int kFlatOnePreset = 1;
}

void ModeCurveDefaults::Apply(CSplineProperty* pProperty) const
{
    if (pProperty == nullptr)
        return;
    pProperty->SetFlagsA(CSplineProperty::kHasValue | CSplineProperty::kHasParentCurve, true);
    // These flags are passed as on or off, so a property set up earlier also loses those the
    // defaults leave out.
    pProperty->SetFlagsA(CSplineProperty::kHasVariance, m_bVariance);
    pProperty->SetFlagsA(CSplineProperty::kHasProfileCurve, m_bProfile);
    pProperty->SetFlagsA(CSplineProperty::kProfileIsDistribution, m_bDistribution);
    pProperty->SetFlagsA(CSplineProperty::kClampProfile, m_bProfileClamped);
    pProperty->SetFlagsB(CSplineProperty::kRounded, m_bRounded);
    pProperty->SetCurveValue(m_fValue);
    // Starts at zero even where the variance flag was just set.
    pProperty->SetVariance(0.0f);
    pProperty->SetValueClamp(m_fMinimum, m_fMaximum);
    if (m_bCascadeOne)
        pProperty->SetParentCascade(1.0f);
    pProperty->EnableParentSpline()->SetPreset(kFlatOnePreset);
    // A curve without a shown profile gets none, so that its curve-only
    // value is the parent curve's.
    if (m_bProfile)
        pProperty->EnableProfileSpline()->SetPreset(m_nProfilePreset);
    pProperty->Changed();
}
