#pragma once

#include "meshing/leaf/LeafMeshSettings.h"

class CLeafNode;

// The leaf's mesh settings for one geometry compute: its property records
// (or their neutral values), its size rank among its generator's leaves, the
// compute's degraded mesh level and the model's quad drawing.
LeafMeshSettings ReadLeafMeshSettings(const CLeafNode& node);
