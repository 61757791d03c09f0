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

