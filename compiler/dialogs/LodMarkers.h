#pragma once

#include <cstdint>
#include <vector>

// The markers of a shader slider and the per-LOD levels they stand for. A
// level list v[0..n-1] that starts at the top level T and only steps down is
// shown as T markers, each a LOD boundary 0..n where the level drops by one;
// both LOD dialogs convert with these two functions.

// Levels to markers: a list that rises again is shown as its running
// minimum, capped at nTop; the LOD after the last counts as level 0, so the
// result always holds nTop markers in ascending order.
std::vector<int> LevelsToMarkers(const std::vector<int32_t>& vLevels, int nTop);
// Markers to levels: LOD k gets nTop minus the number of markers at
// positions not greater than k, for nLodCount LODs.
std::vector<int32_t> MarkersToLevels(const std::vector<int>& vMarkers, int nTop, int nLodCount);
