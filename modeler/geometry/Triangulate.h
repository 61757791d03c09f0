#pragma once

#include "ZelSegments.h"
#include "ZelVector2.h"

#include <cstdint>
#include <vector>

// One point of a 2D outline.
using SPolygonPoint = ZelVector2;

// Ear-clips a simple closed counter-clockwise outline into triangles (three
// indices each, appended to the cleared output). With bAddCenter set and the
// centre inside the outline, the centre is first spliced into the outline next
// to its nearest visible vertex, so that the mesh gets a vertex there; the
// outline then holds one point more. Outlines of fewer than three points give
// no triangles.
void TriangulatePolygon(std::vector<SPolygonPoint>& vPolygon, std::vector<int32_t>& vIndices,
                        bool bAddCenter, SPolygonPoint sCenter);
