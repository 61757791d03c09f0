#pragma once

#include "render/OffscreenSizing.h"
#include "render/gl/COffscreenSurface.h"

#include <array>
#include <memory>

// The surfaces of one render context, made on first need and kept while the
// context lives: one per power-of-two class (slot k of side 4096 >> k) for
// whole renders, and one square tile surface, whose side is fixed by its
// first use. Framebuffers belong to one context, so the cache is the render
// context's and is deleted with it, while it is current.
class COffscreenSurfaceCache
{
public:
    // The surface of the slot, made on first use; null when the slot is out
    // of range or the driver refuses the framebuffer.
    COffscreenSurface* GetSlotSurface(int nSlot);
    // The tile surface, made with nSide on first use and kept at that side.
    COffscreenSurface* GetTileSurface(int nSide);
    // Forgets the surfaces' GL objects without deleting them, for a context
    // that can no longer be made current (they go with it).
    void Abandon();

private:
    std::array<std::unique_ptr<COffscreenSurface>, kOffscreenSlotCount> m_apSlots;
    std::unique_ptr<COffscreenSurface> m_pTile;
};
