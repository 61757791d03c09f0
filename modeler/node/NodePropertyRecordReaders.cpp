/*
 * Combines a property's own stored value with the user's edit, reached through GetEditLink, into
 * the values that node code reads. The rule differs by reader: the plain number readers add the
 * edit to the own value, while the boolean, option and index readers let the edit replace it,
 * apart from a few reserved codes. The curve readers combine the own spline m_pCurve with the
 * profile spline of the edit. With no edit present, the readers fall back to the own value or to a
 * fixed neutral result.
 */
#include "node/NodePropertyRecord.h"

#include "CSplineProperty.h"
#include "ZelBezierSpline.h"
#include "ZelMultiProperty.h"
#include "ZelProperty.h"
#include "HostConsole.h"
#include "node/RandomStream.h"

namespace
{
// The own value as the integer index readers take it: the stored bits of a
// Color or Integer, else the Integer view.
int32_t RawInt(const ZelVariant& value)
{
    if (value.GetType() == ZEL_TYPE_COLOR || value.GetType() == ZEL_TYPE_INTEGER)
        return static_cast<int32_t>(value.GetRawBits());
    return value.GetInt();
}
}

ZelProperty* NodePropertyRecord::GetEditProperty() const
{
    const NodeEditLink* pLink = GetEditLink();
    return pLink != nullptr ? pLink->m_pProperty : nullptr;
}

CSplineProperty* NodePropertyRecord::GetEditCurve() const
{
    const NodeEditLink* pLink = GetEditLink();
    return pLink != nullptr ? pLink->m_pCurve : nullptr;
}

// Looks up a column in row 0 of a two-column edit. Null when there is no edit or the edit is a
// single property, so callers need not test for that first.
ZelProperty* NodePropertyRecord::GetEditCell(int nColumn) const
{
    ZelProperty* pEdit = GetEditProperty();
    if (pEdit == nullptr || !pEdit->IsMultiProperty())
        return nullptr;
    // The cast relies on the IsMultiProperty test above.
    return static_cast<const ZelMultiProperty*>(pEdit)->GetChild(0, nColumn);
}

// A single edit is its own material cell. In a two-column edit the material sits in column 1 when
// column 0 is taken by the geometry, otherwise in column 0.
ZelProperty* NodePropertyRecord::GetMaterialCell() const
{
    ZelProperty* pEdit = GetEditProperty();
    if (pEdit == nullptr || !pEdit->IsMultiProperty())
        return pEdit;
    return GetEditCell(HasFlag(kGeometryColumn) ? 1 : 0);
}

bool NodePropertyRecord::IsTwoColumnEdit() const
{
    const ZelProperty* pEdit = GetEditProperty();
    return pEdit != nullptr && pEdit->IsMultiProperty();
}

// Own value plus edit: an own 2.0 with an edit of -0.5 reads as 1.5. A curve edit is asked first
// and contributes its number, not its profile.
float NodePropertyRecord::GetFloat() const
{
    float fValue = m_value.GetFloat();
    if (const CSplineProperty* pCurve = GetEditCurve())
        fValue += pCurve->GetCurveValue();
    else if (const ZelProperty* pEdit = GetEditProperty())
        fValue += static_cast<float>(pEdit->GetFloat());
    return fValue;
}

// Adds like GetFloat, but a curve's number is rounded by adding 0.5 before the cast: 1.6 becomes
// 2.1 and counts as 2.
int32_t NodePropertyRecord::GetInt() const
{
    int32_t nValue = m_value.GetInt();
    if (const CSplineProperty* pCurve = GetEditCurve())
        nValue += static_cast<int32_t>(pCurve->GetCurveValue() + 0.5f);
    else if (const ZelProperty* pEdit = GetEditProperty())
        nValue += pEdit->GetInt();
    return nValue;
}

// The edit has three states: 0 leaves the own value in force, 1 forces true, and other values
// force false.
bool NodePropertyRecord::GetBool() const
{
    const int32_t nEdit = GetEditInt();
    if (nEdit == 1)
        return true;
    if (nEdit != 0)
        return false;
    return m_value.GetBool();
}

// An edit of 0 means the own value, so chosen options are stored one higher: an edit of 3 returns
// option 2.
int32_t NodePropertyRecord::GetOptionIndex() const
{
    const int32_t nEdit = GetEditInt();
    return nEdit != 0 ? nEdit - 1 : m_value.GetInt();
}

