#pragma once

#include <cstdint>

// Where a part's fronds lie on its spine and how the frond stages laid out
// the first frond's rows and lists; the copies follow the first frond.
struct FrondLayout
{
    int32_t m_nFrondStart = 0; // first spine point of the fronds; -1 without a frond range
    int32_t m_nFrondEnd = 0;   // last spine point of the fronds
    float m_fFrondLength = 0.0f;
    int32_t m_nFrondIndexCount = 0; // triangle indices of one frond
    int32_t m_nFrondRowVertices = 0;
    int32_t m_nFrondCount = 0;
    int32_t m_nFrondDroppedRows = 0;
    float m_fFrondStartDistance = 0.0f;
    float m_fFrondLength2 = 0.0f; // 0: no frond length for the frond stage
    bool m_bFrondFlipped = false;
};
