#pragma once

#include "meshing/spine/SpineMeshSettings.h"

class HostConsole;
struct SpineLod;

// The normals and face lists of one level's branch surface, once its rings,
// texture coordinates and cap decisions are final.
class BranchFaces
{
public:
    // For each visited part with a branch skin: the ring normals
    // (BranchRings), then the triangles (BranchIndices), with the band to
    // the cap's border ring where the cap has a border, and the quads where
    // the model draws them (else the quad lists are emptied). Index faults
    // go to the console.
    static void Build(const SpineMeshSettings& settings, SpineLod& lod, int nParts, HostConsole& console);
};
