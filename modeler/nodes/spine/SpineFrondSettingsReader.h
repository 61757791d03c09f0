#pragma once

#include "meshing/spine/SpineFrondSettings.h"

class CSpineNode;

// The node's frond settings for one geometry compute: its frond property
// records (or their neutral values), its flips and wind seed, the model's
// growth value and quad drawing.
void ReadSpineFrondSettings(const CSpineNode& node, SpineFrondSettings& fronds);
