#pragma once

#include "geometry/SMeshLod.h"

#include <array>
#include <cstring>
#include <vector>

// A mesh vertex as the 37 floats it is stored as, so tests can name fields by
// their float position.
using Vertex = std::array<float, 37>;

inline Vertex Floats(const SMeshVertex& v)
{
    Vertex floats;
    std::memcpy(floats.data(), &v, sizeof(v));
    return floats;
}

inline std::vector<Vertex> Floats(const SMeshLod& lod)
{
    std::vector<Vertex> vertices;
    vertices.reserve(lod.Vertices.size());
    for (const SMeshVertex& v : lod.Vertices)
        vertices.push_back(Floats(v));
    return vertices;
}
