#pragma once

#include "Core/Array.h"

namespace Verdaxion
{

// A square table of random values in (0, 1) that tiles: sampled with wrapping
// bilinear interpolation it gives the smooth noise the wind shaders animate
// with. The values come from a fresh MT19937 seeded with 0, so every kernel of
// one size holds the same table.
class CPerlinNoiseKernel
{
public:
    // A table of nSize x nSize values; a size below 1 gives an empty table.
    explicit            CPerlinNoiseKernel(int nSize);

    int                 GetSize() const     { return m_nSize; }
    // The entry of column nCol and row nRow (row-major). An index outside the
    // table is a programming error.
    float               Kernel(int nCol, int nRow) const;
    // Wrapping bilinear sample; negative coordinates mirror through their
    // absolute value. At integer (i, j) it is the entry at (i - 1, j - 1)
    // and it moves towards entry (i, j) as x and y approach i + 1 and j + 1.
    float               BilinearSample(float fX, float fY) const;

private:
    int                 m_nSize;
    CArray<float>       m_aKernel;
};

} // namespace Verdaxion
