#pragma once

#include <cstdint>

// One node of the lightmap packer's guillotine tree. Children are indices into
// the packer's node pool, so the tree stays valid whatever the pool does.
struct LightmapNode
{
    static constexpr std::int32_t kNone = -1;

    float m_fWidth = 0.0f;  // free extent in texels
    float m_fHeight = 0.0f;
    float m_fX = 0.0f;      // lower corner in texels
    float m_fY = 0.0f;
    std::int32_t m_nLeft = kNone;  // both kNone for a leaf
    std::int32_t m_nRight = kNone;
    std::int32_t m_nParent = kNone;
    // The largest free width and height found among the free leaves below
    // (not necessarily of one leaf); -1 when none is free. A cell larger in
    // either direction fits nowhere in this sub-tree.
    float m_fFreeWidth = 0.0f;
    float m_fFreeHeight = 0.0f;
    bool m_bUsed = false;  // a leaf that holds a rectangle
};
