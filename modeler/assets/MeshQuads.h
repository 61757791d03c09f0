#pragma once

#include "geometry/SMeshLod.h"
#include "ZelVector3.h"

#include <cstdint>

// Pairs the level's triangles into quads: the quad list is rebuilt so that it
// describes the same faces as the triangle list, one entry per pair of
// triangles that share an edge, face within about 25 degrees of each other
// (normals' dot product above 0.9) and form a convex quad, and a, b, c, c per
// triangle left alone. Triangles pair in triangle order, each with the first
// candidate that fits. The triangle list is not changed. A level whose
// indices reach past its vertices gets an empty quad list.
void BuildQuadIndices(SMeshLod& lod);

// Orders the four vertices of auiQuad into a convex quad, wound as the face
// of normal faceNormal and split along its better diagonal (the one whose
// triangles have the smaller largest angle runs from the first corner).
// False, with the array as given, when no order is convex.
bool FindQuadOrder(const ZelVector3& faceNormal, const SMeshLod& lod, uint32_t auiQuad[4]);

// The largest interior angle of the triangle of the three positions, in
// degrees; a corner with a zero-length edge counts 0.
float LargestTriangleAngle(const SMeshVertex& a, const SMeshVertex& b, const SMeshVertex& c);
