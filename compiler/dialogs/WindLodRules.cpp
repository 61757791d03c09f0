/*
 * Makes lists of wind levels, one per LOD, from a preset choice or from a material's records.
 */
#include "dialogs/WindLodRules.h"

#include <algorithm>
#include <cstddef>

namespace
{
// A copy: vectors take their fill value by reference.
const int32_t kFull = SEffectLod::kWindFull;
} // namespace

std::vector<int32_t> WindPreset(int nPreset, int nLodCount)
{
    // Past this check there is at least one LOD, so front() and back() are valid, and only the
    // none preset reaches the default case.
    if (nLodCount <= 0 || nPreset <= WIND_PRESET_HEADING || nPreset > WIND_PRESET_NONE)
        return {};
    const size_t nCount = static_cast<size_t>(nLodCount);
    switch (nPreset)
    {
    case WIND_PRESET_STANDARD:
    {
        std::vector<int32_t> vLevels(nCount, 2);
        vLevels.front() = kFull;
        // Written after the front, so a single LOD ends at 1; four LODs give 3, 2, 2, 1.
        vLevels.back() = 1;
        return vLevels;
    }
    case WIND_PRESET_FULL:
        return std::vector<int32_t>(nCount, kFull);
    case WIND_PRESET_GLOBAL:
        return std::vector<int32_t>(nCount, 1);
    default:
        return std::vector<int32_t>(nCount, 0);
    }
}

std::vector<int32_t> WindLodsOf(const SCompilerMaterial* pMaterial, int nLodCount)
{
    std::vector<int32_t> vLevels(nLodCount > 0 ? static_cast<size_t>(nLodCount) : 0, kFull);
    if (pMaterial == nullptr)
        return vLevels;
    const size_t nKnown = std::min(vLevels.size(), pMaterial->m_vEffectLods.size());
    for (size_t k = 0; k < nKnown; ++k)
        vLevels[k] = pMaterial->m_vEffectLods[k].m_nWindLod;
    return vLevels;
}
