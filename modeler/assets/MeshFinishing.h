#pragma once

#include "assets/SMeshAsset.h"

#include <cstddef>

// Turns the raw geometry a mesh reader left in one level of the mesh into the
// form the system uses: brought into the system's frame by Orient, Flip and
// FlipNormals (faces reversed when that mirrors), degenerate faces dropped,
// faces turned to agree with the vertex normals when FixWinding is set, a
// tangent frame per vertex, OrigExtents and OrigScale measured and the
// positions scaled to unit size. Levels 1 and 2 are measured against level 0,
// which must be finished first. Faces that name a vertex the level does not
// have are dropped. Returns how many triangles were dropped (degenerate or
// naming a missing vertex). Nothing happens for a level outside 0 to 2.
size_t FinishMeshLod(SMeshAsset& mesh, int nLevel);

// Rebuilds a tangent and binormal shorter than 0.1 (or not a number) from the normal alone:
// tangent = normal x X (x Y when the normal is exactly X), binormal = tangent
// x normal, both unit length. A sound frame is left as it is.
void RepairVertexFrame(SMeshVertex& v);
