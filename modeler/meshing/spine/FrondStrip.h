#pragma once

#include "meshing/spine/FrondInput.h"
#include "meshing/spine/FrondLayout.h"
#include "meshing/spine/SpineMeshSettings.h"
#include "meshing/spine/SpineVertex.h"

#include <vector>

class NodeSkin;
class ZelBox;

// The first frond of a part as a strip: one row of vertices across the frond
// at every frond spine point, rows of little bend dropped.
class FrondStrip
{
public:
    // Rows into the skin, room left for every copy; each spine point learns
    // its row (or that it was dropped), the layout its row width, dropped
    // rows and flip, fExtent the frond's half width, bounds every vertex.
    // A part without a frond range gets an empty skin. False, with no row
    // and the skin empty, when the skin cannot hold the fronds.
    static bool Build(const SpineMeshSettings& settings, const FrondInput& input, std::vector<SpineVertex>& spine,
                      FrondLayout& layout, NodeSkin& skin, ZelBox& bounds, float& fExtent);
};
