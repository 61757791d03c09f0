#pragma once

#include "ZelBox.h"
#include "ZelVector3.h"

#include <vector>

// The candidate spheres of the collision-primitive generation and the three
// steps that turn them into the wanted number: a sphere from a box, the trim
// to the largest candidates and the pairwise merge.
struct SCandidateSphere
{
    ZelVector3 m_vCentre;
    float m_fRadius = 0.0f;
};

// The box's centre and half its diagonal; false, with the sphere unchanged,
// for a box with a coordinate at the float limits or a minimum above its
// maximum.
bool SphereFromBox(const ZelBox& box, SCandidateSphere& sphere);

// Keeps the (unsigned)(count x fKeepFraction x 0.5 + 0.5) largest candidates,
// at least nWanted and at most all; ties keep their order.
void TrimCandidateSpheres(std::vector<SCandidateSphere>& spheres, float fKeepFraction, int nWanted);

// Merges pairs until nWanted candidates remain: each time the pair i < j
// with the smallest squared centre distance minus the sum of the radii (the
// first such pair in i-then-j order) becomes one sphere at i that encloses
// both, and j leaves the list. A sphere that already encloses the other is
// kept as it is.
void MergeCandidateSpheres(std::vector<SCandidateSphere>& spheres, int nWanted);

// The merged sphere of a pair (i, j).
SCandidateSphere MergeSpherePair(const SCandidateSphere& a, const SCandidateSphere& b);
