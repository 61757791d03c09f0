#pragma once

#include <cstdint>

// What a shot's view is: the zoom (half the width of the orthographic view in
// model units) and the view matrix with its identity flag.
struct ShotViewState
{
    float m_fZoom = 1.0f;
    float m_afMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t m_nIsIdentity = 1;
};
