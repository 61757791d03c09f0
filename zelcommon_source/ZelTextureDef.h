#pragma once

#include <cstdint>

// The private record of a ZelTexture.
struct ZelTextureDef
{
    uint32_t uiName = 0; // GL texture object, 0 when nothing is loaded
    uint16_t uiWidth = 0;  // texels of level 0
    uint16_t uiHeight = 0;
    bool bHasAlpha = false; // made from an image with an alpha channel
};
