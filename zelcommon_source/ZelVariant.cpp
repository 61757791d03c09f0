/*
 * Manages a tagged union in which the type code alone tells whether the bits are a plain value or
 * an owned heap string. A step that changes the code therefore has to free or create the string
 * along with it: SetType does this for the setters, Clear and CopyFrom for assignment. The
 * factories start from an Uninitialized value and go through the setters. The getters switch on
 * the code and convert on the fly, leaving the stored value as it is.
 */
#include "ZelVariant.h"

#include "StringToFloat.h"
#include "ZelNumberText.h"
#include "ZelSysApp.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <utility>

// Conversions (row: stored type; column: the view asked for):
//
//   stored      GetBool                 GetInt                 GetFloat        GetText
//   Boolean     itself                  0 or 1                 0.0 or 1.0      "true"/"false"
//   Integer     not 0                   itself                 converted       "%d"
//   Real        not 0.0 (NaN: true)     truncated toward 0     itself          "%g" (as double)
//   texts       "1" or "true" (any case) StringToFloat, truncated StringToFloat the text
//   Color       false                   0                      0.0             ""
//   objects     false                   0                      0.0             ""

namespace
{
// Truncation toward zero that stays defined for values beyond the int range
// (they saturate) and for NaN (0).
int32_t TruncateToInt(float fValue)
{
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(fValue))
        return 0;
    // As a float this constant is 2147483648, so the test catches exactly the values too big for
    // the cast. The next smaller float, 2147483520, is still cast.
    if (fValue >= 2147483647.0f)
        return INT32_MAX;
    if (fValue <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(fValue);
}

bool IsTrueText(const std::string& strText)
{
    // The size keeps a text with a zero byte after "true" false.
    return strText == "1" || (strText.size() == 4 && ZelParseBool(strText.c_str()));
}

std::string IntToText(int32_t nValue)
{
    // The longest result, "-2147483648", has 11 characters, so the conversion cannot run out of
    // room. to_chars writes no terminating zero, hence the string is built from the end pointer.
    char acBuffer[16];
    const auto result = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), nValue);
    return std::string(acBuffer, result.ptr);
}

// "%g" of the value widened to double, with '.' whatever the locale.
std::string RealToText(float fValue)
{
    char acBuffer[64];
    // Six significant digits hide the noise of widening (0.1f gives "0.1") but also lose digits:
    // 1234567.0f gives "1.23457e+06".
    const auto result = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), static_cast<double>(fValue),
                                      std::chars_format::general, 6);
    return std::string(acBuffer, result.ptr);
}
} // namespace

// Expects a freshly constructed variant, because it overwrites the union without freeing anything.
// Object types need no branch: the constructor has already zeroed the bits, which is their null.
void ZelVariant::InitDefault(uint32_t uiType)
{
    if (!ZelIsValueType(uiType))
    {
        ZelPrintf(ZelSysApp::Instance(), "<error> ZelVariant cannot hold type [%u]\n", uiType);
        return;
    }
    m_uiType = uiType;
    if (ZelIsTextType(uiType))
        m_pText = new std::string();
    else if (uiType == ZEL_TYPE_COLOR)
        m_uiColor = 0xFFFFFFFFu;
}

ZelVariant::ZelVariant(const char* pText) : m_uiType(ZEL_TYPE_STRING), m_ulRaw(0)
{
    m_pText = new std::string(pText != nullptr ? pText : "");
}

ZelVariant::ZelVariant(const std::string& strText) : m_uiType(ZEL_TYPE_STRING), m_ulRaw(0)
{
    m_pText = new std::string(strText);
}

