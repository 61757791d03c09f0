#pragma once

#include <cstdint>
#include <vector>

struct SRawTree;

// The usage mark of a geometry kind (RAW_MATERIAL_USED_BY_BRANCH ...); 0 for
// a number that names no kind.
uint32_t MaterialUsageBit(int32_t nKind);

// ORs into every material the usage marks of the geometry kinds that name it
// in any LOD. Nothing is cleared first; a reference past the end of the list
// marks nothing.
void FlagMaterialUsage(SRawTree& sTree);

// One mark per material: true when a geometry item of any LOD names it.
std::vector<bool> MaterialsNamedByGeometry(const SRawTree& sTree);
