/*
 * Holds a property made of a base value, a variance and two optional curves, and evaluates, limits
 * and stores it. Evaluate takes a curve's height and, for the parent curve, scales it by the value
 * and adds random variance. Two flag bytes decide which parts exist, how results are treated and
 * what goes into XML. Curves are created on first use. Most edits end in Changed, which applies
 * the limits and notifies the container and the views; the clamp and flag setters do not.
 */
#include "CSplineProperty.h"

#include "RandomTable.h"
#include "ZelBezierSpline.h"
#include "ZelMasterXMLInterface.h"
#include "ZelPropertyContainer.h"
#include "ZelPropertyType.h"
#include "HostServices.h"
#include "ZelSysApp.h"

#include <algorithm>
#include <cfloat>
#include <string>

namespace
{
const int kParentDefaultPreset = 3;
const int kProfileDefaultPreset = 1;
const int kEnabledComboCount = 3;

float Clamp01(float value)
{
    return std::min(std::max(value, 0.0f), 1.0f);
}

// Bit 1 reports a real lower limit and bit 2 a real upper one, with -FLT_MAX and FLT_MAX standing
// for no limit. A range of 0 to FLT_MAX gives 1, and 0 to 1 gives 3.
int ClampBits(float fMinimum, float fMaximum)
{
    return (fMinimum > -FLT_MAX ? 1 : 0) | (fMaximum < FLT_MAX ? 2 : 0);
}

void WriteCurve(ZelMasterXMLInterface& xml, const char* pElement, const ZelBezierSpline& curve)
{
    // A successful AddChild makes the new element current, so each one is paired with a ToParent.
    // After a failure the position has not moved, and calling ToParent would climb too far.
    if (!xml.AddChild(pElement))
        return;
    for (const ZelBezierControlPoint& point : curve.GetControlPoints())
    {
        if (!xml.AddChild("ControlPoint"))
            continue;
        xml.WriteFloat("X", point.x);
        xml.WriteFloat("Y", point.y);
        xml.WriteFloat("TangentX", point.tangentX);
        xml.WriteFloat("TangentY", point.tangentY);
        xml.WriteFloat("Length", point.length);
        xml.ToParent();
    }
    xml.ToParent();
}

// Replaces the curve's points with the element's "ControlPoint" children; other
// children are skipped. False (curve untouched) when the element is missing.
bool ReadCurve(ZelMasterXMLInterface& xml, const char* pElement, ZelBezierSpline* (CSplineProperty::*enable)(),
               CSplineProperty& property)
{
    if (!xml.ToChild(pElement))
        return false;
    // The enable method is passed in so that one reader serves both curves. It may create the
    // curve with its preset points, which is why Clear follows. An element without children
    // therefore leaves an empty curve.
    ZelBezierSpline* pCurve = (property.*enable)();
    pCurve->Clear();
    if (xml.ToFirstChild())
    {
        do
        {
            // In a do-while loop, continue jumps to the condition, so the step to the next sibling
            // still happens.
            if (xml.GetCurrentName() != "ControlPoint")
                continue;
            const float x = xml.ReadFloat("X", 0.0f);
            const float y = xml.ReadFloat("Y", 0.0f);
            const float tangentX = xml.ReadFloat("TangentX", 1.0f);
            const float tangentY = xml.ReadFloat("TangentY", 0.0f);
            const float length = xml.ReadFloat("Length", 0.001f);
            pCurve->AddPoint(x, y, tangentX, tangentY, length);
        } while (xml.ToNextSibling());
        // Two climbs are needed: this one leaves the list of children, the next leaves the curve's
        // element.
        xml.ToParent();
    }
    xml.ToParent();
    return true;
}
} // namespace

// Value and variance start without limits, so Changed alters neither until a clamp is set.
CSplineProperty::CSplineProperty(const char* pName, ZelPropertyContainer* pOwner)
    : ZelProperty(pName, pOwner, ZEL_TYPE_REAL, true),
      m_fValueMinimum(-FLT_MAX),
      m_fValueMaximum(FLT_MAX),
      m_fVarianceMinimum(-FLT_MAX),
      m_fVarianceMaximum(FLT_MAX)
{
}