ZelVariant& ZelVariant::AssignWithText(const ZelVariant& other)
{
    // On self-assignment Clear would free the very text CopyFrom is about to read.
    if (this != &other)
    {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

ZelVariant& ZelVariant::operator=(ZelVariant&& other) noexcept
{
    if (this != &other)
    {
        Clear();
        m_uiType = other.m_uiType;
        m_ulRaw = other.m_ulRaw;
        // Resetting the source's code hands over the string: its destructor deletes only under a
        // text code, so the text is freed once.
        other.m_uiType = ZEL_TYPE_UNINITIALIZED;
        other.m_ulRaw = 0;
    }
    return *this;
}

void ZelVariant::Clear()
{
    // The code must be tested before it is reset, as nothing else marks the bits as an owned
    // string.
    if (ZelIsTextType(m_uiType))
        delete m_pText;
    m_uiType = ZEL_TYPE_UNINITIALIZED;
    m_ulRaw = 0;
}

// Frees nothing, so the target must not own a text at this point; AssignWithText calls Clear
// first.
void ZelVariant::CopyFrom(const ZelVariant& other)
{
    m_uiType = other.m_uiType;
    if (ZelIsTextType(other.m_uiType))
        m_pText = new std::string(*other.m_pText);
    else
        m_ulRaw = other.m_ulRaw;
}

ZelVariant ZelVariant::FromBool(bool bValue)
{
    ZelVariant value;
    value.SetBool(bValue);
    return value;
}

ZelVariant ZelVariant::FromInt(int32_t nValue)
{
    ZelVariant value;
    value.SetInt(nValue);
    return value;
}

ZelVariant ZelVariant::FromFloat(float fValue)
{
    ZelVariant value;
    value.SetFloat(fValue);
    return value;
}

ZelVariant ZelVariant::FromColor(uint32_t uiColor)
{
    ZelVariant value;
    value.SetColor(uiColor);
    return value;
}

ZelVariant ZelVariant::FromText(uint32_t uiTextType, const std::string& strText)
{
    ZelVariant value;
    value.SetText(strText, uiTextType);
    return value;
}

// A code that is no object type leaves the result Uninitialized, since SetObject then stores
// nothing.
ZelVariant ZelVariant::FromObject(uint32_t uiObjectType, void* pObject)
{
    ZelVariant value;
    value.SetObject(uiObjectType, pObject);
    return value;
}

// Relabels the bits without converting them: an Integer 1 turned into a Color reads 0x00000001,
// and turned into a Real it is a tiny fraction, not 1.0.
void ZelVariant::SetType(uint32_t uiType)
{
    if (uiType == m_uiType)
        return;
    const bool bWasText = ZelIsTextType(m_uiType);
    if (bWasText)
    {
        delete m_pText;
        m_ulRaw = 0; // no stale pointer bits behind a number
    }
    // A pointer is never made from number bits.
    if (ZelIsObjectType(uiType) && !ZelIsObjectType(m_uiType))
        m_ulRaw = 0;
    m_uiType = uiType;
    if (ZelIsTextType(uiType))
        m_pText = new std::string();
}

bool ZelVariant::GetBool() const
{
    switch (m_uiType)
    {
    case ZEL_TYPE_BOOLEAN: return m_bBool != 0;
    case ZEL_TYPE_INTEGER: return m_nInt != 0;
    case ZEL_TYPE_REAL: return m_fReal != 0.0f; // NaN counts as true
    case ZEL_TYPE_STRING:
    case ZEL_TYPE_FILENAME:
    case ZEL_TYPE_FOLDER: return IsTrueText(*m_pText);
    default: return false;
    }
}

int32_t ZelVariant::GetInt() const
{
    switch (m_uiType)
    {
    case ZEL_TYPE_BOOLEAN: return m_bBool != 0 ? 1 : 0;
    case ZEL_TYPE_INTEGER: return m_nInt;
    case ZEL_TYPE_REAL: return TruncateToInt(m_fReal);
    case ZEL_TYPE_STRING:
    case ZEL_TYPE_FILENAME:
    // The number passes through a float, so large whole numbers can change: 16777217 has no exact
    // float.
    case ZEL_TYPE_FOLDER: return TruncateToInt(StringToFloat(m_pText->c_str()));
    default: return 0;
    }
}

float ZelVariant::GetFloat() const
{
    switch (m_uiType)
    {
    case ZEL_TYPE_BOOLEAN: return m_bBool != 0 ? 1.0f : 0.0f;
    case ZEL_TYPE_INTEGER: return static_cast<float>(m_nInt);
    case ZEL_TYPE_REAL: return m_fReal;
    case ZEL_TYPE_STRING:
    case ZEL_TYPE_FILENAME:
    case ZEL_TYPE_FOLDER: return StringToFloat(m_pText->c_str());
    default: return 0.0f;
    }
}

std::string ZelVariant::GetText() const
{
    if (ZelIsTextType(m_uiType))
        return *m_pText;
    return ToString();
}

std::string ZelVariant::ToString() const
{
    switch (m_uiType)
    {
    case ZEL_TYPE_BOOLEAN: return m_bBool != 0 ? "true" : "false";
    case ZEL_TYPE_INTEGER: return IntToText(m_nInt);
    case ZEL_TYPE_REAL: return RealToText(m_fReal);
    default: return std::string();
    }
}

uint32_t ZelVariant::GetRawBits() const
{
    // An Integer -1 comes out as 0xFFFFFFFF.
    if (m_uiType == ZEL_TYPE_INTEGER)
        return static_cast<uint32_t>(m_nInt);
    if (m_uiType == ZEL_TYPE_COLOR)
        return m_uiColor;
    return 0;
}

void* ZelVariant::GetObject() const
{
    return ZelIsObjectType(m_uiType) ? m_pObject : nullptr;
}

void ZelVariant::SetText(const std::string& strText, uint32_t uiTextType)
{
    // m_pText is valid after this call either way: a new text code brings an empty string, an
    // unchanged one keeps the string it has.
    SetType(ZelIsTextType(uiTextType) ? uiTextType : static_cast<uint32_t>(ZEL_TYPE_STRING));
    *m_pText = strText;
}

void ZelVariant::SetObject(uint32_t uiObjectType, void* pObject)
{
    if (!ZelIsObjectType(uiObjectType))
        return;
    // Has to come before the pointer is stored, which would otherwise overwrite the address of a
    // text still to be freed.
    SetType(uiObjectType);
    m_pObject = pObject;
}

bool ZelVariant::operator==(const ZelVariant& other) const
{
    // Nothing is converted for the comparison: Integer 1 differs from Real 1.0, and a String from
    // a Filename with the same characters.
    if (m_uiType != other.m_uiType)
        return false;
    switch (m_uiType)
    {
    case ZEL_TYPE_BOOLEAN: return m_bBool == other.m_bBool;
    case ZEL_TYPE_INTEGER: return m_nInt == other.m_nInt;
    case ZEL_TYPE_COLOR: return m_uiColor == other.m_uiColor;
    case ZEL_TYPE_REAL: return m_fReal == other.m_fReal; // NaN is never equal
    case ZEL_TYPE_STRING:
    case ZEL_TYPE_FILENAME:
    case ZEL_TYPE_FOLDER: return *m_pText == *other.m_pText;
    case ZEL_TYPE_INPUT_OBJECT:
    case ZEL_TYPE_DISPLAY_OBJECT:
    case ZEL_TYPE_DISPLAY_SYSTEM:
    case ZEL_TYPE_MANIPULATOR_OBJECT:
    case ZEL_TYPE_CONTAINER_OBJECT: return m_pObject == other.m_pObject;
    default:
        // Two default-constructed variants end up here, so they compare as unequal and operator!=
        // answers true.
        ZelPrintf(ZelSysApp::Instance(), "<error> Unknown type [%d] in ZelVariant::operator==()\n",
                  static_cast<int>(m_uiType));
        return false;
    }
}
