#pragma once

#include <cstdint>

struct SRawTree;

// The material steps of a tree's conversion for a "-merge_materials" mode:
// 4, 5 and 6 only mark the materials' usage (the per-kind split follows in
// the conversion); every other mode de-duplicates the materials that geometry
// uses with the run-time comparator and marks their usage, and then merges:
// 2 aggressively upward, 3 aggressively downward, anything but 0 plainly.
void PrepareRawMaterials(SRawTree& sTree, int32_t nMergeMode);
