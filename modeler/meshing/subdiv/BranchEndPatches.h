#pragma once

#include "ZelVector3.h"
#include "meshing/spine/SpineVertex.h"
#include "meshing/subdiv/ControlSkin.h"
#include "meshing/subdiv/SubDivMeshSettings.h"

#include <cstdint>
#include <vector>

// Where the end patches put the branch's end.
struct BranchEnd
{
    ZelVector3 vCapCentre;         // the displaced rim's mean
    int32_t nInnerLipRowPatch = 0; // first patch of the lip row next to the cap
    float fRelaxWeight = 0.0f;     // of every end patch
};

// Closes the tip of a branch's control skin. The last body row (K patches
// from nRimPatch, K the tip ring's vertex count) becomes the rim: its upper
// corners, and the tip ring's control vertices with them, are lifted along
// the last spine step by the cap displacement and slope. Lip rows rise from
// the rim to the border ring (one row, three with a lip), cap rings close in
// on the cap centre and the centre quads span two ring segments each (an odd
// ring leaves its last segment open). The new patches are appended with
// default faces: lip rows on the branch surface, the rest on
// the cap. False, with nothing written, below two spine points, for a ring
// without vertices or a rim past the patch list.
bool BuildEndPatches(const SubDivMeshSettings& settings, const std::vector<SpineVertex>& spine, int32_t nRimPatch,
                     const ControlSkin& skin, BranchEnd& end);
