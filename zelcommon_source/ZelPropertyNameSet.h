#pragma once

#include "TextViewSet.h"

#include <cstddef>
#include <vector>

class ZelProperty;

// Whether a container's list holds a property of a name, in constant time,
// with the same answer as FindProperty: for a maker that asks before each of
// hundreds of properties it appends. Entries appended since the last
// question are taken in on the next one. While the set lives the list may
// only grow and its properties keep their names (a shorter list is taken in
// afresh).
class ZelPropertyNameSet
{
public:
    explicit ZelPropertyNameSet(const std::vector<ZelProperty*>& vProperties);

    // False for null.
    bool Contains(const char* pName);

private:
    const std::vector<ZelProperty*>& m_vProperties;
    TextViewSet m_names;
    size_t m_nTakenIn = 0;
};
