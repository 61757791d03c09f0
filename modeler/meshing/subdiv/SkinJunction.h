#pragma once

#include "ZelVector3.h"
#include "meshing/TexCoordSettings.h"
#include "meshing/spine/SpineVertex.h"
#include "meshing/subdiv/ControlSkin.h"

#include <vector>

// Where a subdivision branch meets the hole in its parent's skin: the base
// ring the parent handed over, below ring 0 of the branch's control skin.

// Base and detail V at the base ring.
struct JunctionTexCoords
{
    float fBaseV = 0.0f;
    float fDetailV = 0.0f; // through the detail layer's V clamp
};

// The V of the first two rings continued below ring 0, by the base ring's
// distance from ring 0 times the density; the slope stretched by the base
// ring's perimeter over ring 0's circumference (the base ring is usually
// wider). Zero V (then clamped) when ring 1 lies no further along the spine
// than ring 0; nothing (zeros) without a base ring or spine.
JunctionTexCoords ComputeJunctionTexCoords(const std::vector<SpineVertex>& spine,
                                           const std::vector<SubDivPoint>& baseRing, float fDensity,
                                           const TexCoordSettings& detailLayer);

// The base ring's base texture coordinates (u, v pairs appended to
// coordinates) with U made continuous across the parent's seam (period: the
// parent's U repeat count), and their mean (zeros for an empty ring).
void UnwrapBaseRingTexCoords(const std::vector<SubDivPoint>& baseRing, float fPeriod, std::vector<float>& coordinates,
                             float afMean[2]);

// Moves ring 0 (every copy of its vertices, through the auxiliary offsets)
// onto a smoothed course midway between the base ring and ring 1; a moved
// corner's base V follows its new place between the base ring and the old
// ring 0. The junction patches lie in the first J slots (J the base ring's
// size) and the first body row in the next J. Nothing without that many
// patches or when every midpoint lies as far from their centre.
void SmoothJunction(const std::vector<SubDivPoint>& baseRing, std::vector<SkinPatch>& patches);

// What the junction patches join.
struct JunctionInput
{
    const std::vector<SpineVertex>& spine;
    const std::vector<SubDivPoint>& baseRing;
    const std::vector<ZelVector3>& baseRingDisplacement; // per base-ring vertex; missing ones are zero
    const TexCoordSettings& detailLayer;
    JunctionTexCoords baseRingV;
    float fParentUTileCount = 1.0f;
    float fTexturePull = 0.0f;               // of the branch-side blend coordinates towards the base ring's mean
    float afFirstWindPair[2] = {0.0f, 0.0f}; // ring 0's
};

// The junction patches in the first J slots (J the base ring's size, at
// least 1) between ring 0 (its corners taken from the first body row, in the
// next J slots) and the base ring, which is appended to the control
// vertices; then the junction is smoothed and the parent-side U runs with
// the arc length around the base ring. The parent-side corners blend into
// the parent's texture where it lies, the branch-side ones are pulled
// towards its mean.
void BuildJunctionPatches(const JunctionInput& input, const ControlSkin& skin);
