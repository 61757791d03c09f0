#pragma once

#include "meshing/subdiv/SkinPatch.h"
#include "node/SubDivFace.h"
#include "node/SubDivPoint.h"

#include <vector>

// A subdivision branch's control skin as its stages edit it in place: the
// quad patches, their faces (vertex indices into the control vertices; end
// patches keep default faces) and the control vertices.
struct ControlSkin
{
    std::vector<SkinPatch>& patches;
    std::vector<SubDivFace>& faces;
    std::vector<SubDivPoint>& controlVertices;
};
