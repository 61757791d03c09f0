#pragma once

#include "ZelBox.h"
#include "ZelVector3.h"
#include "geometry/RaySlopes.h"

// Geometric tests of the triangle octree, the node skin queries and the cull
// octree. Points and vectors are three consecutive floats.

// Ray against triangle A, B, C (Moeller-Trumbore) with back faces culled: no
// hit when the determinant is below 1e-6. On a hit, t is the distance along
// the direction (not limited: callers require t >= 0) and (u, v) the weights
// of B and C. Outputs are untouched without a hit.
bool IntersectRayTriangle(const float* pOrigin, const float* pDirection, const float* pA, const float* pB,
                          const float* pC, float& fT, float& fU, float& fV);

// Point of triangle a, b, c closest to p, with the edges ab = b - a and
// ac = c - a passed in precomputed.
void ClosestPointOnTriangle(const float* pA, const float* pB, const float* pC, const float* pAB, const float* pAC,
                            const float* pP, float* pOut);

// Plane (a, b, c, d) through the three points: normal (B - A) x (C - A),
// normalised unless its length is 0, d = -normal . A. Returns the length.
float PlaneFromPoints(const float* pA, const float* pB, const float* pC, float* pPlane);

// Separating-axis test of a triangle against the box of that centre and half
// extents. Touching counts as overlap.
bool TriangleBoxOverlap(const float* pCentre, const float* pHalf, const float* pA, const float* pB, const float* pC);

// Whether the plane normal . x + d = 0 meets the box centred at the origin.
bool PlaneBoxOverlap(const float* pNormal, float fD, const float* pHalf);

// Component-wise minimum and maximum of the two corners.
ZelBox BoxFromCorners(const float* pCornerA, const float* pCornerB);

// 0 inside or on the box, else the squared distance to p's clamp into it.
float PointBoxDistanceSquared(const ZelBox& box, const float* pP);

RaySlopes MakeRaySlopes(const float* pOrigin, const float* pDirection);

// Ray-slopes test against an axis-aligned box. On a hit fEntry is the largest
// per-axis entry parameter (negative when the origin is inside the box).
bool IntersectRaySlopes(const RaySlopes& ray, const ZelBox& box, float& fEntry);

// Whether p lies on the inner side of every edge of triangle a, b, c (edges
// count as inside; p need not lie in the plane). False when two corners are
// equal.
bool PointInTriangle(const ZelVector3& p, const ZelVector3& a, const ZelVector3& b, const ZelVector3& c);

// Ordering of three-float points for welding maps: a < b at the first
// coordinate where a is below b by more than 0.00001; points within that
// tolerance in every coordinate compare equal.
bool PositionLess(const float* pA, const float* pB);
