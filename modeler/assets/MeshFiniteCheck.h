#pragma once

#include "geometry/SMeshLod.h"

#include <cstddef>

// Drops from a level, as a reader left it, every vertex that holds a value
// that is not a finite number (an infinite coordinate in the file, a normal
// that is not a number) together with the triangles and quads that use it;
// the other vertices keep their order. Returns how many faces went.
size_t DropNonFiniteFaces(SMeshLod& lod);

// Whether every value of the level's vertices, its boxes and its scale is a
// finite number.
bool IsMeshLodFinite(const SMeshLod& lod);
