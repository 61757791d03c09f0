#pragma once

#include "meshing/subdiv/SubDivMeshSettings.h"

class CSubDivNode;

// The node's mesh settings for one geometry compute: its property records
// (or their neutral values), its computed cap material and the model's
// assets. Read after the compute has settled the materials.
SubDivMeshSettings ReadSubDivMeshSettings(const CSubDivNode& node);
