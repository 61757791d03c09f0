#pragma once

#include "meshing/cage/CageMeshSettings.h"

class CCageNode;

// The cage's mesh settings for one subdivision: its two property records,
// the level 0 while the model degrades during an interactive drag, and never
// below 0.
CageMeshSettings ReadCageMeshSettings(const CCageNode& node);
