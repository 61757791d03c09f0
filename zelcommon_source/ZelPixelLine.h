#pragma once

#include <cstdint>
#include <cstdlib>
#include <utility>

// The digital line over a pixel grid that the cutout fits test against a
// silhouette, written once for the Compiler's mask and the Modeler's image.

// Pixel of a unit-square coordinate: truncate(v * size + 0.5). Far-away and
// invalid values are limited so that the conversion stays defined; they lie
// outside the grid either way.
inline int64_t UnitToPixel(float v, int32_t nSize)
{
    constexpr float c_fLimit = 1073741824.0f;
    float f = v * static_cast<float>(nSize) + 0.5f;
    if (!(f > -c_fLimit))
        f = -c_fLimit;
    else if (f > c_fLimit)
        f = c_fLimit;
    return static_cast<int64_t>(f);
}

// Bresenham walk from pixel (x0, y0) towards (x1, y1) along the longer axis:
// the start pixel and every pixel before the end pixel, pixels outside the
// nWidth x nHeight grid skipped; two pixels with the same coordinate on that
// axis test nothing. True at the first pixel for which fnHit(column, row)
// answers true.
template <class FnHit>
bool PixelLineHits(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int32_t nWidth, int32_t nHeight,
                   const FnHit& fnHit)
{
    const bool bSteep = std::llabs(y1 - y0) > std::llabs(x1 - x0);
    if (bSteep)
    {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1)
    {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int64_t nMajor = x1 - x0;
    const int64_t nMinor = std::llabs(y1 - y0);
    const int64_t nStep = y0 < y1 ? 1 : -1;
    int64_t nError = nMajor / 2;
    int64_t y = y0;
    for (int64_t x = x0; x < x1; ++x)
    {
        const int64_t nColumn = bSteep ? y : x;
        const int64_t nRow = bSteep ? x : y;
        if (nColumn >= 0 && nColumn < nWidth && nRow >= 0 && nRow < nHeight && fnHit(nColumn, nRow))
            return true;
        nError -= nMinor;
        if (nError < 0)
        {
            y += nStep;
            nError += nMajor;
        }
    }
    return false;
}
