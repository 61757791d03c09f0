#pragma once

#include "meshing/spine/SpineLevelDecision.h"
#include "meshing/spine/SpineLevelInput.h"
#include "meshing/spine/SpineMeshSettings.h"

#include <vector>

struct SpineLod;

// The level-of-detail decisions of a spine: a level drops its branch surface
// (and cap) or its fronds once the spine is small against its generator's
// basis, as the level's threshold curves say; the keep override keeps every
// level or drops all but the first.
class SpineLevels
{
public:
    static SpineLevelDecision Decide(const SpineMeshSettings& settings, const SpineLevelInput& input);
    // The decision of every level (input's level set to each in turn) into
    // its record, the frond count into each of its first nParts parts; true
    // when some level drops its fronds.
    static bool DecideAll(const SpineMeshSettings& settings, SpineLevelInput input, std::vector<SpineLod>& lods,
                          int nParts);
};
