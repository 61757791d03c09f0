#pragma once

#include "assets/SMeshAsset.h"

// The units of a mesh's levels 1 and 2: held at level 0's unit size, or at
// their own when the mesh is Unitized, and taken back to their file's units
// while level 0 is read again.
class MeshLodUnits
{
public:
    // Switches the mesh between levels scaled by level 0's size and levels
    // scaled by their own; levels 1 and 2 are rescaled once per switch.
    static void SetMeshUnitized(SMeshAsset& mesh, bool bUnitized);
    // Level 1 or 2 from level 0's unit back to file units (before level 0 is
    // read again), and into level 0's new unit (after): positions and Extents
    // times level 0's OrigScale, or times its inverse (0 for a scale of 0).
    static void RestoreLodFileUnits(SMeshAsset& mesh, int nLevel);
    static void ApplyLodBaseScale(SMeshAsset& mesh, int nLevel);

private:
    // Positions and Extents of level 1 or 2 from level 0's divisor to the
    // level's own OrigScale, and back; a divisor of 0 gives the factor 0.
    static void RescaleLodToOwnUnit(SMeshAsset& mesh, int nLevel);
    static void RescaleLodToBaseUnit(SMeshAsset& mesh, int nLevel);
};
