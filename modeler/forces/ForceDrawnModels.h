#pragma once

#include "ZelBox.h"

// The display lists a force's drawing loaded (0: none; freed through the
// renderer), the indicator model's box, and the size the indicator was last
// drawn at.
struct ForceDrawnModels
{
    unsigned int m_uiModelList = 0;
    unsigned int m_uiIndicatorList = 0;
    unsigned int m_uiAttenuationList = 0;
    ZelBox m_cIndicatorBounds;
    float m_fIndicatorSize = 1.0f;
};
