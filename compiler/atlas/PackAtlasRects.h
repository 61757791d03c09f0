#pragma once

#include "ZelVector2.h"
#include "atlas/SPackItem.h"
#include "settings/CSettingsAtlasTexture.h"

#include <vector>

// Packs atlas textures and billboard images onto one page without overlap,
// turning items a quarter where that fits better (see CAtlasRectPacker).
// Each item's size is its packed size: billboard images at fBillboardScale,
// other items at 1, with lockedTrees handed on. Only the other items' areas
// must fit the page: a growing page is enlarged until they do (and further
// while the shapes do not fit), a fixed page smaller than them fails without
// a try. bSimilarSizes chooses the cutting rule for pages of similar sizes.
//
// True when every item found a place: each item's position and turn are
// written, a billboard image's packed size too (unturned), and a grown page
// is written back. False, with nothing written, otherwise and for an empty
// list. The same items, page and seed give the same layout every time.
bool PackAtlasRects(const std::vector<CSettingsAtlasTexture*>& items, ZelVector2& pageSize, bool bGrow, int nSeed,
                    float fBillboardScale, const CSettingsAtlasTexture::TreeSet& lockedTrees, bool bSimilarSizes);

// The packer's work records of the items in list order (null items are left
// out), each with the shorter side as its width and turned when the item is
// wider than high; answers the area the page must hold: the packed area of
// every item but the billboard images.
double BuildPackRecords(const std::vector<CSettingsAtlasTexture*>& items, float fBillboardScale,
                        const CSettingsAtlasTexture::TreeSet& lockedTrees, std::vector<SPackItem>& records);
