#pragma once

#include <cstddef>
#include <cstdint>

// Read-only view of the pixels a cutout is fitted to: rows packed without
// padding, m_nChannels bytes per pixel, m_uiByteCount bytes in all. The
// caller owns the pixels.
struct SCutoutImage
{
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nChannels = 0;
    const uint8_t* m_pPixels = nullptr;
    size_t m_uiByteCount = 0;
};
