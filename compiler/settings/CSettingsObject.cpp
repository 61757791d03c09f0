#include "settings/CSettingsObject.h"

#include "ZelNumberText.h"
#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "ZelSysApp.h"

#include <cstdio>

namespace
{
const char* const kPropertyElement = "Property";
const char* const kNameAttribute = "Name";
const char* const kValueAttribute = "Value";
// A name no property bears, for a "Property" element without "Name".
const char* const kUnknownName = "&&UNKNOWN&&";
// The marker of a switched-off texture layer, kept as it is.
const char* const kDisabledPath = "<DISABLED>";

// The default that tells a missing "Value" from a present one: an attribute
// text never holds a NUL character.
const std::string& MissingText()
{
    static const std::string s_strMissing(1, '\0');
    return s_strMissing;
}

bool EqualsIgnoringCase(const std::string& strText, const char* pWord)
{
    size_t i = 0;
    for (; pWord[i] != '\0'; ++i)
    {
        if (i >= strText.size())
            return false;
        char c = strText[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != pWord[i])
            return false;
    }
    return i == strText.size();
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text as a hexadecimal number, as "0x" put in front of it reads:
// leading blanks skipped, digits up to the first other character, the low 32
// bits kept. False when no digit starts the text.
bool ParseColorText(const std::string& strText, uint32_t& uiColor)
{
    size_t i = 0;
    while (i < strText.size() && (strText[i] == ' ' || strText[i] == '\t' || strText[i] == '\n' || strText[i] == '\r'))
        ++i;
    uint32_t uiValue = 0;
    bool bAnyDigit = false;
    for (; i < strText.size(); ++i)
    {
        const int nDigit = HexDigit(strText[i]);
        if (nDigit < 0)
            break;
        uiValue = (uiValue << 4) | static_cast<uint32_t>(nDigit);
        bAnyDigit = true;
    }
    if (bAnyDigit)
        uiColor = uiValue;
    return bAnyDigit;
}

std::string FormatColorText(uint32_t uiColor)
{
    char acText[16];
    std::snprintf(acText, sizeof(acText), "%x", static_cast<unsigned>(uiColor));
    return acText;
}

// Without an application the paths pass unchanged.
std::string ToRelativePath(const std::string& strPath)
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return pApp != nullptr ? pApp->MakeRelativePath(strPath.c_str()) : strPath;
}

std::string ToAbsolutePath(const std::string& strPath)
{
    ZelSysApp* pApp = ZelSysApp::Instance();
    return pApp != nullptr ? pApp->MakeAbsolutePath(strPath.c_str()) : strPath;
}

// The "Value" text of a property; false for a type the settings files do not
// carry (the element then holds "Name" only).
bool EncodeValue(const ZelProperty& property, std::string& strValue)
{
    switch (property.GetType())
    {
    case ZEL_TYPE_BOOLEAN:
        strValue = property.GetBool() ? "true" : "false";
        return true;
    case ZEL_TYPE_INTEGER:
        strValue = ZelFormatInt(property.GetInt());
        return true;
    case ZEL_TYPE_REAL:
        strValue = ZelFormatReal(property.GetFloat());
        return true;
    case ZEL_TYPE_STRING:
        strValue = property.GetString();
        return true;
    case ZEL_TYPE_FILENAME:
    case ZEL_TYPE_FOLDER:
    {
        // A path equal to the settings file's folder comes back empty: ".".
        const std::string strPath = property.GetString();
        strValue = strPath.empty() ? std::string() : ToRelativePath(strPath);
        if (!strPath.empty() && strValue.empty())
            strValue = ".";
        return true;
    }
    case ZEL_TYPE_COLOR:
        strValue = FormatColorText(property.GetColor());
        return true;
    default:
        return false;
    }
}
} // namespace

CSettingsObject::CSettingsObject() = default;

CSettingsObject::~CSettingsObject() = default;

void CSettingsObject::Destroy(CSettingsObject* pObject)
{
    if (pObject == nullptr)
        return;
    pObject->Delete();
    delete pObject;
}

ZelGuid CSettingsObject::GetClassId() const
{
    return ZelGuid();
}

const char* CSettingsObject::GetTypeName() const
{
    return "";
}

bool CSettingsObject::IsPropertyEnabled(ZelProperty* pProperty) const
{
    (void)pProperty;
    return true;
}

void CSettingsObject::PostRead(int32_t nVersionMajor, int32_t nVersionMinor)
{
    (void)nVersionMajor;
    (void)nVersionMinor;
}

std::string CSettingsObject::GetElementName() const
{
    std::string strName = GetName();
    for (char& c : strName)
    {
        if (c == ' ')
            c = '_';
    }
    return strName;
}

ZelProperty* CSettingsObject::GetPropertyByNumber(size_t nNumber) const
{
    return nNumber < m_vPropertyList.size() ? m_vPropertyList[nNumber] : nullptr;
}

ZelProperty* CSettingsObject::CreateNumberedProperty(const char* pName, uint32_t uiType, bool bPersistent)
{
    ZelProperty* pProperty = CreateProperty(pName, uiType, bPersistent);
    m_vPropertyList.push_back(pProperty);
    return pProperty;
}

void CSettingsObject::CreateNumberedProperties(const SPropertyDef* pTable, size_t nCount, bool bPersistent)
{
    for (size_t i = 0; i < nCount; ++i)
        CreateNumberedProperty(pTable[i].m_pName, pTable[i].m_uiType, bPersistent);
}

