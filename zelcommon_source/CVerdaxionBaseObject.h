#pragma once

#include <string>
#include <vector>

class ZelProperty;

// The second base of every object the property bar edits besides its
// framework chain (nodes, generators, links, scene objects, the tree window).
// The bar reaches it from a container by a run-time type cast; objects
// without it get the bar's defaults. A pure interface without fields.
class CVerdaxionBaseObject
{
public:
    // One filter tab of the property bar: a regular expression over property
    // paths (alternatives separated by '|').
    struct PropertyGroup
    {
        std::string strLabel;
        std::string strFilter;
        std::string strIcon;
    };

    virtual ~CVerdaxionBaseObject();

    // Whether the bar lists the property at all; true here. Classes that also
    // derive from ZelPropertyContainer answer with their own
    // ZelPropertyContainer::IsPropertyEnabled: the signatures match, so one
    // override serves both.
    virtual bool IsPropertyEnabled(ZelProperty* pProperty) const;
    // Whether a number editor gets a randomize button; false here.
    virtual bool HasRandomizeButton(ZelProperty* pProperty) const;
    // Never asked; false.
    virtual bool ReservedQuery(ZelProperty* pProperty) const;
    // Fills the bar's filter tabs; leaves the list unchanged here.
    virtual void GetPropertyGroups(std::vector<PropertyGroup>& groups) const;
};
