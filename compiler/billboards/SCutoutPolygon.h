#pragma once

#include "ZelVector2.h"

#include <cstdint>
#include <vector>

// A billboard cutout polygon: points in the unit square of the billboard
// image and three indices per triangle.
struct SCutoutPolygon
{
    std::vector<ZelVector2> m_vVertices;
    std::vector<uint32_t> m_vIndices;
};
