#pragma once

#include "assets/SMeshAsset.h"

// Whether the level's texture coordinates form an unwrap without overlaps,
// so that they can serve as lightmap coordinates: every triangle is pulled 1 %
// towards its centroid in texture space (shared edges then no longer touch)
// and no two may intersect or hold one another's first corner. The texture
// coordinates are copied into the lightmap coordinates either way; an overlap
// prints a warning naming the mesh and clears its HasUnwrappedUVs for good.
// A level whose indices reach past its vertices is only copied.
void CheckUnwrappedUVs(SMeshAsset& mesh, int nLevel);

// 2D tests on points of two consecutive floats, evaluated in double precision.
// Touching counts as intersecting.
bool SegmentsIntersect2D(const float* p1, const float* p2, const float* p3, const float* p4);
// True when the three edge functions of the triangle at p are all negative or
// all non-negative: inside either winding; the edges count as inside a
// counter-clockwise triangle only.
bool PointInTriangle2D(const float* p, const float* a, const float* b, const float* c);
