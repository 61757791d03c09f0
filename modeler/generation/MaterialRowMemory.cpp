/*
 * Scans the descriptors before the first material group for a non-curve material group; with that
 * index at 0 or below, the answer is false.
 */
#include "generation/MaterialRowMemory.h"

#include <algorithm>

bool MaterialRowMemory::CarriesMaterialRowAcrossNodes(const std::vector<PropertyTemplateRecord>& descriptors) const
{
    const size_t nFirst = static_cast<size_t>(std::max(m_nFirstMaterialGroup, 0));
    for (size_t i = 0; i < nFirst && i < descriptors.size(); ++i)
    {
        if (descriptors[i].m_bMaterialGroup && !descriptors[i].IsCurve())
            return true;
    }
    return false;
}
