#pragma once

#include "geometry/SMeshLod.h"
#include "geometry/CutoutPoint.h"
#include "geometry/CutoutSettings.h"

#include <cstdint>
#include <vector>

// Builds the mesh of a cutout card from fitted points in the card square
// [-1, 1] and their triangles: aspect scaling for an image of nWidth x nHeight
// pixels, pivot offset, z bulge, normals, optional back side, orientation and
// flip, small-triangle removal and the tangent frame. Replaces the LOD's
// vertices and indices. The vertices carry the direction of increasing v in
// floats 6-8 (Tangent) and that of increasing u in floats 9-11 (Binormal),
// texture coordinates in 12-13 and a white colour; the rest stays zero.
void BuildCutoutCard(const std::vector<SCutoutPoint>& vPoints, const std::vector<int32_t>& vIndices,
                     const CutoutSettings& sSettings, int32_t nWidth, int32_t nHeight, SMeshLod& sLod);
