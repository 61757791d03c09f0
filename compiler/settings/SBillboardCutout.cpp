/*
 * Resets and queries the silhouette mask, whose size and bit count change together.
 */
#include "settings/SBillboardCutout.h"

#include <algorithm>

void SBillboardCutout::Clear()
{
    m_vMask.clear();
    m_nWidth = 0;
    m_nHeight = 0;
    m_vVertices.clear();
    m_vIndices.clear();
}

void SBillboardCutout::ResetMask(int32_t nWidth, int32_t nHeight)
{
    // Negative sizes count as 0 and give an empty mask.
    m_nWidth = std::max(nWidth, 0);
    m_nHeight = std::max(nHeight, 0);
    m_vMask.assign(static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight), false);
}

bool SBillboardCutout::HasMaskBits() const
{
    return std::find(m_vMask.begin(), m_vMask.end(), true) != m_vMask.end();
}
