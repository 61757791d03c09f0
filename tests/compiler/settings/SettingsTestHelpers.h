#pragma once

// Test objects and documents for the settings objects: a settings object
// with one property of every stored kind, a host that resolves paths the way
// the Compiler does against a settings file's folder, and the "Property"
// elements an object writes.

#include "RecordingSysApp.h"
#include "ZelMasterXMLInterface.h"
#include "ZelProperty.h"
#include "ZelPropertyType.h"
#include "settings/CSettingsObject.h"

#include <QDir>
#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

// One property of each kind the settings files carry, plus an action, a
// property the object reports disabled and one that is not saved. Counts its
// updates and records its post-read calls.
class TestSettingsObject : public CSettingsObject
{
public:
    enum
    {
        FLAG,
        COUNT,
        SCALE,
        LABEL,
        FILE_PATH,
        FOLDER_PATH,
        TINT,
        RESET_ACTION,
        HIDDEN,
        SESSION
    };

    TestSettingsObject()
    {
        SetName("Test Object");
        static const SPropertyDef kTable[] = {
            {"Kind:Flag", ZEL_TYPE_BOOLEAN},      {"Kind:Count", ZEL_TYPE_INTEGER},  {"Kind:Scale", ZEL_TYPE_REAL},
            {"Kind:Label", ZEL_TYPE_STRING},      {"Paths:File", ZEL_TYPE_FILENAME}, {"Paths:Folder", ZEL_TYPE_FOLDER},
            {"Colors:Tint", ZEL_TYPE_COLOR},      {"Actions:Reset", ZEL_TYPE_BOOLEAN}, {"Hidden:Value", ZEL_TYPE_INTEGER},
        };
        CreateNumberedProperties(kTable, sizeof(kTable) / sizeof(kTable[0]), true);
        CreateNumberedProperty("Session:Value", ZEL_TYPE_INTEGER, false);
        Property(COUNT)->SetClamp(1, 4);
        Property(COUNT)->SetInt(2);
        Property(TINT)->SetColor(0x12345678u);
        UpdateProperties();
        m_nUpdates = 0;
    }

    ZelProperty* Property(size_t nNumber) const { return GetPropertyByNumber(nNumber); }

    bool IsActionProperty(ZelProperty* pProperty) const override { return pProperty == Property(RESET_ACTION); }
    bool IsPropertyEnabled(ZelProperty* pProperty) const override { return pProperty != Property(HIDDEN); }
    void DoAction(ZelProperty* pProperty) override
    {
        (void)pProperty;
        ++m_nActions;
    }
    void UpdateFromProperties() override
    {
        CSettingsObject::UpdateFromProperties();
        ++m_nUpdates;
    }
    void PostRead(int32_t nVersionMajor, int32_t nVersionMinor) override
    {
        m_vPostReads.emplace_back(nVersionMajor, nVersionMinor);
    }

    int m_nUpdates = 0;
    int m_nActions = 0;
    std::vector<std::pair<int32_t, int32_t>> m_vPostReads;
};

// A test host whose path rules are the Compiler's, against the folder of a
// settings file: stored paths are relative to it ("" for the folder itself);
// a stored "*" path is absolute and kept; a path with ':' is kept.
class SettingsFileHost
{
public:
    explicit SettingsFileHost(const std::string& strFolder) : m_strFolder(strFolder)
    {
        m_app.m_fnMakeRelativePath = [this](const char* pPath) {
            return QDir(QString::fromStdString(m_strFolder)).relativeFilePath(QString::fromUtf8(pPath)).toStdString();
        };
        m_app.m_fnMakeAbsolutePath = [this](const char* pPath) {
            const std::string strPath = pPath;
            if (!strPath.empty() && strPath[0] == '*')
                return strPath.substr(1);
            if (strPath.find(':') != std::string::npos)
                return strPath;
            return QDir::cleanPath(QString::fromStdString(m_strFolder + "/" + strPath)).toStdString();
        };
    }

    RecordingSysApp& App() { return m_app; }

private:
    std::string m_strFolder;
    RecordingSysApp m_app;
};

// One "Property" element of a document: its name and its value (none when
// the element has no "Value").
struct WrittenProperty
{
    std::string m_strName;
    std::optional<std::string> m_value;
};

// The "Property" elements the object writes, in order.
inline std::vector<WrittenProperty> WrittenProperties(CSettingsObject& object)
{
    ZelMasterXMLInterface xml;
    xml.New("VerdaxionCompiler");
    object.WriteXml(xml);
    std::vector<WrittenProperty> written;
    if (!xml.ToChild(object.GetElementName().c_str()) || !xml.ToFirstChild())
        return written;
    const std::string strMissing(1, '\0');
    do
    {
        // Objects may write other elements beside their properties.
        if (xml.GetCurrentName() != "Property")
            continue;
        const std::string strValue = xml.ReadAttributeString("Value", strMissing);
        written.push_back({xml.ReadAttributeString("Name", ""),
                           strValue == strMissing ? std::nullopt : std::optional<std::string>(strValue)});
    } while (xml.ToNextSibling());
    return written;
}

// The written value of one property; none when it is not written or has no "Value".
inline std::optional<std::string> WrittenValue(CSettingsObject& object, const std::string& strName)
{
    for (const WrittenProperty& property : WrittenProperties(object))
    {
        if (property.m_strName == strName)
            return property.m_value;
    }
    return std::nullopt;
}

inline std::vector<std::string> WrittenNames(CSettingsObject& object)
{
    std::vector<std::string> names;
    for (const WrittenProperty& property : WrittenProperties(object))
        names.push_back(property.m_strName);
    return names;
}

// A settings document whose element for the object holds the given
// "Property" elements (a null value: no "Value" attribute; a null name: no
// "Name"); the cursor stands on the root, ready for ReadXml.
struct FileProperty
{
    const char* m_pName;
    const char* m_pValue;
};

inline void MakeSettingsFile(ZelMasterXMLInterface& xml, const std::string& strElement,
                             const std::vector<FileProperty>& properties)
{
    xml.New("VerdaxionCompiler");
    xml.AddChild(strElement.c_str());
    for (const FileProperty& property : properties)
    {
        xml.AddChild("Property");
        if (property.m_pName != nullptr)
            xml.WriteAttributeString("Name", property.m_pName);
        if (property.m_pValue != nullptr)
            xml.WriteAttributeString("Value", property.m_pValue);
        xml.ToParent();
    }
    xml.ToTop();
}

// Reads the object from a file holding the given properties in its element.
inline void ReadFromFile(CSettingsObject& object, const std::vector<FileProperty>& properties)
{
    ZelMasterXMLInterface xml;
    MakeSettingsFile(xml, object.GetElementName(), properties);
    object.ReadXml(xml);
}

// Writes the source object and reads the result into the target.
inline void CopyThroughFile(CSettingsObject& source, CSettingsObject& target)
{
    ZelMasterXMLInterface xml;
    xml.New("VerdaxionCompiler");
    source.WriteXml(xml);
    xml.ToTop();
    target.ReadXml(xml);
}