CSplineProperty::~CSplineProperty() = default;

// Limits are applied only while the active view is not busy; with no host at all they are applied.
// The change mark, the notification and the redraw request happen in either case.
void CSplineProperty::Changed()
{
    HostServices* pHost = ZelSysApp::TreeModelHost();
    const bool bReading = pHost != nullptr && pHost->IsActiveViewBusy();
    if (!bReading)
    {
        // The lower limit comes first and the upper one second, so if the two are crossed the
        // upper one wins: a value of 5 with limits 10 and 3 goes to 10 and then to 3.
        if (m_fValue < m_fValueMinimum)
            m_fValue = m_fValueMinimum;
        if (m_fValue > m_fValueMaximum)
            m_fValue = m_fValueMaximum;
        if (m_fVariance < m_fVarianceMinimum)
            m_fVariance = m_fVarianceMinimum;
        if (m_fVariance > m_fVarianceMaximum)
            m_fVariance = m_fVarianceMaximum;
        if (m_uiParentLevel < m_uiParentLevelMinimum)
            m_uiParentLevel = m_uiParentLevelMinimum;
        if (m_uiParentLevel > m_uiParentLevelMaximum)
            m_uiParentLevel = m_uiParentLevelMaximum;
    }
    SetChanged(true);
    ZelPropertyContainer::PropagateChange(GetContainer(), ZelPropertyContainer::kChangeValue, this);
    if (ZelSysApp* pApp = ZelSysApp::Instance())
        pApp->RequestViewUpdate();
}

float CSplineProperty::Evaluate(float x, uint32_t* pCursor, bool bUseProfile, ZelBezierSpline* pExtra) const
{
    // When the profile is asked for but does not exist, the parent curve stands in. With no curve
    // at all the result starts at 0.
    ZelBezierSpline* pCurve = (bUseProfile && m_pProfileCurve) ? m_pProfileCurve.get() : m_pParentCurve.get();
    float result = pCurve ? pCurve->Evaluate(x, pExtra) : 0.0f;
    // A profile result is the bare curve height: value, variance and rounding offset apply to the
    // parent path only.
    if (bUseProfile)
        return (m_uiFlagsA & kClampProfile) ? Clamp01(result) : result;

    if (m_uiFlagsA & kClampParent)
        result = Clamp01(result);
    result *= m_fValue;
    // Variance needs its flag, a cursor from the caller and no veto from kNoVariance. Without them
    // no random number is drawn and the cursor is not passed on.
    if ((m_uiFlagsA & kHasVariance) && pCursor != nullptr && !(m_uiFlagsB & kNoVariance))
    {
        const float t = RandomTableNext(*pCursor);
        // Maps t = 0 to -variance and t = 1 to +variance; with a variance of 2, t = 0.25 adds -2 +
        // 4 * 0.25 = -1.
        result += -m_fVariance + 2.0f * m_fVariance * t;
    }
    // Only the half is added here; the caller's conversion to an integer completes the rounding,
    // as 2.6 becomes 3.1 and then 3.
    if (m_uiFlagsB & kRounded)
        result += 0.5f;
    return result;
}

// Creates the curve on the first call and returns the same object afterwards. The property keeps
// ownership, and no change is announced.
ZelBezierSpline* CSplineProperty::EnableParentSpline()
{
    if (!m_pParentCurve)
    {
        m_pParentCurve = std::make_unique<ZelBezierSpline>();
        m_pParentCurve->SetPreset(kParentDefaultPreset);
    }
    return m_pParentCurve.get();
}

ZelBezierSpline* CSplineProperty::EnableProfileSpline()
{
    if (!m_pProfileCurve)
    {
        m_pProfileCurve = std::make_unique<ZelBezierSpline>();
        m_pProfileCurve->SetPreset(kProfileDefaultPreset);
    }
    return m_pProfileCurve.get();
}

