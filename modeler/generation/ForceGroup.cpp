/*
 * Ties a force object to a curve property on a generator and keeps the curve's name in step with
 * the force. SetForceObject supplies the force and the name that HasNameChanged later compares
 * against, while AddProperties creates the curve that the state queries read. A group without a
 * curve stays usable and reports itself as unchanged and disabled.
 */
#include "generation/ForceGroup.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "HostServices.h"
#include "forces/CForceObject.h"
#include "generation/CGenerator.h"

#include <cassert>

namespace
{
const float kDefaultStrength = 0.25f;
const int kConstantOnePreset = 1;
const int kRisingLinePreset = 3;

void SetFlagA(CSplineProperty& curve, uint8_t uiMask, bool bOn)
{
    curve.SetFlagsA(uiMask, bOn);
    // Changed is called even if the flag already had this value.
    curve.Changed();
}

void SetFlagB(CSplineProperty& curve, uint8_t uiMask, bool bOn)
{
    curve.SetFlagsB(uiMask, bOn);
    curve.Changed();
}
} // namespace

void ForceGroup::SetForceObject(CForceObject* pForce)
{
    m_pForceObject = pForce;
    m_aForceGuid = pForce != nullptr ? pForce->m_guid : ZelGuid{};
    m_strForceName = pForce != nullptr ? pForce->GetName() : "";
}

void ForceGroup::AddProperties(CGenerator* pGenerator, const std::string& strPrefix, const std::string& strForceName)
{
    m_pGenerator = pGenerator;
    m_strPrefix = strPrefix;
    if (pGenerator == nullptr)
        return;
    m_pProperty = pGenerator->CreateUniqueCurve((strPrefix + strForceName).c_str());
    if (m_pProperty == nullptr)
        return;
    CSplineProperty& curve = *m_pProperty;
    SetFlagA(curve, CSplineProperty::kHasVariance, true);
    SetFlagA(curve, CSplineProperty::kHasParentCurve, true);
    SetFlagA(curve, CSplineProperty::kHasProfileCurve, true);
    SetFlagA(curve, CSplineProperty::kHasEnable, true);
    HostActivity& activity = pGenerator->GetHostServices();
    // Both conditions must hold; otherwise kEnabled is left untouched and the generator's
    // selection has no influence.
    const bool bInteractive = !activity.IsActiveViewBusy() && !activity.IsApplyingUndo();
    if (bInteractive)
        SetFlagB(curve, CSplineProperty::kEnabled, pGenerator->IsSelected());
    SetFlagB(curve, CSplineProperty::kRounded, false);
    SetFlagB(curve, CSplineProperty::kLabelIsLink, true);
    curve.EnableParentSpline()->SetPreset(kConstantOnePreset);
    curve.EnableProfileSpline()->SetPreset(kRisingLinePreset);
    // 0.25 is exact in binary floating point, so comparing with != is reliable here.
    if (curve.GetCurveValue() != kDefaultStrength)
    {
        curve.SetCurveValue(kDefaultStrength);
        curve.Changed();
    }
}

bool ForceGroup::HasNameChanged()
{
    // Debug builds stop here when no force is bound; with asserts compiled out, the check below
    // answers false.
    assert(m_pForceObject && "m_pForceObject");
    if (m_pForceObject == nullptr)
        return false;
    const std::string strName = m_pForceObject->GetName();
    if (strName == m_strForceName)
        return false;
    // Stored before the curve is renamed, so one rename is reported once, even when the group has
    // no curve.
    m_strForceName = strName;
    if (m_pProperty != nullptr)
        m_pProperty->SetName((m_strPrefix + strName).c_str());
    return true;
}

void ForceGroup::RemoveProperties()
{
    assert(m_pGenerator != NULL && "m_pGenerator != NULL");
    if (m_pGenerator != nullptr && m_pProperty != nullptr)
        m_pGenerator->DeleteProperty(m_pProperty);
    // Clearing the pointer makes a second call harmless and turns IsChanged and IsEnabled false.
    m_pProperty = nullptr;
}

bool ForceGroup::IsChanged() const
{
    return m_pProperty != nullptr && m_pProperty->IsChanged();
}

bool ForceGroup::IsEnabled() const
{
    return m_pProperty != nullptr && m_pProperty->IsCurveEnabled();
}