// An edit of 0 keeps the own index. Since 0 is taken, -1 is the code that selects index 0; other
// values are returned as they are.
int32_t NodePropertyRecord::GetIndex() const
{
    const ZelProperty* pCell = GetMaterialCell();
    const int32_t nEdit = pCell != nullptr ? pCell->GetInt() : 0;
    if (nEdit == -1)
        return 0;
    if (nEdit != 0)
        return nEdit;
    return RawInt(m_value);
}

// Reads the geometry column with the codes of GetIndex, except that -2 passes through unchanged
// and an edit of 0 falls back to the secondary value, or to 0 if the record has none. A
// single-column record returns its own value and ignores the edit.
int32_t NodePropertyRecord::GetSecondIndex() const
{
    if (!IsTwoColumnEdit())
        return RawInt(m_value);
    const ZelProperty* pCell = GetEditCell(0);
    const int32_t nEdit = pCell != nullptr ? pCell->GetInt() : 0;
    if (nEdit == -2)
        return -2;
    if (nEdit == -1)
        return 0;
    if (nEdit == 0)
    {
        const ZelVariant* pSecond = GetSecondaryValue();
        return pSecond != nullptr ? pSecond->GetInt() : 0;
    }
    return nEdit;
}

// Here -1, not 0, stands for "keep the own value", so an edit of 0 is returned as a real 0.
int32_t NodePropertyRecord::GetEditedInt() const
{
    const ZelProperty* pEdit = GetEditProperty();
    if (pEdit == nullptr)
        return RawInt(m_value);
    const int32_t nEdit = pEdit->GetInt();
    return nEdit != -1 ? nEdit : m_value.GetInt();
}

float NodePropertyRecord::GetRawFloat() const
{
    return m_value.GetFloat();
}

// A missing edit reads as 0, which GetBool and GetOptionIndex take as "use the own value".
int32_t NodePropertyRecord::GetEditInt() const
{
    const ZelProperty* pEdit = GetEditProperty();
    return pEdit != nullptr ? pEdit->GetInt() : 0;
}

// The own value and the edit go in separately, which is why GetRawFloat leaves the edit out.
uint32_t NodePropertyRecord::GetSeed() const
{
    return RandomStream::SeedFromValue(GetRawFloat(), GetEditInt());
}

ZelVariant NodePropertyRecord::GetEditValue() const
{
    if (const CSplineProperty* pCurve = GetEditCurve())
        return ZelVariant::FromFloat(pCurve->GetCurveValue());
    if (const ZelProperty* pEdit = GetEditProperty())
        return pEdit->GetValue();
    return ZelVariant::FromInt(0);
}

// The value at which an edit counts as untouched depends on its kind, so the order of tests
// matters: the flags come before the type because an index edit rests at -1, where a plain integer
// rests at 0.
bool NodePropertyRecord::IsUnedited() const
{
    const ZelProperty* pEdit = GetEditProperty();
    if (pEdit == nullptr)
        return true;
    if (HasFlag(kOptionEdit))
    {
        const ZelProperty* pMaterial = GetMaterialCell();
        if (pMaterial != nullptr && pMaterial->GetInt() != 0)
            return false;
        // The geometry cell is at rest at 0 too, and a missing cell counts as untouched.
        if (IsTwoColumnEdit() && HasFlag(kGeometryColumn))
        {
            const ZelProperty* pGeometry = GetEditCell(0);
            return pGeometry == nullptr || pGeometry->GetInt() == 0;
        }
        return true;
    }
    if (HasFlag(kIndexEdit))
        return pEdit->GetInt() == -1;
    if (pEdit->GetType() == ZEL_TYPE_INTEGER)
        return pEdit->GetInt() == 0;
    if (const CSplineProperty* pCurve = GetEditCurve())
    {
        // A reshaped profile is an edit even while the curve's number is still 0.
        const ZelBezierSpline* pProfile = pCurve->GetProfileCurve();
        if (pProfile != nullptr && !pProfile->IsDefault())
            return false;
        return pCurve->GetCurveValue() == 0.0f;
    }
    // A plain Boolean edit is at rest when false (its value never equals a Real).
    if (pEdit->GetType() == ZEL_TYPE_BOOLEAN)
        return !pEdit->GetBool();
    return pEdit->GetValue() == ZelVariant::FromFloat(0.0f);
}

