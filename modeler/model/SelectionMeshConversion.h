#pragma once

#include "geometry/SMeshLod.h"
#include "geometry/SMeshVertex.h"
#include "node/NodeSkinVertex.h"

#include <cstdint>
#include <vector>

// The steps that turn gathered node geometry into the level of a mesh asset:
// the vertex conversion, the axis conversions of the mesh-from-selection
// dialog (0 "XYZ" to 9 "Y-Up Left-handed"), the mirrors (0 none, 1 X, 2 Y,
// 3 Z, 4 XY, 5 XZ, 6 YZ, 7 XYZ), the winding fix and the fit into a unit box.
// All work on plain arrays, free of the model.
namespace SelectionMeshConversion
{
// Position, normal, binormal, tangent and both texture coordinates taken
// over; colour (1, 1, 1); everything else zero.
SMeshVertex ToMeshVertex(const NodeSkinVertex& vertex);

// The vector in the conversion's axes; any value outside 0-9 keeps it.
ZelVector3 ConvertAxes(int nAxes, const ZelVector3& v);
// The conversion mirrors space (swaps handedness).
bool IsReflectingConversion(int nAxes);
// The vector with the mirror's axes negated; any other value keeps it.
ZelVector3 Mirror(int nMirror, const ZelVector3& v);
// How many axes the mirror negates (0 outside 0-7).
int CountMirroredAxes(int nMirror);

// Every vertex's position, normal, binormal and tangent converted and then
// mirrored; when the reflections add up to an odd number the second and
// third index of every triangle swap, so faces keep their orientation.
void ConvertMesh(std::vector<SMeshVertex>& vertices, std::vector<uint32_t>& indices, int nAxes, int nMirror);

// The level fitted into a unit box: OrigExtents the bounds and OrigScale the
// largest extent before scaling, the positions and Extents times 1 / size (0
// for a size of 0, which puts every vertex at the origin), every non-zero
// normal, binormal and tangent at unit length.
void FitToUnitSize(SMeshLod& lod);
} // namespace SelectionMeshConversion
