#pragma once

#include "meshing/spine/SpineMeshSettings.h"

struct SpineLod;

// The wind values a spine's samples carry: the parent's where the spine
// takes its parent's wind, or the spine's own branch values with each
// point's weight in its weight slot where the spine starts a wind level.
class SpineWind
{
public:
    // The packed direction of a branch that starts a wind level: the frames'
    // side axes turned about the spine by the wind rotation, summed along
    // the level's main part.
    static float Direction(const SpineMeshSettings& settings, const SpineLod& lod);
    // Every sample of the first nParts parts takes afData; with a weight
    // slot (0 or 2; -1 none) that slot holds the point's weight: the weight
    // curve at the point scales the branch weight afData holds there.
    static void Assign(const SpineMeshSettings& settings, const float afData[4], int nWeightSlot, int nParts,
                       SpineLod& lod);
};
