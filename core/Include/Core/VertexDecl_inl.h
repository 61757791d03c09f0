/*
 * Keeps two matching views of one packed vertex: by attribute, which property component each
 * attribute component carries, and by property, which attribute component holds it.
 * SVertexDecl::Set fills both from a setup list and adds up the byte offsets with
 * GetVertexFormatSize; the count queries then read the filled entries. VERTEX_BYTE_UNUSED marks a
 * free component in both views, so Clear has to run before entries are filled.
 */
#pragma once

// Inline definitions of Core/VertexDecl.h.

#include <cstring>

namespace Verdaxion
{

// Row 0 is the unassigned entry, so property n is found at row n + 1: property 0 returns
// "Position" from row 1. The rows must therefore keep the order of the property values. A value
// outside the range falls back to row 0.
inline const SVertexPropertyInfo& GetVertexPropertyInfo(int nProperty)
{
    static const SVertexPropertyInfo c_asTable[VERTEX_PROPERTY_COUNT + 2] =
    {
        { "UNASSIGNED", "UASS", 1 },
        { "Position", "posi", 3 },
        { "DiffuseTexCoords", "texd", 2 },
        { "Normal", "norm", 3 },
        { "LodPosition", "lodp", 3 },
        { "GeometryTypeHint", "hint", 1 },
        { "LeafCardCorner", "lfcc", 3 },
        { "LeafCardLodScalar", "lfls", 1 },
        { "LeafCardSelfShadowOffset", "lfso", 1 },
        { "WindBranchData", "wbrn", 4 },
        { "WindExtraData", "wext", 3 },
        { "WindFlags", "wflg", 1 },
        { "LeafAnchorPoint", "lanc", 3 },
        { "BoneID", "bnid", 1 },
        { "BranchSeamDiffuse", "bsdf", 3 },
        { "BranchSeamDetail", "bsdt", 2 },
        { "DetailTexCoords", "texl", 2 },
        { "Tangent", "tang", 3 },
        { "LightMapTexCoords", "lmap", 2 },
        { "AmbientOcclusion", "aocc", 1 },
        { "Pad", "pad", 1 }
    };
    if (nProperty < VERTEX_PROPERTY_UNASSIGNED || nProperty > VERTEX_PROPERTY_PAD)
        nProperty = VERTEX_PROPERTY_UNASSIGNED;
    return c_asTable[nProperty + 1];
}

// An unknown format has size 0, so Set gives it no room in the vertex and CParser::CheckVertexDecl
// skips it.
inline int GetVertexFormatSize(int nFormat)
{
    switch (nFormat)
    {
    case VERTEX_FORMAT_FULL_FLOAT:
        return 4;
    case VERTEX_FORMAT_HALF_FLOAT:
        return 2;
    case VERTEX_FORMAT_BYTE:
        return 1;
    default:
        return 0;
    }
}

inline const char* GetVertexFormatName(int nFormat)
{
    switch (nFormat)
    {
    case VERTEX_FORMAT_FULL_FLOAT:
        return "full-float";
    case VERTEX_FORMAT_HALF_FLOAT:
        return "half-float";
    case VERTEX_FORMAT_BYTE:
        return "byte";
    default:
        return "unassigned";
    }
}

inline bool SVertexAttribDesc::IsUsed(void) const
{
    return NumComponents( ) > 0;
}

// Counts up to the first unused entry, so used components must be packed from index 0; one behind
// a gap is not counted.
inline int SVertexAttribDesc::NumComponents(void) const
{
    int nCount = 0;
    while (nCount < 4 && m_auiProperties[nCount] != VERTEX_BYTE_UNUSED)
        ++nCount;
    return nCount;
}

// Looks at all four entries, unlike NumComponents: a property with only component 1 mapped is
// present, yet its count is 0 because entry 0 is unused.
inline bool SVertexPropertyDesc::IsPresent(void) const
{
    for (int i = 0; i < 4; ++i)
        if (m_auiAttribs[i] != VERTEX_BYTE_UNUSED)
            return true;
    return false;
}

inline int SVertexPropertyDesc::NumComponents(void) const
{
    int nCount = 0;
    while (nCount < 4 && m_auiAttribs[nCount] != VERTEX_BYTE_UNUSED)
        ++nCount;
    return nCount;
}

inline SVertexDecl::SVertexDecl(void)
{
    Clear( );
}

// An offset of 0 is also a valid position, so unused components are told apart by
// VERTEX_BYTE_UNUSED and not by their offset.
inline void SVertexDecl::Clear(void)
{
    for (SVertexAttribDesc& sAttrib : m_asAttribs)
    {
        sAttrib.m_uiReserved = 0;
        sAttrib.m_uiFormat = VERTEX_FORMAT_UNASSIGNED;
        std::memset(sAttrib.m_auiProperties, VERTEX_BYTE_UNUSED, 4);
        std::memset(sAttrib.m_auiComponents, VERTEX_BYTE_UNUSED, 4);
        std::memset(sAttrib.m_auiOffsets, 0, 4);
    }
    for (SVertexPropertyDesc& sProperty : m_asProperties)
    {
        sProperty.m_uiFormat = VERTEX_FORMAT_UNASSIGNED;
        std::memset(sProperty.m_auiAttribs, VERTEX_BYTE_UNUSED, 4);
        std::memset(sProperty.m_auiAttribComponents, VERTEX_BYTE_UNUSED, 4);
        std::memset(sProperty.m_auiOffsets, 0, 4);
    }
    m_uiVertexSize = 0;
}

// The list ends at the first entry whose attribute is not below VERTEX_ATTRIB_COUNT; a null list
// leaves the declaration empty. Components are packed without gaps in list order: three full
// floats followed by two half floats get offsets 0, 4, 8, 12 and 14, and a vertex size of 16.
// Offsets and size are cast to single bytes, so the total must not exceed 255.
inline void SVertexDecl::Set(const SVertexAttribSetup* pAttribDesc)
{
    Clear( );
    unsigned int uiOffset = 0;
    for (const SVertexAttribSetup* pDesc = pAttribDesc; pDesc && pDesc->m_uiAttrib < VERTEX_ATTRIB_COUNT; ++pDesc)
    {
        SVertexAttribDesc& sAttrib = m_asAttribs[pDesc->m_uiAttrib];
        sAttrib.m_uiReserved = pDesc->m_uiReserved;
        sAttrib.m_uiFormat = pDesc->m_uiFormat;
        const int nComponents = pDesc->m_uiNumComponents < 4 ? pDesc->m_uiNumComponents : 4;
        for (int nComponent = 0; nComponent < nComponents; ++nComponent)
        {
            const unsigned char uiProperty = pDesc->m_auiPropertyAndComponent[2 * nComponent];
            const unsigned char uiPropertyComponent = pDesc->m_auiPropertyAndComponent[2 * nComponent + 1];
            sAttrib.m_auiProperties[nComponent] = uiProperty;
            sAttrib.m_auiComponents[nComponent] = uiPropertyComponent;
            sAttrib.m_auiOffsets[nComponent] = static_cast<unsigned char>(uiOffset);
            // A component that fails this test still takes its room in the vertex and stays in the
            // attribute view; only the reverse mapping is left out.
            if (uiProperty < VERTEX_PROPERTY_COUNT && uiPropertyComponent < 4)
            {
                SVertexPropertyDesc& sProperty = m_asProperties[uiProperty];
                sProperty.m_uiFormat = pDesc->m_uiFormat;
                sProperty.m_auiAttribs[uiPropertyComponent] = pDesc->m_uiAttrib;
                sProperty.m_auiAttribComponents[uiPropertyComponent] = static_cast<unsigned char>(nComponent);
                sProperty.m_auiOffsets[uiPropertyComponent] = static_cast<unsigned char>(uiOffset);
            }
            uiOffset += static_cast<unsigned int>(GetVertexFormatSize(pDesc->m_uiFormat));
        }
    }
    m_uiVertexSize = static_cast<unsigned char>(uiOffset);
}

} // namespace Verdaxion
