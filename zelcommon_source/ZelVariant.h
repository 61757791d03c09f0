#pragma once

#include "ZelPropertyType.h"

#include <cstdint>
#include <string>

// The tagged value inside a property: a type code (ZelPropertyType) and a
// Boolean, Integer, Real, packed Color, owned text (String, Filename, Folder)
// or a non-owned object pointer (codes 16-20). Copies copy the text, never
// share it. Conversions between the views follow one table (GetBool, GetInt,
// GetFloat, GetText) and never depend on the process locale.
class ZelVariant
{
public:
    // The trivial paths are inline: a tree's nodes make and free millions of
    // number values at a time.

    // An Uninitialized variant.
    ZelVariant() : m_ulRaw(0) {}
    // A variant holding the default of the type: false, 0, 0.0, an empty
    // text, opaque white (0xFFFFFFFF) or null. A code that is not a value type
    // is a programming error: it is reported and the variant stays Uninitialized.
    explicit ZelVariant(uint32_t uiType) : m_ulRaw(0)
    {
        if (uiType >= ZEL_TYPE_BOOLEAN && uiType <= ZEL_TYPE_REAL)
            m_uiType = uiType;
        else
            InitDefault(uiType);
    }
    // A String.
    explicit ZelVariant(const char* pText);
    explicit ZelVariant(const std::string& strText);
    ZelVariant(const ZelVariant& other) : m_uiType(other.m_uiType), m_ulRaw(other.m_ulRaw)
    {
        if (ZelIsTextType(m_uiType))
            m_pText = new std::string(*other.m_pText);
    }
    ZelVariant(ZelVariant&& other) noexcept : m_uiType(other.m_uiType), m_ulRaw(other.m_ulRaw)
    {
        other.m_uiType = ZEL_TYPE_UNINITIALIZED;
        other.m_ulRaw = 0;
    }
    ZelVariant& operator=(const ZelVariant& other)
    {
        if (ZelIsTextType(m_uiType) || ZelIsTextType(other.m_uiType))
            return AssignWithText(other);
        m_uiType = other.m_uiType;
        m_ulRaw = other.m_ulRaw;
        return *this;
    }
    ZelVariant& operator=(ZelVariant&& other) noexcept;
    ~ZelVariant()
    {
        if (ZelIsTextType(m_uiType))
            delete m_pText;
    }

    // Typed constructors for the common cases.
    static ZelVariant FromBool(bool bValue);
    static ZelVariant FromInt(int32_t nValue);
    static ZelVariant FromFloat(float fValue);
    static ZelVariant FromColor(uint32_t uiColor);
    static ZelVariant FromText(uint32_t uiTextType, const std::string& strText);
    static ZelVariant FromObject(uint32_t uiObjectType, void* pObject);

    uint32_t GetType() const { return m_uiType; }
    // Changes the code: leaving a text type frees the text, entering one
    // makes an empty text; the other value bits are not touched.
    void SetType(uint32_t uiType);

    // Views (see the conversion table in ZelVariant.cpp).
    bool GetBool() const;
    int32_t GetInt() const;
    float GetFloat() const;
    // The text of a text type, else the value as text ("true"/"false", "%d", "%g").
    std::string GetText() const;
    // GetText without the text row: the three text types answer "".
    std::string ToString() const;

    // Raw access: the stored 32 bits of an Integer or Color (0 for others),
    // and the stored pointer of an object type (null for others). An object is
    // read back as the same pointer type it was stored as.
    uint32_t GetRawBits() const;
    void* GetObject() const;

    // Stores a value of the given kind; the type becomes that kind.
    void SetBool(bool bValue)
    {
        if (m_uiType != ZEL_TYPE_BOOLEAN)
            SetType(ZEL_TYPE_BOOLEAN);
        m_bBool = bValue ? 1 : 0;
    }
    void SetInt(int32_t nValue)
    {
        if (m_uiType != ZEL_TYPE_INTEGER)
            SetType(ZEL_TYPE_INTEGER);
        m_nInt = nValue;
    }
    void SetFloat(float fValue)
    {
        if (m_uiType != ZEL_TYPE_REAL)
            SetType(ZEL_TYPE_REAL);
        m_fReal = fValue;
    }
    void SetColor(uint32_t uiColor)
    {
        if (m_uiType != ZEL_TYPE_COLOR)
            SetType(ZEL_TYPE_COLOR);
        m_uiColor = uiColor;
    }
    // uiTextType is String, Filename or Folder (anything else stores a String).
    void SetText(const std::string& strText, uint32_t uiTextType = ZEL_TYPE_STRING);
    // uiObjectType is one of the codes 16-20 (anything else stores nothing).
    void SetObject(uint32_t uiObjectType, void* pObject);

    // Different codes are unequal. Equal codes compare by value (Real: NaN is
    // never equal; texts exactly; objects by pointer). Any other code,
    // Uninitialized included, prints an error and answers false.
    bool operator==(const ZelVariant& other) const;
    bool operator!=(const ZelVariant& other) const { return !(*this == other); }

private:
    // The default of a type that is no number (see ZelVariant(uint32_t)).
    void InitDefault(uint32_t uiType);
    // Copy assignment where either side holds a text.
    ZelVariant& AssignWithText(const ZelVariant& other);
    void Clear();
    void CopyFrom(const ZelVariant& other);

    uint32_t m_uiType = ZEL_TYPE_UNINITIALIZED;
    union
    {
        uint8_t m_bBool;
        int32_t m_nInt;
        float m_fReal;
        uint32_t m_uiColor;
        std::string* m_pText; // owned; never null while the type is a text type
        void* m_pObject;      // not owned
        uint64_t m_ulRaw;
    };
};
