#include "atlas/CAtlasRectPacker.h"

#include "atlas/CPackRandom.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace
{
// Larger short side first, then larger long side, then the earlier item.
bool PacksBefore(const SPackItem& a, const SPackItem& b)
{
    if (a.m_fWidth != b.m_fWidth)
        return a.m_fWidth > b.m_fWidth;
    if (a.m_fHeight != b.m_fHeight)
        return a.m_fHeight > b.m_fHeight;
    return a.m_uiItem < b.m_uiItem;
}

bool AreaBelow(const SFreeRect& rect, float fArea)
{
    return rect.Area() < fArea;
}

bool AreaAbove(float fArea, const SFreeRect& rect)
{
    return fArea < rect.Area();
}

// Puts the rectangle at index nIndex, whose area changed, where a stable
// sort by area would put it: after every other rectangle of smaller area and
// after those of equal area that stood before it, before the rest.
void Resort(std::vector<SFreeRect>& rects, size_t nIndex)
{
    const auto moved = rects.begin() + static_cast<std::ptrdiff_t>(nIndex);
    const float fArea = moved->Area();
    const auto before = std::upper_bound(rects.begin(), moved, fArea, AreaAbove);
    if (before != moved)
    {
        std::rotate(before, moved, moved + 1);
        return;
    }
    const auto after = std::lower_bound(moved + 1, rects.end(), fArea, AreaBelow);
    std::rotate(moved, moved + 1, after);
}

bool IsFinite(float fValue)
{
    return std::isfinite(fValue);
}
} // namespace

void CAtlasRectPacker::Grow(ZelVector2& page)
{
    if (page.y > page.x)
    {
        page.x *= 2.0f;
    }
    else
    {
        page.x /= 2.0f;
        page.y *= 2.0f;
    }
}

bool CAtlasRectPacker::Place(SPackItem& record, std::vector<SFreeRect>& freeRects, bool bSimilarSizes)
{
    float s = record.m_fWidth;
    float l = record.m_fHeight;
    // The list is sorted by area, and a rectangle of smaller area than the
    // item cannot hold it (rounded products keep their order), so the scan
    // starts at the first one that may.
    auto found = std::lower_bound(freeRects.begin(), freeRects.end(), s * l, AreaBelow);
    found = std::find_if(found, freeRects.end(),
                         [s, l](const SFreeRect& rect) { return rect.m_fWidth >= s && rect.m_fHeight >= l; });
    if (found == freeRects.end())
        return false;

    SFreeRect& rect = *found;
    float fLeftoverWidth = rect.m_fWidth - s;
    float fLeftoverHeight = rect.m_fHeight - l;
    // Turning needs room to spare both ways, and a strictly smaller leftover.
    if (rect.m_fWidth > l && rect.m_fHeight > s)
    {
        const float fTurnedWidth = rect.m_fWidth - l;
        const float fTurnedHeight = rect.m_fHeight - s;
        if (std::min(fTurnedWidth, fTurnedHeight) < std::min(fLeftoverWidth, fLeftoverHeight))
        {
            std::swap(s, l);
            record.m_bRotated = !record.m_bRotated;
            fLeftoverWidth = fTurnedWidth;
            fLeftoverHeight = fTurnedHeight;
        }
    }
    record.m_fWidth = s;
    record.m_fHeight = l;
    record.m_fX = rect.m_fX;
    record.m_fY = rect.m_fY;

    const bool bVertical = bSimilarSizes ? fLeftoverHeight >= fLeftoverWidth : fLeftoverWidth >= fLeftoverHeight;
    SFreeRect added;
    if (bVertical)
    {
        added = {s, rect.m_fHeight - l, rect.m_fX, rect.m_fY + l};
        rect = {rect.m_fWidth - s, rect.m_fHeight, rect.m_fX + s, rect.m_fY};
    }
    else
    {
        added = {rect.m_fWidth - s, l, rect.m_fX + s, rect.m_fY};
        rect = {rect.m_fWidth, rect.m_fHeight - l, rect.m_fX, rect.m_fY + l};
    }

    // The cut rectangle moves to its place; the new one, last in the list,
    // goes after every rectangle of its area.
    Resort(freeRects, static_cast<size_t>(found - freeRects.begin()));
    freeRects.insert(std::upper_bound(freeRects.begin(), freeRects.end(), added.Area(), AreaAbove), added);

    const auto firstUsable = std::find_if(freeRects.begin(), freeRects.end(),
                                          [](const SFreeRect& free) { return !(free.Area() < kSmallestFreeArea); });
    freeRects.erase(freeRects.begin(), firstUsable);
    return true;
}

bool CAtlasRectPacker::Try(const ZelVector2& page, bool bSimilarSizes)
{
    m_vPlaced.clear();
    m_vFree.clear();
    m_vFree.push_back({page.x, page.y, 0.0f, 0.0f});
    for (const SPackItem& pending : m_vOrder)
    {
        SPackItem record = pending;
        if (!Place(record, m_vFree, bSimilarSizes))
            return false;
        m_vPlaced.push_back(record);
    }
    return true;
}

bool CAtlasRectPacker::Pack(std::vector<SPackItem>& records, ZelVector2& page, bool bGrow, int nSeed,
                            bool bSimilarSizes, double dArea)
{
    m_nTries = 0;
    if (records.empty())
        return false;
    // A size that is not a number would never fit, and a growing page would
    // grow for ever.
    for (const SPackItem& record : records)
    {
        if (!IsFinite(record.m_fWidth) || !IsFinite(record.m_fHeight))
            return false;
    }
    if (!(page.x > 0.0f && page.y > 0.0f) || !IsFinite(page.x) || !IsFinite(page.y))
        return false;

    ZelVector2 size = page;
    if (bGrow)
    {
        while (dArea > static_cast<double>(size.x) * static_cast<double>(size.y))
            Grow(size);
    }
    else if (dArea > static_cast<double>(size.x) * static_cast<double>(size.y))
    {
        return false;
    }

    // Every placement adds at most one free rectangle.
    m_vOrder = records;
    m_vPlaced.reserve(records.size());
    m_vFree.reserve(records.size() + 2);
    const uint32_t uiCount = static_cast<uint32_t>(records.size());
    CPackRandom random(nSeed);
    for (;;)
    {
        std::sort(m_vOrder.begin(), m_vOrder.end(), PacksBefore);
        for (int nTry = 0; nTry < kTriesPerPage; ++nTry)
        {
            if (nTry > 0)
            {
                for (int nSwap = 0; nSwap < kSwapsPerTry; ++nSwap)
                {
                    const uint32_t a = random.Next() % uiCount;
                    const uint32_t b = random.Next() % uiCount;
                    std::swap(m_vOrder[a], m_vOrder[b]);
                }
            }
            ++m_nTries;
            if (Try(size, bSimilarSizes))
            {
                records = m_vPlaced;
                page = size;
                return true;
            }
        }
        if (!bGrow)
            return false;
        Grow(size);
    }
}
