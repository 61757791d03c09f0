#pragma once

#include "assets/SMeshLod.h"

#include <string>

// A mesh asset with three levels of detail and the settings that bring its
// files into the system's frame (Z up, right-handed) at load.
struct SMeshAsset
{
    static const int kLodCount = 3;

    // Axes negated after the orientation: 0 none, 1 X, 2 Y, 3 Z, 4 XY, 5 XZ,
    // 6 YZ, 7 XYZ.
    int Flip = 0;
    // Axis orientation of the files; 6 (Z up, right-handed) keeps them.
    int Orient = 6;
    std::string Name;
    // Each level is scaled by its own size instead of level 0's.
    bool Unitized = false;
    // Cleared for good once a level's texture coordinates overlap.
    bool HasUnwrappedUVs = true;
    SMeshLod Lods[kLodCount];
    // Turn faces to agree with the vertex normals at load.
    bool FixWinding = false;
    // Reverse the normals at load.
    bool FlipNormals = false;
};
