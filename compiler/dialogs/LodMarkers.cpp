/*
 * Converts between level lists and marker positions by counting steps down from the top level.
 */
#include "dialogs/LodMarkers.h"

#include <cstddef>

std::vector<int> LevelsToMarkers(const std::vector<int32_t>& vLevels, int nTop)
{
    std::vector<int> vMarkers;
    int nCurrent = nTop;
    const size_t nCount = vLevels.size();
    for (size_t k = 0; k <= nCount; ++k)
    {
        const int32_t nLevel = k < nCount ? vLevels[k] : 0;
        // With nTop 3, levels 3, 1, 2 give markers 1, 1, 3: the drop at 1 is two steps, and the
        // rise to 2 adds none.
        while (nLevel < nCurrent)
        {
            vMarkers.push_back(static_cast<int>(k));
            --nCurrent;
        }
    }
    return vMarkers;
}

std::vector<int32_t> MarkersToLevels(const std::vector<int>& vMarkers, int nTop, int nLodCount)
{
    std::vector<int32_t> vLevels(nLodCount > 0 ? static_cast<size_t>(nLodCount) : 0);
    for (int k = 0; k < nLodCount; ++k)
    {
        int nBelow = 0;
        for (const int nMarker : vMarkers)
            nBelow += nMarker <= k ? 1 : 0;
        vLevels[static_cast<size_t>(k)] = nTop - nBelow;
    }
    return vLevels;
}
