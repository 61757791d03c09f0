#pragma once

#include "ZelVector2.h"

#include <cstdint>
#include <vector>

// The pieces of the billboard cutout: a digital line over the silhouette
// mask, the two outline fits and the ear clipping of the adaptive outline.
// Masks are bit vectors of width x height, row by row from the bottom up;
// points are in the unit square of the billboard image.

// True when the digital line between the two points crosses a set bit. The
// points go to the pixels truncate(width u + 0.5), truncate(height v + 0.5);
// the Bresenham walk tests the start pixel and every pixel before the end
// pixel along the longer axis, skipping pixels outside the grid. Two pixels
// with the same coordinate on that axis test nothing.
bool MaskSegmentHits(const std::vector<bool>& vMask, int32_t nWidth, int32_t nHeight, const ZelVector2& a,
                     const ZelVector2& b);

// The slices outline of N slices (N below 2 counts as 2): the silhouette's
// bounds, a column of N points at each side, each column pulled inward one
// grid step at a time while its segments to the neighbours miss the mask,
// and two triangles per slice. A point never moves past the silhouette's
// opposite bound, so the pulling ends. Empty for an empty silhouette.
void FitSlicesOutline(const std::vector<bool>& vMask, int32_t nWidth, int32_t nHeight, int32_t nSlices,
                      std::vector<ZelVector2>& vVertices, std::vector<uint32_t>& vIndices);

// The adaptive outline of N corners: N points stacked on the unit square's
// corners shrink toward their centroid in steps that fall by 2.5 % per
// iteration, edges that cross the silhouette are pushed back out, and the
// polygon is ear-clipped. At most 100 iterations, fewer once the step is no
// more than half a grid step. Returns the number of iterations run.
int32_t FitAdaptiveOutline(const std::vector<bool>& vMask, int32_t nWidth, int32_t nHeight, int32_t nCorners,
                           std::vector<ZelVector2>& vVertices, std::vector<uint32_t>& vIndices);

// Ear clipping of a closed polygon: while more than three points remain, the
// ear with the shortest diagonal whose midpoint lies inside the whole polygon
// (an odd number of its edges crossed on the way to (1000, 0)) is cut off;
// the last three remaining points make the last triangle, also when no ear
// was found. Indices are replaced; fewer than three points give none.
void TriangulatePolygon(const std::vector<ZelVector2>& vPoints, std::vector<uint32_t>& vIndices);
