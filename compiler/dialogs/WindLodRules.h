#pragma once

#include "tree/SCompilerMaterial.h"

#include <cstdint>
#include <vector>

// The window-free rules of the wind-LOD choice: levels 3 Full, 2 Branch,
// 1 Global, 0 None, one per LOD, stepping down along the LODs.

// The choices of the wind dialog's preset box, in box order.
enum EWindPreset
{
    WIND_PRESET_HEADING,
    WIND_PRESET_STANDARD,
    WIND_PRESET_FULL,
    WIND_PRESET_GLOBAL,
    WIND_PRESET_NONE
};

// The levels of a preset for nLodCount LODs: "Standard" is Full at the first
// LOD, Global at the last and Branch between (a single LOD gets Global); an
// empty list for the heading, an unknown index or no LODs.
std::vector<int32_t> WindPreset(int nPreset, int nLodCount);

// The wind list the dialog edits for a tree: the wind levels of the
// material's first nLodCount records, Full for the missing ones (all Full
// without a material, as for a tree whose model did not load).
std::vector<int32_t> WindLodsOf(const SCompilerMaterial* pMaterial, int nLodCount);
