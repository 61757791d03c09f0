#pragma once

#include "meshing/spine/SpineMeshSettings.h"

struct SpineLod;

// Thins out the spine points of one level: a point whose direction turns
// less than the optimisation threshold from the last point kept goes, and
// its ring in the part's branch skin is cleared. The first and last points,
// the frond ends, the weld zone (while bWelded) and a fork's second point
// always stay; the frond range follows the points left.
class SpineThinning
{
public:
    // fLevel: the level value (0 the most detailed level); nParts: the
    // parts visited (3 on a forked spine, else 1).
    static void Thin(const SpineMeshSettings& settings, float fLevel, bool bWelded, int nParts, SpineLod& lod);
};
