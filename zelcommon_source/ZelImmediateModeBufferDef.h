#pragma once

#include "ZelGeometryBufferDef.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One staged vertex as the immediate-mode draw feeds it: pointers into the
// staged arrays, null for an attribute that is not staged.
struct ZelStagedVertex
{
    const float* m_pPosition = nullptr;
    int m_nPositionSize = 0;
    const float* m_pNormal = nullptr;
    bool m_bHasColor = false;
    std::uint32_t m_uiColor = 0;
    const float* m_apTexCoords[ZelGeometryBufferDef::kNumTexLayers] = {};
    int m_anTexCoordSize[ZelGeometryBufferDef::kNumTexLayers] = {};
};

// Private state of a ZelImmediateModeBuffer: the staged per-vertex arrays and
// the current attribute values of the immediate-mode style interface.
struct ZelImmediateModeBufferDef
{
    static constexpr int kNumTexLayers = ZelGeometryBufferDef::kNumTexLayers;
    static constexpr std::uint32_t kDefaultColor = 0xFF000000u;

    explicit ZelImmediateModeBufferDef(ZelGeometryBufferDef* pFather);

    // Packs a colour as R | G<<8 | B<<16 | A<<24, each channel x255 truncated
    // toward zero; values outside 0..1 are not clamped, only the low 8 bits of
    // each channel are kept.
    static std::uint32_t PackColor(float fR, float fG, float fB, float fA);

    // Sets the first nCount (1..4) current components of a layer and grows its
    // size. The layer must be in range.
    void SetTexCoords(int nLayer, const float* pValues, int nCount);
    void SetNormal(float fX, float fY, float fZ);
    void SetColor(std::uint32_t uiColor);
    void EmitVertex(float fX, float fY, float fZ);

    // Staged arrays emptied (capacity kept), current values and flags to the new
    // state, vertex count 0. The layout in the father is not touched.
    void ResetStaging();
    // Empties the staged arrays after an upload; count and layout stay.
    void ReleaseStaged();

    int UpdateVertexCount();
    // Vertices whose positions are staged (0 once they were uploaded).
    std::size_t StagedVertexCount() const;
    // Each attribute array is empty or has exactly one entry per staged vertex.
    bool CheckInvariant() const;

    // Lays out the father's stride and offsets from the staged arrays and writes
    // every staged vertex interleaved into vBytes (grown, never shrunk). Returns
    // the byte count, 0 when the layout is unusable.
    std::size_t Interleave(std::vector<unsigned char>& vBytes);

    // The staged data of vertex k; false when k has no staged position.
    bool GetStagedVertex(std::size_t k, ZelStagedVertex& vertex) const;

    ZelGeometryBufferDef* m_pFather;
    std::vector<float> m_vCoords;
    std::vector<std::uint32_t> m_vColors;
    std::vector<float> m_vNormals;
    std::vector<float> m_avTexCoords[kNumTexLayers];
    float m_afPosition[4];
    std::uint32_t m_uiColor;
    float m_afNormal[3];
    float m_aafTexCoords[kNumTexLayers][4];
    bool m_bColorUsed;
    bool m_bNormalUsed;
    bool m_abLayerUsed[kNumTexLayers];
    int m_nNumVertices = 0;
    int m_nReserveSize = 0;
};
