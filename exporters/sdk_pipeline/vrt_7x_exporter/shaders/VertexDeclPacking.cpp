/*
 * Lays out the vertex of a render state. PackVertexDecl clears the declaration, lets
 * PlaceVertexProperty give each property its attribute slots one format at a time, then has
 * AssignOffsets turn the slots into byte offsets, from which ComputeVertexSize finds the stride.
 * Offsets must wait until everything is placed, because a later property may still fill free slots
 * of an earlier attribute. The mapping is kept both ways, from attribute slot to property and
 * back, and both sides must agree.
 */
#include "shaders/VertexDeclPacking.h"

#include "Core/CoreAssert.h"

namespace Verdaxion
{

namespace
{

const int c_nFormatOrder[3] = { VERTEX_FORMAT_FULL_FLOAT, VERTEX_FORMAT_HALF_FLOAT, VERTEX_FORMAT_BYTE };

int PropertyFormat(const SVrt70ExporterConfig& sConfig, int nProperty)
{
    // The forced setting comes before the switch, so it also overrides the byte format of normals
    // and tangents.
    if (sConfig.m_bForceFullFloats)
        return VERTEX_FORMAT_FULL_FLOAT;
    switch (nProperty)
    {
    case VERTEX_PROPERTY_NORMAL:
    case VERTEX_PROPERTY_TANGENT:
    case VERTEX_PROPERTY_AMBIENT_OCCLUSION:
        return VERTEX_FORMAT_BYTE;
    default:
        // Positions too: the exporter always writes them as half floats.
        return VERTEX_FORMAT_HALF_FLOAT;
    }
}

// Gives every held component its byte offset, one after the other in
// attribute order, and pads each attribute to a multiple of 4 bytes.
void AssignOffsets(SVertexDecl& sDecl)
{
    // Runs on across all attributes. Since each one is padded before the next begins, each starts
    // on a multiple of 4.
    int nOffset = 0;
    for (int a = 0; a < VERTEX_ATTRIB_COUNT; ++a)
    {
        SVertexAttribDesc& sAttrib = sDecl.m_asAttribs[a];
        const int nHeld = sAttrib.NumComponents( );
        if (nHeld == 0)
            continue;
        const int nSize = GetVertexFormatSize(sAttrib.m_uiFormat);
        for (int c = 0; c < nHeld; ++c)
        {
            sAttrib.m_auiOffsets[c] = static_cast<unsigned char>(nOffset);
            const int nProperty = sAttrib.m_auiProperties[c];
            // Only values below the count have a property record to receive the offset.
            if (nProperty < VERTEX_PROPERTY_COUNT)
                sDecl.m_asProperties[nProperty].m_auiOffsets[sAttrib.m_auiComponents[c]] = static_cast<unsigned char>(nOffset);
            nOffset += nSize;
        }

        if (nOffset % 4 == 0)
            continue;
        // Three half floats starting at offset 0 end at 6, so 2 bytes are missing: one padding
        // component goes into slot 3 at offset 6, and the next attribute starts at 8.
        const int nMissing = 4 - nOffset % 4;
        if (!CORE_ASSERT(nSize > 0 && nMissing % nSize == 0, "nMissing % nSize == 0"))
            continue;
        for (int c = nHeld; c < nHeld + nMissing / nSize; ++c)
        {
            if (!CORE_ASSERT(c < 4, "a free component for padding"))
                break;
            sAttrib.m_auiProperties[c] = static_cast<unsigned char>(VERTEX_PROPERTY_PAD);
            // The slot is marked as padding by its property; its component number just repeats
            // that of slot 0.
            sAttrib.m_auiComponents[c] = sAttrib.m_auiComponents[0];
            sAttrib.m_auiOffsets[c] = static_cast<unsigned char>(nOffset);
            nOffset += nSize;
        }
    }
}

} // namespace

void PackVertexDecl(const SVrt70ExporterConfig& sConfig, SRenderState& sState, const std::vector<int>& vProperties)
{
    SVertexDecl& sDecl = sState.m_sVertexDecl;
    sDecl.Clear( );

    // Each property matches one format and so is placed in one pass, which keeps list order within
    // a format.
    for (int nFormat : c_nFormatOrder)
        for (int nProperty : vProperties)
            if (PropertyFormat(sConfig, nProperty) == nFormat)
            {
                const bool bPlaced = PlaceVertexProperty(sDecl, nProperty, nFormat);
                CORE_ASSERT(bPlaced, "bPlaced");
            }

    AssignOffsets(sDecl);
    const int nVertexSize = ComputeVertexSize(sDecl);
    // Size and offsets are stored in single bytes; as the size is a multiple of 4, the largest
    // that fits is 252.
    CORE_ASSERT(nVertexSize <= 255, "nVertexSize <= 255");
    sDecl.m_uiVertexSize = static_cast<unsigned char>(nVertexSize);
}

bool PlaceVertexProperty(SVertexDecl& sDecl, int nProperty, int nFormat)
{
    if (!CORE_ASSERT(nProperty >= 0 && nProperty < VERTEX_PROPERTY_COUNT, "nProperty < VERTEX_PROPERTY_COUNT"))
        return false;
    const int nComponents = GetVertexPropertyInfo(nProperty).m_nComponents;
    if (!CORE_ASSERT(nComponents >= 0 && nComponents <= 4, "nComponents <= 4"))
        return false;

    // Slots are only noted here and written at the end, so a search that finds no room leaves the
    // declaration unchanged.
    int anAttribs[4];
    int anSlots[4];
    int nPlaced = 0;
    for (int a = 0; a < VERTEX_ATTRIB_COUNT && nPlaced < nComponents; ++a)
    {
        const SVertexAttribDesc& sAttrib = sDecl.m_asAttribs[a];
        if (sAttrib.m_uiFormat != nFormat)
            continue;
        // Slots fill from the front, so the number held is also the first free slot.
        for (int c = sAttrib.NumComponents( ); c < 4 && nPlaced < nComponents; ++c)
        {
            anAttribs[nPlaced] = a;
            anSlots[nPlaced] = c;
            ++nPlaced;
        }
    }

    if (nPlaced < nComponents)
    {
        // Not enough room in attributes of this format: a fresh attribute.
        nPlaced = 0;
        // A two-component property that found just one free slot gives it up and takes slots 0 and
        // 1 of the fresh attribute. With at most 4 components, one attribute is enough.
        for (int a = 0; a < VERTEX_ATTRIB_COUNT; ++a)
        {
            SVertexAttribDesc& sAttrib = sDecl.m_asAttribs[a];
            if (sAttrib.NumComponents( ) != 0)
                continue;
            sAttrib.m_uiFormat = static_cast<unsigned char>(nFormat);
            for (; nPlaced < nComponents; ++nPlaced)
            {
                anAttribs[nPlaced] = a;
                anSlots[nPlaced] = nPlaced;
            }
            break;
        }
        if (nPlaced < nComponents)
            return false;
    }

    SVertexPropertyDesc& sProperty = sDecl.m_asProperties[nProperty];
    sProperty.m_uiFormat = static_cast<unsigned char>(nFormat);
    for (int i = 0; i < nComponents; ++i)
    {
        SVertexAttribDesc& sAttrib = sDecl.m_asAttribs[anAttribs[i]];
        sAttrib.m_auiProperties[anSlots[i]] = static_cast<unsigned char>(nProperty);
        sAttrib.m_auiComponents[anSlots[i]] = static_cast<unsigned char>(i);
        sProperty.m_auiAttribs[i] = static_cast<unsigned char>(anAttribs[i]);
        sProperty.m_auiAttribComponents[i] = static_cast<unsigned char>(anSlots[i]);
    }
    return true;
}

int ComputeVertexSize(const SVertexDecl& sDecl)
{
    int nEnd = 0;
    for (const SVertexAttribDesc& sAttrib : sDecl.m_asAttribs)
    {
        const int nSize = GetVertexFormatSize(sAttrib.m_uiFormat);
        const int nHeld = sAttrib.NumComponents( );
        for (int c = 0; c < nHeld; ++c)
            if (sAttrib.m_auiOffsets[c] + nSize > nEnd)
                nEnd = sAttrib.m_auiOffsets[c] + nSize;
    }
    // An end at byte 22 gives 24, while 24 stays 24.
    return (nEnd + 3) / 4 * 4;
}

} // namespace Verdaxion
