#pragma once

#include "ZelTexture.h"

#include <cstdint>

// The wind object's GL resources: its two display lists, its texture and
// the wind noise texture the preview shaders sample on unit 6.
struct FanResources
{
    uint32_t uiBodyList = 0;
    uint32_t uiBladesList = 0;
    ZelTexture fanMap;
    uint32_t uiNoiseTexture = 0;
};
