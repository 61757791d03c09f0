#pragma once

#include "meshing/spine/CapBuildInput.h"
#include "meshing/spine/SpineMeshSettings.h"

#include <cstdint>

class CNodeTreeModel;
class CSpineNode;

// The node's mesh settings for one geometry compute: its property records
// (or their neutral values), the compute's degraded segment scalars and the
// model's quad drawing.
SpineMeshSettings ReadSpineMeshSettings(const CSpineNode& node);
// The texture settings of the base and the detail layer; the base reader
// leaves the clamp fields as they were.
void ReadBaseLayerSettings(const CSpineNode& node, TexCoordSettings& settings);
void ReadDetailLayerSettings(const CSpineNode& node, TexCoordSettings& settings);
// What an end cap's build reads of the model (none: no assets, no growth, no
// quads), with the node's displacement source, cap material and growth scale.
CapBuildInput ReadCapBuildInput(CNodeTreeModel* pModel, int32_t nSource, int32_t nMaterial, float fGrowthScale);
