#pragma once

#include <vector>

#include "raw/RawTree.h"
#include "run/Vrt70ExporterConfig.h"

namespace Verdaxion
{

// The material steps of -merge_materials 4, 5 and 6, which share shaders per
// kind of geometry: every geometry item gets a material of its own kind,
// shared with earlier items whose materials equal its own.

// Replaces the raw tree's materials by per-kind copies and points every
// geometry item at its copy (MaterialIDs stay). Expects the usage marks to be
// set; an item whose index names no material is pointed past the new list.
void    SplitMaterialsByKind(SRawTree& sRawTree, const SVrt70ExporterConfig& sConfig);

// The index in vNew of a copy that material sMaterial's items of raw kind
// nKind (RAW_GEOMETRY_BRANCH ... RAW_GEOMETRY_MESH) may share; appended,
// marked for its kind (a grass tree's copies for every kind but branches), under
// -merge_materials 4 given the shared shaders' values, when there is none.
// Candidates are compared with sMaterial itself, not with what its copy
// would become.
uint32_t FindOrAddKindMaterial(const SRawMaterial& sMaterial, std::vector<SRawMaterial>& vNew, int nKind,
                               bool bUsedAsGrass, const SVrt70ExporterConfig& sConfig);

// Equal colours, scalars, culling, branch blending and the render-state
// values that decide a shader; also "FadeToBillboard" under -merge_materials
// 5 and the wind effect with -wind. Floats compare exactly.
bool    MaterialsEqualForSharing(const SRawMaterial& a, const SRawMaterial& b, const SVrt70ExporterConfig& sConfig);

} // namespace Verdaxion
