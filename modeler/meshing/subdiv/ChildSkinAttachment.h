#pragma once

#include "ZelVector3.h"
#include "meshing/subdiv/ControlSkin.h"

#include <cstdint>
#include <vector>

// What the child asks of the parent's skin: the line it searches along and
// its footprint, a circle of its radius stretched toward the parent's tip
// (upper spread) and base (lower spread).
struct ChildFootprint
{
    ZelVector3 vSearch;
    float fRadius = 0.0f;
    float fUpperSpread = 0.0f;
    float fLowerSpread = 0.0f;
};

// Index of the first active body patch whose triangles the line through
// vOrigin along vDirection meets from their front (hit point in vHit); -1 for
// none. Patches behind the origin count as well.
int32_t FindSkinHit(const std::vector<SkinPatch>& patches, const ZelVector3& vOrigin, const ZelVector3& vDirection,
                    ZelVector3& vHit);

// Cuts the child's hole into the parent's control skin. The first active body patch
// the search line from vStart meets moves vStart onto the skin; the patches
// under the footprint that face the search are hidden (patch and face) and
// listed in coveredPatches, and the hole's boundary, walked from the vertex
// most in line with the ring, becomes baseRing. False, with baseRing kept,
// when nothing is hit, when the footprint reaches a hidden, junction or end
// patch (nothing hidden then) and when the boundary is no single ring (the
// patches stay hidden and listed then).
// Attachments and releases on one skin must run one after another.
bool CutChildHole(const ControlSkin& skin, const ChildFootprint& footprint, ZelVector3& vStart,
                  std::vector<SubDivPoint>& baseRing, std::vector<int32_t>& coveredPatches);

// Shows the listed patches and their faces again; empties the list.
void CloseChildHole(std::vector<SkinPatch>& patches, std::vector<SubDivFace>& faces,
                    std::vector<int32_t>& coveredPatches);
