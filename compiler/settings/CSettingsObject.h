#pragma once

#include "CVerdaxionBaseObject.h"
#include "ZelDisplayObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ZelMasterXMLInterface;
class ZelProperty;

// The version of the settings file being read ("VersionMajor" and
// "VersionMinor" of its root), recorded by the settings document before any
// object reads itself. A file without them counts as 6.0.
struct SSettingsFileVersion
{
    int32_t m_nMajor = 6;
    int32_t m_nMinor = 0;
};

// The base of every object a Compiler settings file holds (General, Compile,
// Textures, atlases, atlas textures, trees): a named property container whose
// properties are numbered in creation order, written as "Property" elements
// with the attributes "Name" and "Value" and read back from them.
//
// Only persistent, enabled, non-action properties are written; reading skips
// the enabled check, so a property the writer leaves out is still read.
// Values go through the property setters (which clamp numbers); file and
// folder paths through the application's relative and absolute path rules.
// Reading never runs UpdateFromProperties: a value that differs only marks the
// object, as any edit does.
class CSettingsObject : public ZelDisplayObject, public CVerdaxionBaseObject
{
public:
    // One row of a subclass's property table: row i is property number i.
    struct SPropertyDef
    {
        const char* m_pName;
        uint32_t m_uiType;
    };

    CSettingsObject();
    // The numbered list does not own the properties; the container does.
    ~CSettingsObject() override;

    // --- ZelPlugin ------------------------------------------------------------------
    // 16 zero bytes.
    ZelGuid GetClassId() const override;
    // ""; every subclass answers its own type name.
    const char* GetTypeName() const override;
    // Appends an element named after the object, blanks turned into '_', with
    // WriteProperties inside; the cursor returns to where it was.
    void WriteXml(ZelMasterXMLInterface& xml) override;
    // Reads the first child element of that name with ReadProperties; without
    // one nothing happens and PostRead is not called.
    void ReadXml(ZelMasterXMLInterface& xml) override;

    // --- ZelPropertyContainer and CVerdaxionBaseObject ------------------------------------
    // True here; the one override answers both bases.
    bool IsPropertyEnabled(ZelProperty* pProperty) const override;

    // Hook for version-dependent corrections after the properties were read;
    // nothing here.
    virtual void PostRead(int32_t nVersionMajor, int32_t nVersionMinor);

    // --- the "Property" elements ----------------------------------------------------------
    // Appends one "Property" element at the cursor unless the property is
    // disabled, not persistent or an action; the cursor stays.
    void WriteProperty(ZelProperty* pProperty, ZelMasterXMLInterface& xml);
    // WriteProperty for every numbered property in number order.
    void WriteProperties(ZelMasterXMLInterface& xml);
    // The cursor stands on a "Property" element: stores its "Value" into the
    // property. Nothing for null, non-persistent or action properties.
    void ReadProperty(ZelProperty* pProperty, ZelMasterXMLInterface& xml);
    // The cursor stands on the object's element: reads every "Property" child
    // by its "Name" (unknown names are ignored), then runs PostRead with the
    // version of the file being read.
    void ReadProperties(ZelMasterXMLInterface& xml);

    // The element name: the object name with every blank replaced by '_'.
    std::string GetElementName() const;

    // The property of that number, or null out of range.
    ZelProperty* GetPropertyByNumber(size_t nNumber) const;
    size_t GetNumberedPropertyCount() const { return m_vPropertyList.size(); }

    // The version record PostRead takes its arguments from (the settings
    // document's, not owned); without one PostRead receives 6 and 0.
    void SetFileVersionSource(const SSettingsFileVersion* pVersion) { m_pFileVersion = pVersion; }
    // Objects that create others while reading hand it on.
    const SSettingsFileVersion* GetFileVersionSource() const { return m_pFileVersion; }

    // The end of every settings object its owner drops: ZelBase::Delete tells
    // the holders, then the object is destroyed. Nothing for null.
    static void Destroy(CSettingsObject* pObject);

protected:
    // Creates the next numbered property; null (and a null slot, so numbers
    // stay aligned) when the container refuses it.
    ZelProperty* CreateNumberedProperty(const char* pName, uint32_t uiType, bool bPersistent);
    // Every row of the table as the next numbered property.
    void CreateNumberedProperties(const SPropertyDef* pTable, size_t nCount, bool bPersistent);
    // Gives an Integer property its choices (choice i stores values[i], or i
    // without values) and limits it to the smallest and largest stored value,
    // so a file cannot select a choice that does not exist.
    void AttachOptions(size_t nNumber, const std::vector<std::string>& names,
                       const std::vector<int32_t>& values = std::vector<int32_t>());
    // Marks every numbered property editable or greyed in the property bar.
    void SetAllEditable(bool bEditable);

private:
    std::vector<ZelProperty*> m_vPropertyList; // indexed by property number, not owned
    const SSettingsFileVersion* m_pFileVersion = nullptr;
};
