#pragma once

#include "meshing/spine/FrondInput.h"
#include "meshing/spine/FrondLayout.h"
#include "meshing/spine/SpineMeshSettings.h"
#include "meshing/spine/SpineVertex.h"

#include <vector>

class NodeSkin;
class ZelBox;

// The copies of a part's first frond, turned about the spine.
class FrondReplication
{
public:
    // Copies 1 .. count - 1 of the first frond's vertices and lists into the
    // room the strip and list stages left for them, each turned about its
    // row's spine point by the spacing; bounds takes in every copy. Nothing
    // for a single frond or a skin without that room.
    static void Build(const SpineMeshSettings& settings, const FrondInput& input, const std::vector<SpineVertex>& spine,
                      const FrondLayout& layout, NodeSkin& skin, ZelBox& bounds);
};
