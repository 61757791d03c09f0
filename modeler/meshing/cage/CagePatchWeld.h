#pragma once

#include "meshing/cage/CageControlMesh.h"

#include <vector>

// Welds the active patches of the branches (in order; a null list adds
// nothing) into the control mesh, emptied first: corners within the weld
// tolerance share a vertex, each quad keeps its corners' order, its branch's
// index and its patch, and each vertex sums its corners (CageVertexSums).
// Returns the largest relax weight among the corners that started a vertex.
float WeldCagePatches(const std::vector<const std::vector<SkinPatch>*>& branchPatches, CageControlMesh& mesh);
