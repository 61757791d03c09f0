#pragma once

#include "meshing/spine/SpineMeshSettings.h"

class CSpineNode;

// The node's mesh settings for one geometry compute: its property records
// (or their neutral values), the compute's degraded segment scalars and the
// model's quad drawing.
SpineMeshSettings ReadSpineMeshSettings(const CSpineNode& node);
