#pragma once

#include <cstdint>
#include <vector>

// One vertical billboard: u and v of its four corners.
struct SRawBillboard
{
    bool  m_bRotated = false;
    float m_afTexcoords[4][2] = {};
};

struct SRawCutoutVertex
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};

// The billboard set that stands in for the tree at a distance. The start
// and end distances are fields of the tree.
struct SRawBillboards
{
    int32_t                       m_nMaterialID = -1;
    uint32_t                      m_uiMaterialIndex = 0;
    float                         m_fWidth = 0.0f;
    float                         m_fHeight = 0.0f;
    float                         m_fBase = 0.0f;
    std::vector<SRawBillboard>    m_vVertical;
    bool                          m_bHorizontal = false;
    float                         m_fHorizontalWidth = 0.0f;
    float                         m_fHorizontalZ = 0.0f;
    bool                          m_bHorizontalRotated = false;
    float                         m_afHorizontalTexcoords[4][2] = {};
    std::vector<SRawCutoutVertex> m_vCutoutVertices;
    // Indices into the cutout vertices.
    std::vector<int32_t>          m_vCutoutIndices;
};
