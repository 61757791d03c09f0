#pragma once

#include "meshing/spine/SpineLevelDecision.h"
#include "meshing/spine/SpineLevelInput.h"
#include "meshing/spine/SpineMeshSettings.h"

// The level-of-detail decisions of a spine: a level drops its branch surface
// (and cap) or its fronds once the spine is small against its generator's
// basis, as the level's threshold curves say; the keep override keeps every
// level or drops all but the first.
class SpineLevels
{
public:
    static SpineLevelDecision Decide(const SpineMeshSettings& settings, const SpineLevelInput& input);
};
