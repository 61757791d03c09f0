#pragma once

#include "meshing/spine/FrondLayout.h"
#include "meshing/spine/SpineMeshSettings.h"
#include "meshing/spine/SpineVertex.h"

#include <vector>

class NodeSkin;

// The first frond's triangle list (and, when the model draws fronds as
// quads, its quad list) between its kept rows.
class FrondIndices
{
public:
    // The lists into the skin, with room for every copy's; the layout
    // learns the index count of one frond. False, with the layout's count 0
    // and no list, when the skin cannot hold the lists.
    static bool Build(const SpineMeshSettings& settings, const std::vector<SpineVertex>& spine, FrondLayout& layout,
                      NodeSkin& skin);
};