// Copies into the existing curve object instead of replacing it, so pointers handed out by
// EnableParentSpline stay valid.
void CSplineProperty::SetParentCurve(const ZelBezierSpline& curve)
{
    *EnableParentSpline() = curve;
    Changed();
}

void CSplineProperty::SetProfileCurve(const ZelBezierSpline& curve)
{
    *EnableProfileSpline() = curve;
    Changed();
}

// Without a profile curve this returns false and leaves both the cursor and the position as they
// were.
bool CSplineProperty::RandomPositionOnProfile(uint32_t& cursor, ZelBezierPoint& position,
                                              ZelBezierSpline* pExtra) const
{
    return m_pProfileCurve ? m_pProfileCurve->RandomPosition(cursor, position, pExtra) : false;
}

// Builds the lookup tables ahead of evaluation, for those curves that exist and whose table is out
// of date. It can be const because the curves are reached through pointers.
void CSplineProperty::PrepareCurveTables() const
{
    for (ZelBezierSpline* pCurve : {m_pParentCurve.get(), m_pProfileCurve.get()})
    {
        if (pCurve != nullptr && pCurve->IsTableDirty())
            pCurve->BuildTable(true);
    }
}

void CSplineProperty::PrepareProfileDraws() const
{
    if (m_pProfileCurve)
        m_pProfileCurve->PrepareRandomPositions();
}

float CSplineProperty::ProfileInverse(float x, ZelBezierSpline* pExtra) const
{
    return m_pProfileCurve ? m_pProfileCurve->SampleInverse(x, pExtra) : 0.0f;
}

// Without a profile curve the output vector is left as it is, not emptied.
void CSplineProperty::ProfileDistribution(unsigned count, std::vector<float>& out, ZelBezierSpline* pExtra,
                                          bool bInvert) const
{
    if (m_pProfileCurve)
        m_pProfileCurve->GetCachedDistribution(count, out, pExtra, bInvert);
}

// The flags decide what is written but are not stored themselves, so ReadXml must run on a
// property with the same flags set to pick up the same elements.
void CSplineProperty::WriteXml(ZelMasterXMLInterface& xml) const
{
    if (m_uiFlagsA & kHasValue)
        xml.WriteDouble("Value", m_fValue);
    if (m_uiFlagsA & kHasVariance)
        xml.WriteDouble("Variance", m_fVariance);
    if (m_uiFlagsA & kHasEnable)
        xml.WriteBool("Enabled", (m_uiFlagsB & kEnabled) != 0);
    if (m_uiFlagsB & kHasParentLevel)
    {
        xml.WriteInt("ParentLevel", static_cast<int>(m_uiParentLevel));
        xml.WriteFloat("ParentCascade", m_fParentCascade);
    }
    if (m_uiFlagsB & kHasEnabledCombo)
        xml.WriteInt("EnabledCombo", m_nEnabledCombo);
    if ((m_uiFlagsA & kHasParentCurve) && m_pParentCurve)
        WriteCurve(xml, "ParentSpline", *m_pParentCurve);
    if ((m_uiFlagsA & kHasProfileCurve) && m_pProfileCurve)
        WriteCurve(xml, "ProfileSpline", *m_pProfileCurve);
}

