#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ZelGeometryBuffer;

// Private state of a ZelGeometryBuffer: buffer object names, the interleaved
// vertex layout and the staged indices.
struct ZelGeometryBufferDef
{
    static constexpr int kNumTexLayers = 8;

    explicit ZelGeometryBufferDef(ZelGeometryBuffer* pOwner);

    // Stride -1, all sizes 0, all offsets -1; buffer names and indices untouched.
    void ResetLayout();

    // Bytes per index for an index type code (0, 1, 2), 0 for any other code.
    static int IndexSize(int nIndexType);

    // Converts the staged indices to the width of the type code, keeping the low
    // 8 or 16 bits for the narrow types. False (and nothing written) for an
    // unknown code.
    bool PackIndices(int nIndexType, std::vector<unsigned char>& vBytes) const;

    ZelGeometryBuffer* m_pOwner;
    unsigned int m_uiVertexBuffer = 0;
    unsigned int m_uiIndexBuffer = 0;
    int m_nVertexSize = -1;
    int m_nMaxCoordSize = 0;
    int m_anMaxTexCoordSize[kNumTexLayers];
    int m_nCoordOffset = -1;
    int m_nColorOffset = -1;
    int m_nNormalOffset = -1;
    int m_anTexCoordOffset[kNumTexLayers];
    std::vector<std::uint32_t> m_vIndices;
    // -1 until indices are uploaded, so a draw before FinishIndices is caught.
    int m_nIndexType = -1;
    int m_nNumIndices = 0;
};
