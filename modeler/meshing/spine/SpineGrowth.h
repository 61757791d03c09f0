#pragma once

#include "meshing/spine/SpineGrowthInput.h"
#include "meshing/spine/SpineSamples.h"
#include "meshing/spine/SpineVertex.h"

// The growth trimming of a spine's main part.
class SpineGrowth
{
public:
    // Below a fraction of 1 the part ends at its grown length: the first
    // sample that reaches it (kept as it was in end) moves back onto it, its
    // growth scale the share of its segment left, and the samples beyond go;
    // the samples up to the tip get growth velocities along the spine and
    // the frond range is held to the samples left. At 1 or more every sample
    // only takes the offset.
    static void Trim(const SpineGrowthInput& input, SpineSamples::Part& part, SpineVertex& end);
};