// Goes by what the properties report through IsChanged, not by the rest values of IsUnedited. In a
// multi-property one changed cell is enough.
bool NodePropertyRecord::HasEdit() const
{
    const ZelProperty* pEdit = GetEditProperty();
    if (pEdit == nullptr)
        return false;
    if (pEdit->IsMultiProperty())
    {
        for (const ZelProperty* pCell : static_cast<const ZelMultiProperty*>(pEdit)->GetAllChildren())
        {
            if (pCell != nullptr && pCell->IsChanged())
                return true;
        }
        return false;
    }
    return pEdit->IsChanged();
}

// An edit's text replaces the own text, except for a curve edit, which shows the own value.
std::string NodePropertyRecord::GetText() const
{
    const ZelProperty* pEdit = GetEditProperty();
    if (pEdit != nullptr && GetEditCurve() == nullptr)
        return pEdit->GetString();
    return m_value.GetText();
}

float NodePropertyRecord::EvaluateProfile(HostConsole& console, float t) const
{
    const ZelProperty* pEdit = GetEditProperty();
    if (pEdit == nullptr)
        return m_pCurve != nullptr ? m_pCurve->Evaluate(t) : 1.0f;
    CSplineProperty* pCurve = GetEditCurve();
    if (pCurve == nullptr)
    {
        ZelPrintf(&console, "<error>[INTERNAL ERROR]Property '%s' improperly treated as curve.\n", pEdit->GetName());
        return 0.0f;
    }
    // Enables the profile spline instead of just fetching it as EvaluateCurve does, so this const
    // reader can change the edit property.
    ZelBezierSpline* pProfile = pCurve->EnableProfileSpline();
    if (m_pCurve == nullptr)
    {
        ZelPrintf(&console, "<error>[INTERNAL ERROR]Property '%s' improperly treated as curve.\n", pEdit->GetName());
        return pProfile->Evaluate(t);
    }
    return pProfile->Evaluate(t, m_pCurve);
}

// Looks up x in the own curve combined with the profile, then in whichever of the two exists, and
// returns x itself when there is neither. A non-curve edit is ignored without a message.
float NodePropertyRecord::EvaluateCurve(float x) const
{
    ZelBezierSpline* pProfile = nullptr;
    if (const CSplineProperty* pCurve = GetEditCurve())
        pProfile = pCurve->GetProfileCurve();
    if (m_pCurve != nullptr)
        return m_pCurve->FindValue(x, pProfile);
    if (pProfile != nullptr)
        return pProfile->FindValue(x);
    return x;
}

float NodePropertyRecord::SampleDistribution(HostConsole& console, float x) const
{
    if (const CSplineProperty* pCurve = GetEditCurve())
        return pCurve->ProfileInverse(x, m_pCurve);
    if (const ZelProperty* pEdit = GetEditProperty())
    {
        ZelPrintf(&console, "<error>[INTERNAL ERROR]Property '%s' improperly treated as curve.\n", pEdit->GetName());
        return x;
    }
    if (m_pCurve != nullptr)
        return m_pCurve->SampleInverse(x);
    ZelPrintf(&console, "<error>[INTERNAL ERROR] COffsetProperty::ComputeDistributionImmediate()\n");
    return x;
}

// Tries its sources in the order of SampleDistribution. On both error paths out is left as the
// caller passed it.
void NodePropertyRecord::GetCurvePoints(HostConsole& console, unsigned nCount, std::vector<float>& out) const
{
    if (const CSplineProperty* pCurve = GetEditCurve())
    {
        pCurve->ProfileDistribution(nCount, out, m_pCurve);
        return;
    }
    if (const ZelProperty* pEdit = GetEditProperty())
    {
        ZelPrintf(&console, "<error>[INTERNAL ERROR]Property '%s' improperly treated as curve.\n", pEdit->GetName());
        return;
    }
    if (m_pCurve != nullptr)
    {
        m_pCurve->GetCachedDistribution(nCount, out);
        return;
    }
    ZelPrintf(&console, "<error>[INTERNAL ERROR]Property improperly treated as curve.\n");
}
