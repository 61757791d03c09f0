/*
 * Keeps one set of decode buffers that only grows while memory lasts. Prepare sizes all arrays
 * together before a skin is decoded. A Prepare that grows them may move the data, so pointers
 * fetched earlier must be fetched again.
 */
#include "tree/SkinScratch.h"

#include <new>

namespace
{
// Values per vertex, in EArray order.
const size_t kComponents[CSkinScratch::ARRAY_COUNT] = {3, 3, 3, 3, 2, 2, 2, 4, 3, 4, 1, 3, 3, 2};
const size_t kGrowthStep = 1000;
} // namespace

CSkinScratch& CSkinScratch::Instance()
{
    static CSkinScratch s_scratch;
    return s_scratch;
}

size_t CSkinScratch::ComponentsOf(EArray eArray)
{
    return eArray >= 0 && eArray < ARRAY_COUNT ? kComponents[eArray] : 0;
}

size_t CSkinScratch::GrownCapacity(size_t nCapacity, size_t nVertices)
{
    if (nVertices <= nCapacity)
        return nCapacity;
    const size_t nDoubled = 2 * nCapacity;
    if (nDoubled >= nVertices)
        return nDoubled;
    // Capacity 1000 and 3500 vertices: doubled 2000, short by 1500, rounded up to 2000, result
    // 4000. From capacity 0, one vertex gives 1000.
    const size_t nShortfall = nVertices - nDoubled;
    return nDoubled + kGrowthStep * ((nShortfall + kGrowthStep - 1) / kGrowthStep);
}

bool CSkinScratch::Prepare(size_t nVertices, size_t nIndices)
{
    try
    {
        if (nVertices > m_nCapacity)
        {
            const size_t nCapacity = GrownCapacity(m_nCapacity, nVertices);
            for (int i = 0; i < ARRAY_COUNT; ++i)
                m_aArrays[i].resize(nCapacity * kComponents[i]);
            // Recorded only after every array has grown, so the capacity never promises more than
            // the arrays hold.
            m_nCapacity = nCapacity;
        }
        if (nIndices > m_vIndices.size())
            m_vIndices.resize(nIndices);
    }
    catch (const std::bad_alloc&)
    {
        // Swapping with an empty vector gives the memory back, which clear() need not do.
        for (std::vector<float>& array : m_aArrays)
            std::vector<float>().swap(array);
        std::vector<uint32_t>().swap(m_vIndices);
        m_nCapacity = 0;
        return false;
    }
    return true;
}
