#pragma once

#include "ZelVector2.h"
#include "atlas/SFreeRect.h"
#include "atlas/SPackItem.h"

#include <vector>

// A randomised guillotine packer of rectangles on one page. The records are
// sorted by size and placed in order, each into the smallest free rectangle
// that holds it (turned a quarter when that leaves a smaller leftover), and
// the rectangle used is cut in two. When an order fails, five random swaps
// make the next one, up to 250 orders per page size; a growing page is then
// enlarged and the search starts again.
//
// The free list stays sorted by area, rectangles of equal area in the order
// they entered it, and rectangles below 0.0001 square pixels are dropped
// from its front. The packer keeps its lists between packs, so one packer
// packs again without allocating.
class CAtlasRectPacker
{
public:
    static const int kTriesPerPage = 250;
    static const int kSwapsPerTry = 5;
    // Free rectangles smaller than this are slivers nothing can use.
    static constexpr float kSmallestFreeArea = 0.0001f;

    // Packs the records (built with the shorter side as the width) onto the
    // page with the draws seeded by nSeed. dArea is the area that must fit:
    // a growing page is enlarged first until it holds that much (from
    // W x W: W/2 x 2W, W x 2W, 2W x 2W, ...), a fixed page smaller than it
    // fails at once. On success the records are replaced by the placed ones
    // in placement order and a grown page is written back; on failure both
    // are unchanged. An empty list, a page without area and an item whose
    // size is not a finite number fail at once.
    bool Pack(std::vector<SPackItem>& records, ZelVector2& page, bool bGrow, int nSeed, bool bSimilarSizes,
              double dArea);

    // Places the record into the first free rectangle in list order that
    // holds it and cuts that rectangle in two: beside the item over the full
    // height and over the item (vertical cut), or over the item over the full
    // width and beside the item (horizontal cut). bSimilarSizes cuts
    // vertically when the leftover height is not below the leftover width,
    // otherwise when the leftover width is not below the leftover height.
    // The list is then re-sorted and its slivers dropped. False (nothing
    // changed) when no free rectangle holds the record.
    static bool Place(SPackItem& record, std::vector<SFreeRect>& freeRects, bool bSimilarSizes);

    // The orders the last pack tried, over every page size.
    int GetTryCount() const { return m_nTries; }

    // Enlarges a page once: a page higher than wide doubles its width, any
    // other halves its width and doubles its height.
    static void Grow(ZelVector2& page);

private:
    // One order of m_vOrder on the page; the placed records in m_vPlaced.
    bool Try(const ZelVector2& page, bool bSimilarSizes);

    std::vector<SPackItem> m_vOrder;
    std::vector<SPackItem> m_vPlaced;
    std::vector<SFreeRect> m_vFree;
    int m_nTries = 0;
};
