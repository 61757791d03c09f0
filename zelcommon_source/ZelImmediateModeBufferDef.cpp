/*
 * Holds the current attribute values and the growing per-vertex arrays, and converts them into one
 * interleaved byte block. Each emitted vertex appends its position plus the attributes that have
 * been set since the last ResetStaging. Component sizes are recorded in the father's layout while
 * values arrive, and Interleave later derives offsets and stride from them. The arrays must
 * therefore agree on the vertex count, which CheckInvariant tests before bytes are written.
 */
#include "ZelImmediateModeBufferDef.h"

#include <cmath>
#include <cstring>

namespace
{
// x255 truncated toward zero, low 8 bits kept; NaN and values far out of any
// sensible range give 0 instead of an undefined conversion.
std::uint32_t ChannelByte(float fValue)
{
    // Examples: 0.5 gives 127.5 and so 127; 1.5 gives 382, whose low byte is 126; -1.0 gives -255,
    // whose low byte is 1. The negated range test below also catches NaN, since comparisons with
    // NaN are false.
    const double d = std::trunc(static_cast<double>(fValue) * 255.0);
    if (!(d > -2147483648.0 && d < 2147483648.0))
        return 0;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(d)) & 0xFFu;
}

// Advances the caller's pointer past the copied bytes, so successive calls write fields back to
// back. The caller must have made enough room.
void AppendBytes(unsigned char*& pOut, const void* pData, std::size_t nBytes)
{
    std::memcpy(pOut, pData, nBytes);
    pOut += nBytes;
}
} // namespace

// The father is borrowed, not owned, and must outlive this object. ResetStaging supplies the first
// values of the current attributes and flags, which have no initialisers of their own.
ZelImmediateModeBufferDef::ZelImmediateModeBufferDef(ZelGeometryBufferDef* pFather) : m_pFather(pFather)
{
    ResetStaging();
}

// For example (1, 0.5, 0, 1) packs to 0xFF007FFF.
std::uint32_t ZelImmediateModeBufferDef::PackColor(float fR, float fG, float fB, float fA)
{
    return ChannelByte(fR) | (ChannelByte(fG) << 8) | (ChannelByte(fB) << 16) | (ChannelByte(fA) << 24);
}

// Components beyond nCount keep their earlier values: after a four-component call, a two-component
// call replaces only the first two, and the layer still stages four.
void ZelImmediateModeBufferDef::SetTexCoords(int nLayer, const float* pValues, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        m_aafTexCoords[nLayer][i] = pValues[i];
    // The size only grows here. Growing it after vertices were staged breaks the array: one vertex
    // with 2 components and one with 3 give 5 floats where CheckInvariant expects 6.
    if (m_pFather->m_anMaxTexCoordSize[nLayer] < nCount)
        m_pFather->m_anMaxTexCoordSize[nLayer] = nCount;
    m_abLayerUsed[nLayer] = true;
}

void ZelImmediateModeBufferDef::SetNormal(float fX, float fY, float fZ)
{
    m_afNormal[0] = fX;
    m_afNormal[1] = fY;
    m_afNormal[2] = fZ;
    m_bNormalUsed = true;
}

void ZelImmediateModeBufferDef::SetColor(std::uint32_t uiColor)
{
    m_uiColor = uiColor;
    m_bColorUsed = true;
}

// Appends one entry to the positions and to each attribute array whose used flag is set. A flag
// stays set until ResetStaging, so an attribute must first be given before the first vertex; a
// colour first set before the second of three vertices leaves 2 colours for 3 positions, and
// CheckInvariant fails.
void ZelImmediateModeBufferDef::EmitVertex(float fX, float fY, float fZ)
{
    // Positions are always staged with four components.
    m_pFather->m_nMaxCoordSize = 4;
    m_afPosition[0] = fX;
    m_afPosition[1] = fY;
    m_afPosition[2] = fZ;
    m_afPosition[3] = 1.0f;

    if (m_vCoords.empty() && m_nReserveSize > 0)
    {
        const std::size_t n = static_cast<std::size_t>(m_nReserveSize);
        m_vCoords.reserve(n);
        m_vColors.reserve(n);
        m_vNormals.reserve(n);
        for (auto& vLayer : m_avTexCoords)
            vLayer.reserve(n);
    }

    m_vCoords.insert(m_vCoords.end(), m_afPosition, m_afPosition + 4);
    if (m_bColorUsed)
        m_vColors.push_back(m_uiColor);
    if (m_bNormalUsed)
        m_vNormals.insert(m_vNormals.end(), m_afNormal, m_afNormal + 3);
    for (int i = 0; i < kNumTexLayers; ++i)
    {
        if (m_abLayerUsed[i])
            m_avTexCoords[i].insert(m_avTexCoords[i].end(), m_aafTexCoords[i],
                                    m_aafTexCoords[i] + m_pFather->m_anMaxTexCoordSize[i]);
    }
}

