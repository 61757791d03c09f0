#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The card a cutout produces, laid out like one mesh level of detail: 37-float
// vertices (0-2 position, 3-5 normal, 6-8 direction of increasing v, 9-11
// direction of increasing u, 12-13 texture coordinate, 16-18 colour) and
// three 32-bit indices per triangle.
struct SCutoutLod
{
    using Vertex = std::array<float, 37>;

    std::vector<Vertex> m_vVertices;
    std::vector<uint32_t> m_vIndices;
};
