/*
 * Creates surfaces on request and hands out plain pointers to them, while the cache keeps
 * ownership.
 */
#include "render/gl/COffscreenSurfaceCache.h"

namespace
{
std::unique_ptr<COffscreenSurface> MakeSurface(int nSide)
{
    auto pSurface = std::make_unique<COffscreenSurface>();
    if (!pSurface->Create(nSide))
        return nullptr;
    return pSurface;
}
} // namespace

COffscreenSurface* COffscreenSurfaceCache::GetSlotSurface(int nSlot)
{
    if (nSlot < 0 || nSlot >= kOffscreenSlotCount)
        return nullptr;
    std::unique_ptr<COffscreenSurface>& pSlot = m_apSlots[static_cast<size_t>(nSlot)];
    // A refused surface leaves the slot null, so the next request tries again.
    if (!pSlot)
        pSlot = MakeSurface(OffscreenSlotSide(nSlot));
    return pSlot.get();
}

COffscreenSurface* COffscreenSurfaceCache::GetTileSurface(int nSide)
{
    // Once the tile surface exists nSide is ignored, so callers must read the real side from the
    // surface.
    if (!m_pTile)
        m_pTile = MakeSurface(nSide);
    return m_pTile.get();
}

void COffscreenSurfaceCache::Abandon()
{
    for (std::unique_ptr<COffscreenSurface>& pSlot : m_apSlots)
    {
        if (pSlot)
            pSlot->Abandon();
    }
    if (m_pTile)
        m_pTile->Abandon();
}
