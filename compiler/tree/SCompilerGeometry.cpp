#include "tree/SCompilerGeometry.h"

#include <algorithm>
#include <utility>

namespace
{
const uint32_t kUnused = 0xffffffffu;

// Removes every group of three indices (the last group may be shorter) that
// holds an index outside the vertex list.
void DropTrianglesOutOfRange(std::vector<uint32_t>& indices, size_t nVertices)
{
    size_t nKept = 0;
    for (size_t nStart = 0; nStart < indices.size(); nStart += 3)
    {
        const size_t nEnd = std::min(nStart + 3, indices.size());
        bool bInRange = true;
        for (size_t j = nStart; j < nEnd; ++j)
            bInRange = bInRange && indices[j] < nVertices;
        if (!bInRange)
            continue;
        for (size_t j = nStart; j < nEnd; ++j)
            indices[nKept++] = indices[j];
    }
    indices.resize(nKept);
}
} // namespace

void SCompilerGeometry::Compact()
{
    const size_t nOldCount = m_vVertices.size();
    if (std::any_of(m_vIndices.begin(), m_vIndices.end(), [nOldCount](uint32_t k) { return k >= nOldCount; }))
        DropTrianglesOutOfRange(m_vIndices, nOldCount);

    // Old index -> new index; an array is as fast as it gets for dense indices.
    std::vector<uint32_t> newIndexOf(nOldCount, kUnused);
    std::vector<SCompilerVertex> compacted;
    compacted.reserve(nOldCount);
    for (uint32_t& k : m_vIndices)
    {
        uint32_t& uiNew = newIndexOf[k];
        if (uiNew == kUnused)
        {
            uiNew = static_cast<uint32_t>(compacted.size());
            compacted.push_back(m_vVertices[k]);
        }
        k = uiNew;
    }
    m_vVertices = std::move(compacted);
}
