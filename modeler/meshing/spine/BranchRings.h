#pragma once

#include "meshing/SkinFlare.h"
#include "meshing/spine/BranchRingInput.h"
#include "meshing/spine/SpineMeshSettings.h"
#include "meshing/spine/SpineVertex.h"

#include <vector>

class NodeSkin;
class ZelBox;

// The rings of one part of a branch surface: one ring of vertices around
// every spine point, the seam vertex twice (first and last of the ring).
class BranchRings
{
public:
    // Ring counts, radii, ring vertices and radial directions of the spine's
    // points into the skin (one ring after another, then the room of the cap
    // border when the settings reserve it); bounds takes in every vertex.
    // flares bulge the rings (empty: round rings). False, with every ring
    // count 0 and the skin empty, when the skin cannot hold the rings; the
    // later stages then write nothing.
    static bool Build(const SpineMeshSettings& settings, const BranchRingInput& input,
                      const std::vector<SkinFlare>& flares, std::vector<SpineVertex>& spine, NodeSkin& skin,
                      ZelBox& bounds);
    // Normals, tangents and binormals of every ring vertex from the rings as
    // they lie now, blended towards the spine by the light seam reduction;
    // frees the radial directions.
    static void BuildNormals(const SpineMeshSettings& settings, std::vector<SpineVertex>& spine, NodeSkin& skin);
};
