#pragma once

#include "meshing/cage/CageControlMesh.h"
#include "meshing/cage/CageMeshSettings.h"

// Moves the welded control vertices in three steps: each by the mean of its
// corners' offsets; then (with a relax strength above 0) ten relax steps, each
// moving every vertex toward the mean of its edge neighbours as they stood
// before the step, scaled by the strength and the vertex's relax factor (the
// relax profile at its weight / fLargestRelaxWeight); last each by the mean of
// its corners' displacements. Uses the vertices, the quads and the sums (the
// relax weights become the factors); a quad naming a missing vertex is
// left out of the neighbours.
void MoveCageVertices(const CageMeshSettings& settings, float fLargestRelaxWeight, CageControlMesh& mesh);
