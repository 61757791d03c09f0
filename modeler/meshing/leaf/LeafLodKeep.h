#pragma once

#include "meshing/leaf/LeafMeshSettings.h"

// Which levels of detail keep a leaf: its place on the keep curve (its
// position and size rank blended, shifted by the fuzziness) against the
// share the keep curve keeps at the level.
class LeafLodKeep
{
public:
    // The leaf is absent at level fraction t (0 the first level, 1 the last).
    static bool IsAbsent(const LeafMeshSettings& settings, float t);
};
