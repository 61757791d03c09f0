#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Verdaxion
{

// The vertical billboard images of a tree in their atlas, the cutout polygon
// drawn for each, and the optional horizontal billboard.
struct SBillboardSet
{
    std::string             m_strDiffuseTexture;
    std::string             m_strNormalTexture;
    float                   m_fWidth = -1.0f;
    float                   m_fTop = -1.0f;
    float                   m_fBottom = -1.0f;
    int                     m_nNumBillboards = 0;
    std::vector<float>      m_vTexCoords;           // u, v, width in u, height in v per billboard
    std::vector<uint8_t>    m_vRotated;             // one flag per billboard
    std::vector<float>      m_vCutoutVertices;      // x, y per cutout vertex
    std::vector<uint16_t>   m_vCutoutIndices;       // triangle list
    bool                    m_bHorizontalBillboard = false;
    float                   m_aafHorizontalCorners[4][3] = { { -1.0f, -1.0f, -1.0f }, { -1.0f, -1.0f, -1.0f },
                                                             { -1.0f, -1.0f, -1.0f }, { -1.0f, -1.0f, -1.0f } };
    float                   m_aafHorizontalTexCoords[4][2] = { };

    int                     NumCutoutVertices(void) const   { return static_cast<int>(m_vCutoutVertices.size( ) / 2); }
    int                     NumCutoutIndices(void) const    { return static_cast<int>(m_vCutoutIndices.size( )); }
};

} // namespace Verdaxion
