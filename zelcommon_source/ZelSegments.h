#pragma once

#include "ZelVector2.h"

// Planar tests on float points, evaluated in double precision: in float,
// segments lying on almost the same line (the diagonals of a grid unwrap)
// can get orientations of inconsistent sign and be taken as crossing however
// far apart they are.

// True when the closed segments (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4) share
// at least one point: the ends of each lie on different sides of (or one on)
// the other's line, or an end of one lies on the other segment. Touching ends
// and collinear overlap count.
bool SegmentsIntersect(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);

// True when the three edge functions of the triangle at p are all negative or
// all non-negative: inside for either winding; a point on an edge is inside a
// counter-clockwise triangle only. When a, b and c coincide every point is
// inside (all three values are 0).
bool PointInTriangle(const ZelVector2& p, const ZelVector2& a, const ZelVector2& b, const ZelVector2& c);

// True when a, b and c lie exactly on one line (in the same precision as the
// tests above).
bool Collinear(const ZelVector2& a, const ZelVector2& b, const ZelVector2& c);
