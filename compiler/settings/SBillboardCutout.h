#pragma once

#include "ZelVector2.h"

#include <cstdint>
#include <vector>

// A tree's billboard silhouette and the cutout polygon fitted to it. The mask
// has one bit per pixel of a width x height grid, row by row from the bottom
// row up (bit x + width y); a set bit means some vertical billboard view
// covers that pixel. The polygon's points lie in the unit square of the
// billboard image (u from the left edge, v from the bottom edge); the indices
// name three points per triangle.
struct SBillboardCutout
{
    std::vector<bool> m_vMask;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    std::vector<ZelVector2> m_vVertices;
    std::vector<uint32_t> m_vIndices;

    // No mask and no polygon.
    void Clear();
    // A clear mask of that size; the polygon stays.
    void ResetMask(int32_t nWidth, int32_t nHeight);
    bool HasMaskBits() const;
};
