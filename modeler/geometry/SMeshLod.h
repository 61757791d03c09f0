#pragma once

#include "geometry/SMeshVertex.h"

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

// One level of detail of a mesh asset: a triangle list and the same faces as
// a quad list, with the boxes and the scale of the unit-size conversion.
// Boxes are six floats: minimum x, y, z, then maximum x, y, z.
struct SMeshLod
{
    std::vector<SMeshVertex> Vertices;
    // Three per triangle.
    std::vector<uint32_t> Indices;
    // Per vertex its distance from the mesh origin over the largest such
    // distance (CAssets::ComputeVertexRadii); not stored in files. Stale while
    // its count differs from the vertex count.
    std::vector<float> VertexRadii;
    // Four per quad; a triangle without a partner is stored as a, b, c, c.
    std::vector<uint32_t> QuadIndices;
    // Source file of this level; empty for none.
    std::string FileName;
    // The positions as held (unit size).
    float Extents[6] = {FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    // The geometry as loaded, before the unit-size scaling.
    float OrigExtents[6] = {FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    // What the positions were divided by to reach unit size.
    float OrigScale = 1.0f;
    // Set for a new level and once the level was loaded from its file; not
    // stored in files.
    bool Loaded = true;
};
