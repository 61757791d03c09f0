/*
 * Resets the vertex layout to its unset state and turns the staged 32-bit indices into the byte
 * width of a given index type. PackIndices relies on IndexSize both to size its output and to
 * reject unknown codes.
 */
#include "ZelGeometryBufferDef.h"

#include <cstring>

ZelGeometryBufferDef::ZelGeometryBufferDef(ZelGeometryBuffer* pOwner) : m_pOwner(pOwner)
{
    // The two texture coordinate arrays have no initialisers in the struct, so without this call
    // they would start with indeterminate values.
    ResetLayout();
}

void ZelGeometryBufferDef::ResetLayout()
{
    m_nVertexSize = -1;
    m_nMaxCoordSize = 0;
    m_nCoordOffset = -1;
    m_nColorOffset = -1;
    m_nNormalOffset = -1;
    for (int i = 0; i < kNumTexLayers; ++i)
    {
        m_anMaxTexCoordSize[i] = 0;
        m_anTexCoordOffset[i] = -1;
    }
}

int ZelGeometryBufferDef::IndexSize(int nIndexType)
{
    switch (nIndexType)
    {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    default: return 0;
    }
}

bool ZelGeometryBufferDef::PackIndices(int nIndexType, std::vector<unsigned char>& vBytes) const
{
    const int nSize = IndexSize(nIndexType);
    if (nSize == 0)
        return false;
    vBytes.resize(m_vIndices.size() * static_cast<std::size_t>(nSize));
    unsigned char* pOut = vBytes.data();
    // Native byte order: the GL reads the indices as host integers.
    for (std::uint32_t uiIndex : m_vIndices)
    {
        if (nSize == 1)
        {
            *pOut++ = static_cast<unsigned char>(uiIndex & 0xFFu);
        }
        else if (nSize == 2)
        {
            // Type code 1 keeps the low half: 0x12345 is stored as 0x2345.
            const std::uint16_t us = static_cast<std::uint16_t>(uiIndex & 0xFFFFu);
            std::memcpy(pOut, &us, 2);
            pOut += 2;
        }
        else
        {
            std::memcpy(pOut, &uiIndex, 4);
            pOut += 4;
        }
    }
    return true;
}
