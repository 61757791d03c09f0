#pragma once

#include "meshing/spine/SpineVertex.h"
#include "meshing/subdiv/SkinPatch.h"
#include "node/SubDivFace.h"
#include "node/SubDivPoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The control skin's rings as the body patches read them.
struct SkinBodyInput
{
    const std::vector<SpineVertex>& spine;           // every ring with the same vertex count K
    const std::vector<SubDivPoint>& controlVertices; // K per ring
    const std::vector<SubDivPoint>& seamVertices;    // one per ring
    size_t nBaseRing = 0;                            // the base ring's size; 0 for a branch without a junction
};

// Where the body patches went.
struct SkinBody
{
    size_t nJunctionSlots = 0; // front slots left for the junction patches
    int32_t nLastRowPatch = 0; // first patch of the last body row
};

// The patch list of a control skin: J junction slots in front (J = K when
// the base ring has K vertices, else none), left at their defaults, then K
// body patches between each ring and the next: corners 0 and 1 on the upper
// ring, 2 and 3 on the lower, the closing column ending at the seam's U;
// blend weight 1 and each ring's wind pair. Faces index the control
// vertices. False, with nothing written, below two rings, for a ring
// without vertices or with too few control or seam vertices.
bool BuildSkinBody(const SkinBodyInput& input, std::vector<SkinPatch>& patches, std::vector<SubDivFace>& faces,
                   SkinBody& body);

// The root wind a cage hands its branch skins: the first and third packed
// values without their integer parts, the second and fourth as they are.
void RootWindOf(const float afWind[4], float afRoot[4]);