// Clears the used flags as well as the data, so the next fill stages only the attributes it sets
// itself.
void ZelImmediateModeBufferDef::ResetStaging()
{
    ReleaseStaged();
    m_afPosition[0] = m_afPosition[1] = m_afPosition[2] = 0.0f;
    m_afPosition[3] = 1.0f;
    m_uiColor = kDefaultColor;
    m_afNormal[0] = m_afNormal[1] = 0.0f;
    m_afNormal[2] = 1.0f;
    std::memset(m_aafTexCoords, 0, sizeof(m_aafTexCoords));
    m_bColorUsed = false;
    m_bNormalUsed = false;
    for (bool& bUsed : m_abLayerUsed)
        bUsed = false;
    m_nNumVertices = 0;
}

// Used flags and current values survive, so vertices emitted after an upload carry the same
// attributes as before.
void ZelImmediateModeBufferDef::ReleaseStaged()
{
    m_vCoords.clear();
    m_vColors.clear();
    m_vNormals.clear();
    for (auto& vLayer : m_avTexCoords)
        vLayer.clear();
}

// Recomputes the count only while positions are staged, for example 12 floats / 4 = 3 vertices.
// With an empty array the stored count is returned, which keeps it available after an upload.
int ZelImmediateModeBufferDef::UpdateVertexCount()
{
    if (m_pFather->m_nMaxCoordSize > 0 && !m_vCoords.empty())
        m_nNumVertices = static_cast<int>(m_vCoords.size() / static_cast<std::size_t>(m_pFather->m_nMaxCoordSize));
    return m_nNumVertices;
}

std::size_t ZelImmediateModeBufferDef::StagedVertexCount() const
{
    const int nCoordSize = m_pFather->m_nMaxCoordSize;
    return nCoordSize > 0 ? m_vCoords.size() / static_cast<std::size_t>(nCoordSize) : 0;
}

// Compares element counts, so colours must number n, normals 3 * n and a layer its component size
// times n. Empty arrays pass, as the attribute is then left out of the layout.
bool ZelImmediateModeBufferDef::CheckInvariant() const
{
    const std::size_t n = StagedVertexCount();
    if (!m_vColors.empty() && m_vColors.size() != n)
        return false;
    if (!m_vNormals.empty() && m_vNormals.size() != 3 * n)
        return false;
    for (int i = 0; i < kNumTexLayers; ++i)
    {
        const std::size_t nSize = static_cast<std::size_t>(m_pFather->m_anMaxTexCoordSize[i]);
        if (!m_avTexCoords[i].empty() && m_avTexCoords[i].size() != nSize * n)
            return false;
    }
    return true;
}

