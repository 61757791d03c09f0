#pragma once

#include "tree/SCompilerVertex.h"

#include <cstdint>
#include <map>
#include <vector>

// The geometry of one material in one geometry map of a LOD: a vertex list
// and a triangle list (three indices per triangle into the same block).
struct SCompilerGeometry
{
    std::vector<SCompilerVertex> m_vVertices;
    std::vector<uint32_t> m_vIndices;

    // Drops the vertices no index refers to and numbers the rest in the
    // order of their first use in the index list; the index list keeps its
    // length and every triangle its vertex data. A triangle with an index
    // outside the vertex list (the loader makes none) is dropped first.
    void Compact();
};

// Material index (into the tree's materials) to that material's geometry;
// iterated in ascending material index.
using CompilerGeometryMap = std::map<int32_t, SCompilerGeometry>;
