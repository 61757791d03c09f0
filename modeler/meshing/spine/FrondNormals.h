#pragma once

#include "meshing/spine/FrondInput.h"
#include "meshing/spine/FrondLayout.h"
#include "meshing/spine/SpineMeshSettings.h"
#include "meshing/spine/SpineVertex.h"

#include <vector>

class NodeSkin;

// The surface frames of the first frond's kept rows.
class FrondNormals
{
public:
    // Normal, tangent and binormal of every vertex of the kept rows from its
    // neighbours across and along the frond, turned by the alignment, spread
    // and light seam reduction; the packed geometric normal goes to the wind
    // values.
    static void Build(const SpineMeshSettings& settings, const FrondInput& input, const std::vector<SpineVertex>& spine,
                      const FrondLayout& layout, NodeSkin& skin);
};
