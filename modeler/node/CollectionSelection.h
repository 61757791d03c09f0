#pragma once

#include "ZelCollectionToggle.h"

#include <cstdint>
#include <vector>

// Which mesh collections a generator or a mesh force uses: one Boolean
// property per collection asset, tied here to the asset's id. The properties
// belong to the owner's container; the owner fills and rebuilds the list
// (RebuildCollectionToggles) and asks the two questions below.
class CollectionSelection
{
public:
    // True at the first entry whose property reads true (any type, through
    // its Boolean view); false for an empty list.
    bool AnyEnabled() const;
    // Appends the ids of the entries that read true, in list order; the list
    // is not cleared first.
    void GetEnabledIds(std::vector<int32_t>& ids) const;

    std::vector<ZelCollectionToggle>& GetEntries() { return m_vEntries; }
    const std::vector<ZelCollectionToggle>& GetEntries() const { return m_vEntries; }

private:
    std::vector<ZelCollectionToggle> m_vEntries; // in the order the owner made the properties
};
