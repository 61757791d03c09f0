/*
 * Fills a square table with repeatable random values between 0 and 1 at construction and later
 * blends four neighbouring entries into one smooth sample. The table is stored row by row with a
 * side of m_nSize; when it is empty or cannot be allocated the side is 0, and the sampler answers
 * 0. Coordinates tile over the table in both directions and are mirrored about zero.
 */
#include "Core/PerlinNoiseKernel.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace Verdaxion
{

CPerlinNoiseKernel::CPerlinNoiseKernel(int nSize) : m_nSize(nSize > 0 ? nSize : 0)
{
    const size_t uiCount = static_cast<size_t>(m_nSize) * static_cast<size_t>(m_nSize);
    m_aKernel.SetAllocationName("CPerlinNoiseKernel");
    if (uiCount == 0 || !m_aKernel.resize(uiCount))
    {
        m_nSize = 0;
        m_aKernel.clear();
        return;
    }
    // The fixed seed gives every kernel of the same size the same table.
    std::mt19937 generator(0u);
    // float(y) + 0.5 rounds to 2^32 for the largest outputs; the clamp keeps
    // every entry below 1 as the table promises.
    const float fBelowOne = std::nextafter(1.0f, 0.0f);
    const float fScale = 1.0f / 4294967296.0f;
    for (size_t i = 0; i < uiCount; ++i)
    {
        const uint32_t uiWord = static_cast<uint32_t>(generator());
        const float fValue = (static_cast<float>(uiWord) + 0.5f) * fScale;
        m_aKernel[i] = fValue < fBelowOne ? fValue : fBelowOne;
    }
}

float CPerlinNoiseKernel::Kernel(int nCol, int nRow) const
{
    CORE_ASSERT(size_t(nRow * m_nSize + nCol) < m_aKernel.size(),
                "size_t(nRow * m_nSize + nCol) < m_aKernel.size( )");
    return m_aKernel[static_cast<size_t>(nRow * m_nSize + nCol)];
}

float CPerlinNoiseKernel::BilinearSample(float fX, float fY) const
{
    const int nSize = m_nSize;
    if (nSize == 0 || !std::isfinite(fX) || !std::isfinite(fY))
        return 0.0f;
    // The sign is dropped, so -1.25 samples like 1.25.
    const float fAbsX = std::fabs(fX);
    const float fAbsY = std::fabs(fY);
    const float fIntX = std::trunc(fAbsX);
    const float fIntY = std::trunc(fAbsY);
    const float fFracX = fAbsX - fIntX;
    const float fFracY = fAbsY - fIntY;
    // fmod is exact, so a coordinate beyond the range of int still tiles.
    const int nCol0 = static_cast<int>(std::fmod(fIntX, static_cast<float>(nSize)));
    const int nRow0 = static_cast<int>(std::fmod(fIntY, static_cast<float>(nSize)));
    // The second neighbour is the previous column, wrapped: with size 4, column 0 pairs with (0 -
    // 1 + 4) % 4 = 3. Adding nSize first keeps the left side of % from being negative.
    const int nCol1 = (nCol0 - 1 + nSize) % nSize;
    const int nRow1 = (nRow0 - 1 + nSize) % nSize;

    float fResult = 0.0f;
    // The fraction weights the entry at the truncated coordinate and the rest goes to the previous
    // one: x = 2.25 takes 0.25 of column 2 and 0.75 of column 1.
    fResult += Kernel(nCol0, nRow0) * fFracY * fFracX;
    fResult += Kernel(nCol0, nRow1) * (1.0f - fFracY) * fFracX;
    fResult += Kernel(nCol1, nRow0) * (1.0f - fFracX) * fFracY;
    fResult += Kernel(nCol1, nRow1) * (1.0f - fFracX) * (1.0f - fFracY);
    return fResult;
}

} // namespace Verdaxion
