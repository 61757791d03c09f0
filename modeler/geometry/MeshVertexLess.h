#pragma once

#include "geometry/SMeshVertex.h"

#include <cstdint>
#include <vector>

// The order of mesh vertices in welding maps: position, normal, texture
// coordinates, second texture coordinates and colour, 13 floats compared in
// that order without tolerance. True at the first float where a is less than
// b; false at the first where it is greater or either is NaN, and when all
// 13 are equal. The other floats play no part.
bool MeshVertexLess(const SMeshVertex& a, const SMeshVertex& b);

// The same comparison as a total order, safe for sorting any vertices: -1, 0
// or 1 as a sorts before, with or after b. Without NaN it agrees with
// MeshVertexLess; a NaN sorts above every number and equal to another NaN.
int CompareMeshVertices(const SMeshVertex& a, const SMeshVertex& b);

// The indices of the vertices in CompareMeshVertices order, equal vertices
// by index: the walk of a weld map, built by one sort.
std::vector<uint32_t> MeshVertexOrder(const std::vector<SMeshVertex>& vVertices);
