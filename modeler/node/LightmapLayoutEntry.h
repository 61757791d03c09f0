#pragma once

#include "geometry/LightmapPackEntry.h"

#include <cfloat>
#include <cstdint>

class NodeSkin;

// One rectangle request of a lightmap layout: a piece of geometry (or a
// group of pieces sharing one rectangle), its texture-coordinate bounds and
// what the packer made of it.
struct LightmapLayoutEntry
{
    // The key: display object (null for a shared entry), kind index and sub
    // index (the piece's material id).
    const void* m_pObject = nullptr;
    unsigned m_uiKind = 0;
    unsigned m_uiSub = 0;

    // Unwrapped-coordinate bounds of the gathered pieces (empty while the
    // minimum lies above the maximum).
    float m_afMinUv[2] = {FLT_MAX, FLT_MAX};
    float m_afMaxUv[2] = {-FLT_MAX, -FLT_MAX};
    // The piece's own lightmap scalar.
    float m_fScalar = 1.0f;
    // Requested size in, atlas corner (offset) and extent (scale) out.
    LightmapPackEntry m_sPack;
    // The four values the gatherer hands over (ambient-occlusion settings).
    float m_afSettings[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Surface area of the skin the entry was made for; the lightmap pass
    // replaces it by its square root.
    float m_fArea = 0.0f;
    NodeSkin* m_pSkin = nullptr; // the skin gathered last, not owned
    // The rectangle was turned: u and v are exchanged when applied.
    bool m_bSwapped = false;
    std::uint8_t m_uiFlags = 0;
};
