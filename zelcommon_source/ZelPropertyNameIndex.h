#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ZelProperty;

// Finds properties of a container's list by exact name in logarithmic time,
// with the same answer as the container's front-to-back FindProperty (the
// first of equal names). For readers that look up many names in one list:
// built on the first search, built again when the list's length changed or
// after Forget.
// The list must outlive the index; renaming a listed property is not noticed.
class ZelPropertyNameIndex
{
public:
    explicit ZelPropertyNameIndex(const std::vector<ZelProperty*>& vProperties)
        : m_vProperties(vProperties)
    {
    }

    // The first listed property whose name equals pName, or null (also for null).
    ZelProperty* Find(const char* pName);
    // The list changed in a way its length does not show (properties
    // removed and others added): the next search builds the index again.
    void Forget() { m_bBuilt = false; }

private:
    void Build();

    const std::vector<ZelProperty*>& m_vProperties;
    // Positions in the list, sorted byte-wise by name and, among equal
    // names, by position.
    std::vector<uint32_t> m_vSorted;
    size_t m_nIndexedCount = 0;
    bool m_bBuilt = false;
};
