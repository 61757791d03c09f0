/*
 * Fills a four-channel, 8-bit noise texture from a Perlin kernel of the same size, row by row, and
 * returns false when the size or the allocation fails.
 */
#include "wind/WindNoiseTexels.h"

#include "Core/PerlinNoiseKernel.h"

namespace
{
const int kMinSize = 5;
const int kMaxSize = 4096;

// Truncates rather than rounds: 0.5 gives 127. Samples must lie within 0 to 1 to fit the byte.
uint8_t Channel(float fSample)
{
    return static_cast<uint8_t>(static_cast<int>(255.0f * fSample));
}
} // namespace

bool BuildWindNoiseTexels(int nSize, Verdaxion::CArray<uint8_t>& aTexels)
{
    if (nSize < kMinSize || nSize > kMaxSize)
        return false;
    const Verdaxion::CPerlinNoiseKernel kernel(nSize);
    if (kernel.GetSize() != nSize)
        return false;
    const size_t uiCount = static_cast<size_t>(nSize) * static_cast<size_t>(nSize) * 4u;
    aTexels.SetAllocationName("WindNoiseTexels");
    if (!aTexels.resize(uiCount))
        return false;
    uint8_t* pTexel = aTexels.data();
    for (int i = 0; i < nSize; ++i)
    {
        const float fRow = static_cast<float>(i);
        for (int j = 0; j < nSize; ++j)
        {
            // The four channels hold samples half a step to either side, at the corners around (j,
            // i), so one texel carries a 2 x 2 neighbourhood.
            const float fCol = static_cast<float>(j);
            *pTexel++ = Channel(kernel.BilinearSample(fCol - 0.5f, fRow - 0.5f));
            *pTexel++ = Channel(kernel.BilinearSample(fCol - 0.5f, fRow + 0.5f));
            *pTexel++ = Channel(kernel.BilinearSample(fCol + 0.5f, fRow - 0.5f));
            *pTexel++ = Channel(kernel.BilinearSample(fCol + 0.5f, fRow + 0.5f));
        }
    }
    return true;
}