void CSettingsObject::AttachOptions(size_t nNumber, const std::vector<std::string>& names,
                                    const std::vector<int32_t>& values)
{
    ZelProperty* pProperty = GetPropertyByNumber(nNumber);
    if (pProperty == nullptr || names.empty() || !pProperty->SetOptions(names, values))
        return;
    int32_t nLowest = 0;
    int32_t nHighest = 0;
    for (size_t i = 0; i < names.size(); ++i)
    {
        const int32_t nValue = i < values.size() ? values[i] : static_cast<int32_t>(i);
        if (i == 0 || nValue < nLowest)
            nLowest = nValue;
        if (i == 0 || nValue > nHighest)
            nHighest = nValue;
    }
    pProperty->SetClamp(static_cast<int>(nLowest), static_cast<int>(nHighest));
}

void CSettingsObject::SetAllEditable(bool bEditable)
{
    for (ZelProperty* pProperty : m_vPropertyList)
    {
        if (pProperty != nullptr)
            pProperty->SetEnabled(bEditable);
    }
}

void CSettingsObject::WriteXml(ZelMasterXMLInterface& xml)
{
    if (!xml.AddChild(GetElementName().c_str()))
        return;
    WriteProperties(xml);
    xml.ToParent();
}

void CSettingsObject::ReadXml(ZelMasterXMLInterface& xml)
{
    if (!xml.ToChild(GetElementName().c_str()))
        return;
    ReadProperties(xml);
    xml.ToParent();
}

void CSettingsObject::WriteProperty(ZelProperty* pProperty, ZelMasterXMLInterface& xml)
{
    if (pProperty == nullptr || !IsPropertyEnabled(pProperty) || !pProperty->IsPersistent() ||
        IsActionProperty(pProperty))
        return;
    // The value first: its read may bring the object up to date.
    std::string strValue;
    const bool bHasValue = EncodeValue(*pProperty, strValue);
    if (!xml.AddChild(kPropertyElement))
        return;
    xml.WriteAttributeString(kNameAttribute, pProperty->GetName());
    if (bHasValue)
        xml.WriteAttributeString(kValueAttribute, strValue);
    xml.ToParent();
}

void CSettingsObject::WriteProperties(ZelMasterXMLInterface& xml)
{
    for (ZelProperty* pProperty : m_vPropertyList)
    {
        if (pProperty != nullptr && !IsActionProperty(pProperty))
            WriteProperty(pProperty, xml);
    }
}

void CSettingsObject::ReadProperty(ZelProperty* pProperty, ZelMasterXMLInterface& xml)
{
    if (pProperty == nullptr || !pProperty->IsPersistent() || IsActionProperty(pProperty))
        return;
    // Only setters run here, and they never bring the object up to date: a
    // read runs no UpdateFromProperties, and an update that was pending stays
    // pending. A value that differs marks the object, as any edit does.
    const std::string strValue = xml.ReadAttributeString(kValueAttribute, MissingText());
    const bool bMissing = strValue == MissingText();
    switch (pProperty->GetType())
    {
    case ZEL_TYPE_BOOLEAN:
        if (!bMissing)
            pProperty->SetBool(EqualsIgnoringCase(strValue, "true"));
        break;
    case ZEL_TYPE_INTEGER:
        if (!bMissing)
            pProperty->SetInt(ZelParseInt(strValue.c_str()));
        break;
    case ZEL_TYPE_REAL:
        if (!bMissing)
            pProperty->SetFloat(ZelParseReal(strValue.c_str()));
        break;
    case ZEL_TYPE_STRING:
        if (!bMissing)
            pProperty->SetString(strValue);
        break;
    case ZEL_TYPE_FILENAME:
    case ZEL_TYPE_FOLDER:
        if (bMissing)
            pProperty->SetString(std::string());
        else if (strValue == kDisabledPath)
            pProperty->SetString(strValue);
        else if (!strValue.empty())
            pProperty->SetString(ToAbsolutePath(strValue));
        break;
    case ZEL_TYPE_COLOR:
    {
        uint32_t uiColor = 0;
        if (!bMissing && ParseColorText(strValue, uiColor))
            pProperty->SetColor(uiColor);
        break;
    }
    default:
        break;
    }
}

void CSettingsObject::ReadProperties(ZelMasterXMLInterface& xml)
{
    // Files list the properties in number order, so the property after the
    // last one found is tried first; names are distinct within an object, so
    // the guess finds what a search by name would.
    size_t nNext = 0;
    if (xml.ToFirstChild())
    {
        do
        {
            if (xml.GetCurrentName() != kPropertyElement)
                continue;
            const std::string strName = xml.ReadAttributeString(kNameAttribute, kUnknownName);
            ZelProperty* pProperty = GetPropertyByNumber(nNext);
            if (pProperty != nullptr && strName == pProperty->GetName())
                ++nNext;
            else
                pProperty = FindProperty(strName.c_str());
            ReadProperty(pProperty, xml);
        } while (xml.ToNextSibling());
        xml.ToParent();
    }
    const SSettingsFileVersion defaultVersion;
    const SSettingsFileVersion& version = m_pFileVersion != nullptr ? *m_pFileVersion : defaultVersion;
    PostRead(version.m_nMajor, version.m_nMinor);
}
