#pragma once

#include <cstdint>

// One quad face between two rings of subdivision vertices; the subdivision
// generator fills and uses it.
struct SubDivFace
{
    std::int32_t m_anVertices[4] = {-1, -1, -1, -1}; // -1 = none
    bool m_bFlag = true;
    std::int64_t m_nValue = 0;
    float m_afValues[16] = {};
    float m_afWeights[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