// Works in two passes: first the stride and offsets are set in the father, then the vertices are
// copied in the same field order. With 4-component positions, colours, normals and one 2-component
// layer, the offsets are 0, 16, 20 and 32 and the stride is 40 bytes.
std::size_t ZelImmediateModeBufferDef::Interleave(std::vector<unsigned char>& vBytes)
{
    ZelGeometryBufferDef& father = *m_pFather;
    const int nCoordSize = father.m_nMaxCoordSize;
    if (nCoordSize != 3 && nCoordSize != 4)
        return 0;
    if (!CheckInvariant())
        return 0;

    const std::size_t nVertices = StagedVertexCount();
    if (nVertices == 0)
        return 0;

    // Only attributes that are actually staged take room in a vertex, so the
    // stride always matches the bytes written below.
    father.m_nCoordOffset = 0;
    // An offset of -1 marks an attribute that is absent from the vertex.
    father.m_nColorOffset = -1;
    father.m_nNormalOffset = -1;
    int nStride = 4 * nCoordSize;
    if (!m_vColors.empty())
    {
        father.m_nColorOffset = nStride;
        nStride += 4;
    }
    if (!m_vNormals.empty())
    {
        father.m_nNormalOffset = nStride;
        nStride += 12;
    }
    // The sizes are fixed here once, so that the layout and the copy loop agree on which layers
    // are present. A layer that has a size in the father but no staged data counts as 0.
    int anSizes[kNumTexLayers];
    for (int i = 0; i < kNumTexLayers; ++i)
    {
        father.m_anTexCoordOffset[i] = -1;
        anSizes[i] = m_avTexCoords[i].empty() ? 0 : father.m_anMaxTexCoordSize[i];
        if (anSizes[i] > 0)
        {
            father.m_anTexCoordOffset[i] = nStride;
            nStride += 4 * anSizes[i];
        }
    }
    father.m_nVertexSize = nStride;

    const std::size_t nTotal = static_cast<std::size_t>(nStride) * nVertices;
    // A larger array from an earlier call is kept, so only the first nTotal bytes are meaningful
    // to the caller.
    if (vBytes.size() < nTotal)
    {
        // Freed and reallocated: the old contents are not needed.
        std::vector<unsigned char>().swap(vBytes);
        vBytes.resize(nTotal);
    }

    unsigned char* pOut = vBytes.data();
    for (std::size_t v = 0; v < nVertices; ++v)
    {
        AppendBytes(pOut, &m_vCoords[v * nCoordSize], 4 * static_cast<std::size_t>(nCoordSize));
        if (!m_vColors.empty())
        {
            const std::uint32_t c = m_vColors[v];
            // Splitting by shifts puts the bytes in memory as R, G, B, A whatever the byte order
            // of the machine.
            const unsigned char abRgba[4] = {static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                                             static_cast<unsigned char>((c >> 16) & 0xFF), static_cast<unsigned char>(c >> 24)};
            AppendBytes(pOut, abRgba, 4);
        }
        if (!m_vNormals.empty())
            AppendBytes(pOut, &m_vNormals[v * 3], 12);
        for (int i = 0; i < kNumTexLayers; ++i)
        {
            if (anSizes[i] > 0)
                AppendBytes(pOut, &m_avTexCoords[i][v * anSizes[i]], 4 * static_cast<std::size_t>(anSizes[i]));
        }
    }
    if (static_cast<std::size_t>(pOut - vBytes.data()) != nTotal)
        return 0;
    return nTotal;
}

// The pointers lead into the staged arrays and become invalid once those are cleared or grow, so
// they are for immediate use only.
bool ZelImmediateModeBufferDef::GetStagedVertex(std::size_t k, ZelStagedVertex& vertex) const
{
    const int nCoordSize = m_pFather->m_nMaxCoordSize;
    if (nCoordSize <= 0 || k >= StagedVertexCount())
        return false;
    vertex = ZelStagedVertex();
    vertex.m_pPosition = &m_vCoords[k * nCoordSize];
    vertex.m_nPositionSize = nCoordSize;
    // Each attribute is tested for reaching this vertex. An array that is too short leaves its
    // field null instead of being read past its end, so this works even where CheckInvariant would
    // fail.
    if (m_vNormals.size() >= 3 * (k + 1))
        vertex.m_pNormal = &m_vNormals[3 * k];
    if (m_vColors.size() > k)
    {
        vertex.m_bHasColor = true;
        vertex.m_uiColor = m_vColors[k];
    }
    for (int i = 0; i < kNumTexLayers; ++i)
    {
        const std::size_t nSize = static_cast<std::size_t>(m_pFather->m_anMaxTexCoordSize[i]);
        if (nSize > 0 && m_avTexCoords[i].size() >= nSize * (k + 1))
        {
            vertex.m_apTexCoords[i] = &m_avTexCoords[i][nSize * k];
            vertex.m_anTexCoordSize[i] = static_cast<int>(nSize);
        }
    }
    return true;
}
