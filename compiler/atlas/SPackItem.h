#pragma once

#include <cstdint>

// The packer's work record of one item: its size as it would be placed,
// built with the shorter side as the width, its placement and where it came
// from in the packer's input list.
struct SPackItem
{
    float m_fWidth = 0.0f;  // built as the shorter side
    float m_fHeight = 0.0f; // built as the longer side
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    uint32_t m_uiItem = 0;
    // The placed orientation differs from the item's own (width and height
    // exchanged).
    bool m_bRotated = false;
};
