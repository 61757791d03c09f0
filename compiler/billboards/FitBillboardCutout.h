#pragma once

#include "billboards/SCutoutPolygon.h"

#include <cstdint>

class CSettingsTree;
struct SBillboardCutout;

// The cutout polygon over a silhouette mask for a cutout type (a
// CSettingsTree::ECutoutType) and count: none for the type None or a mask
// without set bits, else the slices outline of nCount slices or the adaptive
// outline of nCount corners (see CutoutOutline.h).
SCutoutPolygon FitCutoutPolygon(const SBillboardCutout& silhouette, int32_t nType, int32_t nCount);

// Fits the tree's cutout polygon anew over its last silhouette with its
// "Billboards:Cutout" type and count; the cutout is then up to date.
void FitTreeCutout(CSettingsTree& tree);
