#pragma once

#include "CVerdaxionBaseObject.h"
#include "ZelProperty.h"
#include "ZelPropertyContainer.h"

#include <set>
#include <string>
#include <vector>

// A selectable object as the programs' objects are: a property container
// with the bar's second base, a type name, filter tabs, hidden properties
// and number rows with a randomize button, all set by the test.
class BarTestObject : public ZelPropertyContainer, public CVerdaxionBaseObject
{
public:
    BarTestObject(const char* pName, const char* pTypeName) : m_strTypeName(pTypeName) { SetName(pName); }

    int GetObjectKind() const override { return 4; }
    ZelGuid GetClassId() const override { return ZelGuid{{9, 9, 9, 9}}; }
    const char* GetTypeName() const override { return m_strTypeName.c_str(); }
    bool IsPropertyEnabled(ZelProperty* pProperty) const override
    {
        return m_hidden.count(pProperty->GetLabel()) == 0;
    }
    bool HasRandomizeButton(ZelProperty* pProperty) const override
    {
        return m_randomized.count(pProperty->GetLabel()) != 0;
    }
    void GetPropertyGroups(std::vector<PropertyGroup>& groups) const override
    {
        groups.insert(groups.end(), m_vTabs.begin(), m_vTabs.end());
    }
    // Adds properties of one type by name.
    void Add(uint32_t uiType, std::initializer_list<const char*> names)
    {
        for (const char* pName : names)
            CreateProperty(pName, uiType, true);
    }

    std::string m_strTypeName;
    std::set<std::string> m_hidden;
    std::set<std::string> m_randomized;
    std::vector<PropertyGroup> m_vTabs;
};
