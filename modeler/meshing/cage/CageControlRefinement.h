#pragma once

#include "meshing/cage/CageControlMesh.h"
#include "meshing/cage/CageRefinement.h"

#include <cstdint>
#include <vector>

enum class CageRefineOutcome
{
    kRefined,  // result holds the finest level
    kRejected, // a quad could not join the mesh; nothing refined
    kFailed    // the refiner refused the mesh or reported an error
};

// Refines the control mesh's quads with their corner records to nLevel (1 or
// more) into result. A quad whose edges cannot join the quads accepted before
// it (a missing or repeated vertex, or a directed edge that exists already:
// an edge used twice in one direction, or by a third face) is rejected, and
// its branch's index is listed in rejectedBranches (once per rejected quad,
// in quad order). Throws std::bad_alloc when the refinement would not fit
// into memory.
CageRefineOutcome RefineControlMesh(const CageControlMesh& mesh, int nLevel, CageRefinement::Result& result,
                                    std::vector<uint32_t>& rejectedBranches);
