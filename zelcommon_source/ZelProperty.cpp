/*
 * Stores one typed value with its range, options, label and flags, and links it to a container.
 * The value getters first let a stale container recompute, then read; numeric reads are clamped
 * again on the way out. Setters compare with the stored value without refreshing, and only a
 * difference is written and passed to NotifyChanged, which tells the container. The declared type
 * is kept apart from the type of the stored value, so the two can differ.
 */
#include "ZelProperty.h"

#include "ZelPropertyContainer.h"
#include "ZelSysApp.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace
{
// A float bound as an int bound, defined for every float: beyond the int
// range it saturates, NaN counts as unbounded.
int32_t BoundToInt(float fBound, int32_t nUnbounded)
{
    if (std::isnan(fBound))
        return nUnbounded;
    // As a float this constant is 2147483648, and the next lower float is 2147483520, so whatever
    // passes both checks fits the cast below.
    if (fBound >= 2147483647.0f)
        return INT32_MAX;
    if (fBound <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(fBound);
}

uint32_t ComponentToByte(float fComponent)
{
    // Truncated toward zero; values outside 0..1 (and NaN) are clamped to the
    // byte instead of spilling into the neighbouring channels.
    const float fScaled = fComponent * 255.0f;
    if (!(fScaled > 0.0f))
        return 0;
    if (fScaled >= 255.0f)
        return 255;
    // A component of 0.5 scales to 127.5 and becomes 127.
    return static_cast<uint32_t>(fScaled);
}
} // namespace

ZelProperty::ZelProperty(const char* pName, ZelPropertyContainer* pContainer, uint32_t uiType, bool bPersistent)
    : m_value(uiType),
      m_pContainer(pContainer),
      m_fMinimum(uiType == ZEL_TYPE_BOOLEAN ? 0.0f : -FLT_MAX),
      m_fMaximum(uiType == ZEL_TYPE_BOOLEAN ? 1.0f : FLT_MAX),
      m_uiDeclaredType(uiType)
{
    m_uiFlags = kFlagEnabled | kFlagLinked | kFlagChanged;
    if (bPersistent)
        m_uiFlags |= kFlagPersistent;
    m_uiFlags2 = kFlag2Basic;
    // The qualified call bypasses the container's check for a free name, which the property's own
    // SetName makes.
    ZelBase::SetName(pName);
}

ZelProperty::~ZelProperty() = default;

bool ZelProperty::SetName(const char* pName)
{
    // A taken name is refused and the old one stays; without a live container there is nothing to
    // check against.
    ZelPropertyContainer* pContainer = GetContainer();
    if (pContainer != nullptr && !pContainer->IsPropertyNameFree(this, pName != nullptr ? pName : ""))
        return false;
    return ZelBase::SetName(pName);
}

// --- reads -------------------------------------------------------------------

void ZelProperty::EnsureUpToDate() const
{
    // A read of an up-to-date container writes nothing, so the compute's
    // workers may read one property at the same time.
    ZelPropertyContainer* pContainer = GetContainer();
    if (!IsLinked() || pContainer == nullptr || !pContainer->NeedsUpdate())
        return;
    // Stops recursion when UpdateProperties reads this same property while the container is marked
    // stale again; that inner read gets the value as it stands.
    if ((m_uiFlags & kFlagRefreshing) != 0)
        return;
    m_uiFlags |= kFlagRefreshing;
    // Cleared before the update runs, so that properties read during it find the container current
    // and do not start another update.
    pContainer->SetContainerFlagBits(ZelPropertyContainer::kFlagNeedsUpdate, false);
    pContainer->UpdateProperties();
    m_uiFlags &= static_cast<uint8_t>(~kFlagRefreshing);
}

bool ZelProperty::GetBool() const
{
    EnsureUpToDate();
    return m_value.GetBool();
}

int32_t ZelProperty::ClampInt(int32_t nValue) const
{
    // An unbounded minimum gives -2147483647, so INT32_MIN is raised by one unless an explicit
    // bound reaches down to it.
    const int32_t nLower = (m_fMinimum == -FLT_MAX) ? -2147483647 : BoundToInt(m_fMinimum, -2147483647);
    const int32_t nUpper = (m_fMaximum == FLT_MAX) ? 2147483647 : BoundToInt(m_fMaximum, 2147483647);
    // The lower bound wins when the two cross.
    const int32_t nLimited = nValue < nUpper ? nValue : nUpper;
    // With minimum 10 and maximum 5, a value of 7 is first cut to 5 and then raised to 10.
    return nLimited > nLower ? nLimited : nLower;
}

int32_t ZelProperty::GetInt() const
{
    EnsureUpToDate();
    return ClampInt(m_value.GetInt());
}

double ZelProperty::GetFloat() const
{
    EnsureUpToDate();
    // Only the returned copy is limited, so widening the range later brings the stored value back
    // into view. A NaN passes both comparisons unchanged.
    double dValue = m_value.GetFloat();
    if (dValue > m_fMaximum)
        dValue = m_fMaximum;
    if (dValue < m_fMinimum)
        dValue = m_fMinimum;
    return dValue;
}

uint32_t ZelProperty::ColorView() const
{
    // These two types hand over their 32 bits as they are, so a colour with a high alpha byte
    // never passes through a signed conversion.
    if (m_value.GetType() == ZEL_TYPE_COLOR || m_value.GetType() == ZEL_TYPE_INTEGER)
        return m_value.GetRawBits();
    return static_cast<uint32_t>(m_value.GetInt());
}

uint32_t ZelProperty::GetColor() const
{
    EnsureUpToDate();
    return ColorView();
}

std::string ZelProperty::GetString() const
{
    EnsureUpToDate();
    return m_value.GetText();
}

ZelVariant ZelProperty::GetValue() const
{
    EnsureUpToDate();
    return m_value;
}

// --- writes ------------------------------------------------------------------

bool ZelProperty::SetBool(bool bValue)
{
    // A stored value that already reads the same is left alone, including its type, and nobody is
    // notified.
    if (m_value.GetBool() == bValue)
        return true;
    m_value.SetBool(bValue);
    NotifyChanged();
    return true;
}

bool ZelProperty::SetInt(int32_t nValue)
{
    // The comparison uses the value before clamping: with range 0 to 10 and 10 stored, SetInt(15)
    // stores 10 again and still notifies.
    if (m_value.GetInt() == nValue)
        return true;
    m_value.SetInt(ClampInt(nValue));
    NotifyChanged();
    return true;
}

bool ZelProperty::SetFloat(double dValue)
{
    if (static_cast<double>(m_value.GetFloat()) == dValue)
        return true;
    // Limited to the maximum, then raised to the minimum: a NaN is never below
    // the maximum and so becomes it.
    double dStored = dValue < m_fMaximum ? dValue : m_fMaximum;
    dStored = dStored > m_fMinimum ? dStored : m_fMinimum;
    m_value.SetFloat(static_cast<float>(dStored));
    NotifyChanged();
    return true;
}

bool ZelProperty::SetColor(uint32_t uiColor)
{
    if (ColorView() == uiColor)
        return true;
    m_value.SetColor(uiColor);
    NotifyChanged();
    return true;
}

bool ZelProperty::SetColorRgba(float fRed, float fGreen, float fBlue, float fAlpha)
{
    // Alpha takes the top byte and red the lowest, so opaque red (1, 0, 0, 1) packs to 0xFF0000FF.
    const uint32_t uiColor = (ComponentToByte(fAlpha) << 24) | (ComponentToByte(fBlue) << 16) |
                             (ComponentToByte(fGreen) << 8) | ComponentToByte(fRed);
    return SetColor(uiColor);
}

bool ZelProperty::SetString(const std::string& strValue)
{
    if (m_value.GetText() == strValue)
        return true;
    m_value.SetText(strValue, ZEL_TYPE_STRING);
    NotifyChanged();
    return true;
}

bool ZelProperty::StoreObject(uint32_t uiObjectType, void* pObject)
{
    // A value of another type counts as no object, so storing null over it changes nothing and
    // sends no notification.
    void* pCurrent = (m_value.GetType() == uiObjectType) ? m_value.GetObject() : nullptr;
    if (pCurrent == pObject)
        return true;
    m_value.SetObject(uiObjectType, pObject);
    NotifyChanged();
    return true;
}

bool ZelProperty::SetObject(ZelInput* pObject)
{
    // The cast drops the pointer's class, so the type tag stored with it is what tells the three
    // kinds of object apart.
    return StoreObject(ZEL_TYPE_INPUT_OBJECT, static_cast<void*>(pObject));
}

bool ZelProperty::SetObject(ZelDisplayObject* pObject)
{
    return StoreObject(ZEL_TYPE_DISPLAY_OBJECT, static_cast<void*>(pObject));
}

bool ZelProperty::SetObject(ZelDisplaySystem* pObject)
{
    return StoreObject(ZEL_TYPE_DISPLAY_SYSTEM, static_cast<void*>(pObject));
}

bool ZelProperty::SetValue(const ZelVariant& value)
{
    // Replaces value and type together without applying the range; GetInt and GetFloat still limit
    // what they return, while GetValue returns it unclamped.
    if (m_value == value)
        return true;
    m_value = value;
    NotifyChanged();
    return true;
}

// --- type, range, options, label ----------------------------------------------

void ZelProperty::SetType(uint32_t uiType)
{
    // Pending updates run under the old declared type. The stored value is not converted
    // afterwards.
    EnsureUpToDate();
    m_uiDeclaredType = uiType;
}

void ZelProperty::SetClamp(int nMinimum, int nMaximum)
{
    // A mismatched type only prints a warning; the bounds are stored regardless.
    if (m_uiDeclaredType != ZEL_TYPE_INTEGER)
    {
        ZelPrintf(ZelSysApp::Instance(),
                  "<warning> Integer version of ZelProperty::SetClamp called on property [%s] of type [%s]\n",
                  GetFullName().c_str(), ZelPropertyTypeName(m_uiDeclaredType));
    }
    // Bounds are kept as floats, so integers beyond 2^24 may be rounded: 16777217 becomes
    // 16777216. The stored value is not adjusted here.
    m_fMinimum = static_cast<float>(nMinimum);
    m_fMaximum = static_cast<float>(nMaximum);
}

void ZelProperty::SetClamp(float fMinimum, float fMaximum)
{
    if (m_uiDeclaredType != ZEL_TYPE_REAL)
    {
        ZelPrintf(ZelSysApp::Instance(),
                  "<warning> Double/float version of ZelProperty::SetClamp called on property [%s] of type [%s]\n",
                  GetFullName().c_str(), ZelPropertyTypeName(m_uiDeclaredType));
    }
    m_fMinimum = fMinimum;
    m_fMaximum = fMaximum;
}

int ZelProperty::GetClamp(float& fMinimum, float& fMaximum) const
{
    fMinimum = m_fMinimum;
    fMaximum = m_fMaximum;
    // Bit 1 reports a lower bound and bit 2 an upper one, so a range of 0 to 10 answers 3 and an
    // unlimited property 0.
    int nBits = 0;
    if (m_fMinimum > -FLT_MAX)
        nBits |= 1;
    if (m_fMaximum < FLT_MAX)
        nBits |= 2;
    return nBits;
}

bool ZelProperty::HasOptions() const
{
    // Options survive a change of declared type but stay hidden until it is Integer again.
    return m_uiDeclaredType == ZEL_TYPE_INTEGER && m_pOptions != nullptr && !m_pOptions->m_vNames.empty();
}

bool ZelProperty::GetOptions(std::vector<std::string>& names, std::vector<int32_t>& values) const
{
    if (!HasOptions())
        return false;
    names = m_pOptions->m_vNames;
    values = m_pOptions->m_vValues;
    return true;
}

bool ZelProperty::SetOptions(const std::vector<std::string>& names, const std::vector<int32_t>& values)
{
    if (m_uiDeclaredType != ZEL_TYPE_INTEGER)
        return false;
    if (m_pOptions == nullptr)
        m_pOptions = std::make_unique<Options>();
    m_pOptions->m_vNames = names;
    m_pOptions->m_vValues = values;
    return true;
}

void ZelProperty::SetLabel(const std::string& strLabel)
{
    // An empty text keeps the present label, so a label once set can be replaced but not cleared
    // this way.
    if (strLabel.empty())
        return;
    if (m_pLabel == nullptr)
        m_pLabel = std::make_unique<std::string>(strLabel);
    else
        *m_pLabel = strLabel;
}

std::string ZelProperty::GetLabel() const
{
    return m_pLabel != nullptr ? *m_pLabel : std::string(GetName());
}

std::string_view ZelProperty::GetLabelView() const
{
    // The view borrows its text without copying, so it must not be kept across a SetLabel call or
    // past the property's life.
    return m_pLabel != nullptr ? std::string_view(*m_pLabel) : std::string_view(GetName());
}

std::string ZelProperty::GetFullName() const
{
    ZelPropertyContainer* pContainer = GetContainer();
    std::string strFullName = pContainer != nullptr ? pContainer->GetName() : "(no container)";
    strFullName += '.';
    strFullName += GetName();
    return strFullName;
}

bool ZelProperty::GetDisplayRange(float& fLow, float& fHigh) const
{
    fLow = 0.0f;
    fHigh = 1.0f;
    return true;
}

// --- container, flags ------------------------------------------------------------

ZelPropertyContainer* ZelProperty::GetContainer() const
{
    // A container being destroyed is treated as absent, which keeps refreshes, name checks and
    // notifications from calling into it during teardown.
    if (m_pContainer == nullptr || m_pContainer->IsDestroying())
        return nullptr;
    return m_pContainer;
}

bool ZelProperty::IsAction() const
{
    ZelPropertyContainer* pContainer = GetContainer();
    return pContainer != nullptr && pContainer->IsActionProperty(const_cast<ZelProperty*>(this));
}

void ZelProperty::GetCompanionProperties(std::vector<ZelProperty*>& companions) const
{
    companions.clear();
}

bool ZelProperty::IsChanged() const
{
    return (m_uiFlags & kFlagChanged) != 0;
}

void ZelProperty::SetEnabled(bool bEnabled)
{
    SetFlagBits(kFlagEnabled, bEnabled);
}

void ZelProperty::SetFlagBits(uint8_t uiMask, bool bOn)
{
    if (bOn)
        m_uiFlags |= uiMask;
    else
        m_uiFlags &= static_cast<uint8_t>(~uiMask);
}

void ZelProperty::SetFlag2Bits(uint8_t uiMask, bool bOn)
{
    if (bOn)
        m_uiFlags2 |= uiMask;
    else
        m_uiFlags2 &= static_cast<uint8_t>(~uiMask);
}

void ZelProperty::NotifyChanged()
{
    ZelPropertyContainer* pContainer = GetContainer();
    // An unlinked property keeps its new value but neither gains the changed flag nor informs the
    // container.
    if (pContainer == nullptr || !IsLinked())
        return;
    // Set before propagation, so that code reached by it already sees the property as changed.
    SetChanged(true);
    const int nKind = pContainer->IsActionProperty(this) ? ZelPropertyContainer::kChangeAction
                                                         : ZelPropertyContainer::kChangeValue;
    ZelPropertyContainer::PropagateChange(pContainer, nKind, this);
}
