#pragma once

// Reading a written raw tree document in tests: moving to the n-th child of
// a name and collecting attributes of every child of a name.

#include "ZelMasterXMLInterface.h"

#include <string>
#include <vector>

// Moves the cursor to the n-th child (from 0) of the name; false, cursor
// unchanged, when there is none.
inline bool ToNthChild(ZelMasterXMLInterface& xml, const char* pName, int nIndex)
{
    if (!xml.ToFirstChild())
        return false;
    int nSeen = 0;
    do
    {
        if (xml.GetCurrentName() == pName && nSeen++ == nIndex)
            return true;
    } while (xml.ToNextSibling());
    xml.ToParent();
    return false;
}

// Moves down the path of child names ("Lods/Lod"), the first child each time.
inline bool ToPath(ZelMasterXMLInterface& xml, const std::vector<const char*>& path)
{
    for (const char* pName : path)
    {
        if (!ToNthChild(xml, pName, 0))
            return false;
    }
    return true;
}

// One attribute of every child of the name, in order; the cursor stays.
inline std::vector<std::string> ChildAttributes(ZelMasterXMLInterface& xml, const char* pName, const char* pAttribute)
{
    std::vector<std::string> values;
    if (!xml.ToFirstChild())
        return values;
    do
    {
        if (xml.GetCurrentName() == pName)
            values.push_back(xml.ReadAttributeString(pAttribute, "<none>"));
    } while (xml.ToNextSibling());
    xml.ToParent();
    return values;
}
