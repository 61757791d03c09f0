#pragma once

#include "meshing/cage/CageControlMesh.h"
#include "meshing/cage/CageRefinement.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The channels of the record a cage carries through refinement per face
// corner (CageRefinement::kChannels floats). Branch and quad are indices
// stored as floats; the ring is 1 on the corners nearer the tip (0 and 1 of a
// patch) and 0 nearer the base, so refined values between say which way the
// surface runs.
enum CageChannel
{
    kCageBranch = 0,
    kCageQuad = 1,
    kCageRing = 2,
    kCageBaseU = 3,   // and V
    kCageDetailU = 5, // and V
    kCageBlendU = 7,  // and V, then the blend weight
    kCageBlendWeight = 9,
    kCageWindX = 10,
    kCageWindZ = 11
};

// Appends the four corner records of the control quad nQuad (patch of the
// branch uiBranch).
void AppendCageCornerRecords(const SkinPatch& patch, uint32_t uiBranch, size_t nQuad, std::vector<float>& records);

// The control mesh as faces to make skins of, laid out as a refinement's
// finest level: its positions, its quads and their corner records. Quads
// without a branch index or patch are left out.
CageRefinement::Result ControlMeshFaces(const CageControlMesh& mesh);
