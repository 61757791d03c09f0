/*
 * Reads and writes single vertex properties in the raw vertex bytes of a draw call, converting
 * between the stored format and floats or half floats. Each access starts in FindProperty, which
 * checks the indices and yields the property's layout entry and the first byte of the vertex; the
 * component offsets are then added to that byte. Reads fill all four outputs, while writes accept
 * only full-float properties. A false result means that nothing was read or written.
 */
#include "Core/VertexAccess.h"

#include <cstring>

#include "Core/Geometry.h"
#include "Core/HalfFloat.h"
#include "Core/RenderState.h"
#include "Core/VertexDecl.h"

namespace Verdaxion
{

namespace
{

// The property's entry and the first byte of the vertex, or null when the
// property cannot be read there.
const SVertexPropertyDesc* FindProperty(const SDrawCallRecord& sDrawCall, int nProperty, int nVertex, unsigned char*& pVertex)
{
    const SRenderState* pState = sDrawCall.GetRenderState( );
    unsigned char* pData = sDrawCall.GetVertexData( );
    if (!pState || !pData || nProperty < 0 || nProperty >= VERTEX_PROPERTY_COUNT || nVertex < 0 || nVertex >= sDrawCall.m_nNumVertices)
        return nullptr;

    const SVertexPropertyDesc& sProperty = pState->m_sVertexDecl.m_asProperties[nProperty];
    // With no components, or a format of size 0, there is nothing to read, so the property counts
    // as absent.
    if (sProperty.NumComponents( ) == 0 || GetVertexFormatSize(sProperty.m_uiFormat) == 0)
        return nullptr;
    // With a vertex size of 32, vertex 3 starts at byte 96. The cast comes before the
    // multiplication so that a large index does not overflow int.
    pVertex = pData + static_cast<size_t>(nVertex) * pState->m_sVertexDecl.m_uiVertexSize;
    return &sProperty;
}

float ReadComponent(const unsigned char* pBytes, int nFormat)
{
    switch (nFormat)
    {
    case VERTEX_FORMAT_FULL_FLOAT:
    {
        float fValue;
        // memcpy, because the offset need not be aligned for a float.
        std::memcpy(&fValue, pBytes, 4);
        return fValue;
    }
    case VERTEX_FORMAT_HALF_FLOAT:
    {
        uint16_t uiHalf;
        std::memcpy(&uiHalf, pBytes, 2);
        return HalfToFloat(uiHalf);
    }
    default:
        // Each format other than the two above is read as one byte and mapped to roughly -1 to 1:
        // 255 gives (254.5 / 255 - 0.5) * 2 = 0.996, and 0 gives -1.004.
        return ((pBytes[0] - 0.5f) / 255.0f - 0.5f) * 2.0f;
    }
}

} // namespace

bool GetVertexProperty(const SDrawCallRecord& sDrawCall, int nProperty, int nVertex, float afValues[4])
{
    unsigned char* pVertex = nullptr;
    const SVertexPropertyDesc* pProperty = FindProperty(sDrawCall, nProperty, nVertex, pVertex);
    if (!pProperty)
        return false;

    const int nComponents = pProperty->NumComponents( );
    // A property with two components yields its two values followed by 0, 0.
    for (int c = 0; c < 4; ++c)
        afValues[c] = c < nComponents ? ReadComponent(pVertex + pProperty->m_auiOffsets[c], pProperty->m_uiFormat) : 0.0f;
    return true;
}

bool GetVertexPropertyHalf(const SDrawCallRecord& sDrawCall, int nProperty, int nVertex, uint16_t auiValues[4])
{
    unsigned char* pVertex = nullptr;
    const SVertexPropertyDesc* pProperty = FindProperty(sDrawCall, nProperty, nVertex, pVertex);
    if (!pProperty)
        return false;

    const int nComponents = pProperty->NumComponents( );
    for (int c = 0; c < 4; ++c)
    {
        const unsigned char* pBytes = pVertex + pProperty->m_auiOffsets[c];
        // Half data is copied bit for bit without a detour through float; the other formats are
        // read as float first and then rounded to half.
        if (c >= nComponents)
            auiValues[c] = 0;
        else if (pProperty->m_uiFormat == VERTEX_FORMAT_HALF_FLOAT)
            std::memcpy(&auiValues[c], pBytes, 2);
        else
            auiValues[c] = FloatToHalf(ReadComponent(pBytes, pProperty->m_uiFormat));
    }
    return true;
}

bool SetVertexProperty(const SDrawCallRecord& sDrawCall, int nProperty, int nVertex, const float afValues[4])
{
    unsigned char* pVertex = nullptr;
    const SVertexPropertyDesc* pProperty = FindProperty(sDrawCall, nProperty, nVertex, pVertex);
    if (!pProperty || pProperty->m_uiFormat != VERTEX_FORMAT_FULL_FLOAT)
        return false;

    const int nComponents = pProperty->NumComponents( );
    // Entries of afValues past the property's components are ignored, since writing them would
    // touch bytes that are not part of this property.
    for (int c = 0; c < nComponents; ++c)
        std::memcpy(pVertex + pProperty->m_auiOffsets[c], &afValues[c], 4);
    return true;
}

} // namespace Verdaxion
