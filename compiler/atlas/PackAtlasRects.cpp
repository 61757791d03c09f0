/*
 * Turns atlas items into plain rectangles for the packer and carries its result back.
 * BuildPackRecords sizes the items and sums the area the page must hold, then PackAtlasRects runs
 * the packer and writes to the items only after it succeeds. The index kept in each record links
 * the two steps, since the packer reorders the records.
 */
#include "atlas/PackAtlasRects.h"

#include "atlas/CAtlasRectPacker.h"

#include <utility>

double BuildPackRecords(const std::vector<CSettingsAtlasTexture*>& items, float fBillboardScale,
                        const CSettingsAtlasTexture::TreeSet& lockedTrees, std::vector<SPackItem>& records)
{
    records.clear();
    records.reserve(items.size());
    double dArea = 0.0;
    for (size_t nItem = 0; nItem < items.size(); ++nItem)
    {
        const CSettingsAtlasTexture* pItem = items[nItem];
        if (pItem == nullptr)
            continue;
        const ZelVector2 size = pItem->GetPackedSize(pItem->IsBillboard() ? fBillboardScale : 1.0f, lockedTrees);
        SPackItem record;
        // The index counts null items too, so it stays valid for the caller's list.
        record.m_uiItem = static_cast<uint32_t>(nItem);
        // The packer expects the shorter side as the width: 30 x 10 enters as 10 x 30, marked
        // rotated. If the packer turns it again, the flag flips back.
        record.m_bRotated = size.x > size.y;
        record.m_fWidth = record.m_bRotated ? size.y : size.x;
        record.m_fHeight = record.m_bRotated ? size.x : size.y;
        records.push_back(record);
        // Billboard images scale until the page is full; they never decide
        // the page's size.
        if (!pItem->IsBillboard())
            dArea += static_cast<double>(size.x) * static_cast<double>(size.y);
    }
    return dArea;
}

bool PackAtlasRects(const std::vector<CSettingsAtlasTexture*>& items, ZelVector2& pageSize, bool bGrow, int nSeed,
                    float fBillboardScale, const CSettingsAtlasTexture::TreeSet& lockedTrees, bool bSimilarSizes)
{
    std::vector<SPackItem> records;
    const double dArea = BuildPackRecords(items, fBillboardScale, lockedTrees, records);

    CAtlasRectPacker packer;
    if (!packer.Pack(records, pageSize, bGrow, nSeed, bSimilarSizes, dArea))
        return false;
    for (const SPackItem& record : records)
    {
        CSettingsAtlasTexture* pItem = items[record.m_uiItem];
        pItem->SetPosition(ZelVector2(record.m_fX, record.m_fY));
        pItem->SetRotated(record.m_bRotated);
        if (pItem->IsBillboard())
        {
            // Undoes the turn, so an image placed as 10 x 30 and rotated stores 30 x 10.
            ZelVector2 placed(record.m_fWidth, record.m_fHeight);
            if (record.m_bRotated)
                std::swap(placed.x, placed.y);
            pItem->SetPlacedSize(placed);
        }
    }
    return true;
}