void CSplineProperty::ReadXml(ZelMasterXMLInterface& xml)
{
    if (m_uiFlagsA & kHasValue)
        m_fValue = static_cast<float>(xml.ReadDouble("Value", 1.0));
    if (m_uiFlagsA & kHasVariance)
        m_fVariance = static_cast<float>(xml.ReadDouble("Variance", 0.0));
    if (m_uiFlagsA & kHasEnable)
        SetFlagsB(kEnabled, xml.ReadBool("Enabled", false));
    if (m_uiFlagsB & kHasParentLevel)
    {
        // The level counts ancestors to walk: a file may not take it outside
        // the range the editors offer (a negative text would wrap to billions).
        const int nLevel = xml.ReadInt("ParentLevel", 0);
        // Signed 64-bit arithmetic holds both the signed text value and the unsigned limits. With
        // limits 0 to 5, -1 becomes 0 and 9 becomes 5. Taking the larger limit as the maximum
        // keeps crossed limits from inverting the range: 4 and 2 give 4.
        const int64_t lMinimum = m_uiParentLevelMinimum;
        const int64_t lMaximum = std::max(m_uiParentLevelMaximum, m_uiParentLevelMinimum);
        m_uiParentLevel = static_cast<uint32_t>(std::min(std::max(static_cast<int64_t>(nLevel), lMinimum), lMaximum));
        m_fParentCascade = xml.ReadFloat("ParentCascade", 0.0f);
    }
    if (m_uiFlagsB & kHasEnabledCombo)
    {
        // An index into the three-entry combo; anything else means the default.
        const int nIndex = xml.ReadInt("EnabledCombo", 0);
        m_nEnabledCombo = (nIndex >= 0 && nIndex < kEnabledComboCount) ? nIndex : 0;
    }
    // The return value is ignored because a missing element is acceptable: the current curve then
    // stays.
    if (m_uiFlagsA & kHasParentCurve)
        ReadCurve(xml, "ParentSpline", &CSplineProperty::EnableParentSpline, *this);
    if (m_uiFlagsA & kHasProfileCurve)
        ReadCurve(xml, "ProfileSpline", &CSplineProperty::EnableProfileSpline, *this);
    // Called once after all fields are in, so limits and listeners see the complete new state.
    Changed();
}

int CSplineProperty::GetValueClamp(float& fMinimum, float& fMaximum) const
{
    fMinimum = m_fValueMinimum;
    fMaximum = m_fValueMaximum;
    return ClampBits(fMinimum, fMaximum);
}

// Stores the limits only; the current value is not pulled into them until the next Changed.
void CSplineProperty::SetValueClamp(float fMinimum, float fMaximum)
{
    m_fValueMinimum = fMinimum;
    m_fValueMaximum = fMaximum;
}

int CSplineProperty::GetVarianceClamp(float& fMinimum, float& fMaximum) const
{
    fMinimum = m_fVarianceMinimum;
    fMaximum = m_fVarianceMaximum;
    return ClampBits(fMinimum, fMaximum);
}

void CSplineProperty::SetVarianceClamp(float fMinimum, float fMaximum)
{
    m_fVarianceMinimum = fMinimum;
    m_fVarianceMaximum = fMaximum;
}

void CSplineProperty::GetParentLevelClamp(uint32_t& uiMinimum, uint32_t& uiMaximum) const
{
    uiMinimum = m_uiParentLevelMinimum;
    uiMaximum = m_uiParentLevelMaximum;
}

// These limits serve twice: Changed applies them to edits, and ReadXml applies them to loaded
// levels.
void CSplineProperty::SetParentLevelClamp(uint32_t uiMinimum, uint32_t uiMaximum)
{
    m_uiParentLevelMinimum = uiMinimum;
    m_uiParentLevelMaximum = uiMaximum;
}

void CSplineProperty::SetEnabledCombo(int nIndex)
{
    // Setting the same index again returns early, which avoids a needless notification and redraw.
    if (nIndex == m_nEnabledCombo)
        return;
    m_nEnabledCombo = nIndex;
    Changed();
}

// Touches only the bits in the mask: clearing binary 0100 in 0101 leaves 0001. No change is
// announced.
void CSplineProperty::SetFlagsA(uint8_t uiMask, bool bOn)
{
    m_uiFlagsA = bOn ? (m_uiFlagsA | uiMask) : (m_uiFlagsA & ~uiMask);
}

void CSplineProperty::SetFlagsB(uint8_t uiMask, bool bOn)
{
    m_uiFlagsB = bOn ? (m_uiFlagsB | uiMask) : (m_uiFlagsB & ~uiMask);
}

// Overwrites both bytes completely, so bits not passed in are cleared, unlike in the masked
// setters above.
void CSplineProperty::SetAllFlags(uint8_t uiFlagsA, uint8_t uiFlagsB)
{
    m_uiFlagsA = uiFlagsA;
    m_uiFlagsB = uiFlagsB;
}
