#pragma once

#include <cstdint>
#include <vector>

class CSettingsTree;

// Draws a level of detail of the tree into the current context: layer 0
// diffuse (the last LOD; with bCoverage its silhouette), 1 normal (the last
// LOD), 6 preview (the first LOD, grey with the highlighted materials
// bright). The tree turns by fAngle degrees about its vertical axis.
void DrawTreeForBillboard(const CSettingsTree& tree, int32_t nLayer, float fAngle, bool bHorizontal, bool bCoverage,
                          const std::vector<uint32_t>* pHighlighted, bool bUnified);
