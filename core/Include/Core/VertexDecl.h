#pragma once

#include <cstdint>

namespace Verdaxion
{

// Storage format of one vertex component.
enum EVertexFormat
{
    VERTEX_FORMAT_FULL_FLOAT = 0,   // 32-bit float
    VERTEX_FORMAT_HALF_FLOAT = 1,   // IEEE 754 binary16
    VERTEX_FORMAT_BYTE = 2,         // unsigned byte, mapped onto -1..1
    VERTEX_FORMAT_UNASSIGNED = 0xFF
};

// What a vertex component carries. In declaration bytes -1 is stored as 0xFF.
enum EVertexProperty
{
    VERTEX_PROPERTY_UNASSIGNED = -1,
    VERTEX_PROPERTY_POSITION = 0,
    VERTEX_PROPERTY_DIFFUSE_TEXCOORDS,
    VERTEX_PROPERTY_NORMAL,
    VERTEX_PROPERTY_LOD_POSITION,
    VERTEX_PROPERTY_GEOMETRY_TYPE_HINT,
    VERTEX_PROPERTY_LEAF_CARD_CORNER,
    VERTEX_PROPERTY_LEAF_CARD_LOD_SCALAR,
    VERTEX_PROPERTY_LEAF_CARD_SELF_SHADOW_OFFSET,
    VERTEX_PROPERTY_WIND_BRANCH_DATA,
    VERTEX_PROPERTY_WIND_EXTRA_DATA,
    VERTEX_PROPERTY_WIND_FLAGS,
    VERTEX_PROPERTY_LEAF_ANCHOR_POINT,
    VERTEX_PROPERTY_BONE_ID,
    VERTEX_PROPERTY_BRANCH_SEAM_DIFFUSE,
    VERTEX_PROPERTY_BRANCH_SEAM_DETAIL,
    VERTEX_PROPERTY_DETAIL_TEXCOORDS,
    VERTEX_PROPERTY_TANGENT,
    VERTEX_PROPERTY_LIGHTMAP_TEXCOORDS,
    VERTEX_PROPERTY_AMBIENT_OCCLUSION,
    VERTEX_PROPERTY_PAD
};

// Properties with an entry in a declaration (padding has none).
const int VERTEX_PROPERTY_COUNT = 19;
const int VERTEX_ATTRIB_COUNT = 16;
const unsigned char VERTEX_BYTE_UNUSED = 0xFF;

// One row of the vertex property table.
struct SVertexPropertyInfo
{
    const char*     m_pName;
    const char*     m_pCode;
    int             m_nComponents;
};

// Row of the table for VERTEX_PROPERTY_UNASSIGNED .. VERTEX_PROPERTY_PAD; any other
// value gives the UNASSIGNED row.
const SVertexPropertyInfo&  GetVertexPropertyInfo(int nProperty);
// Bytes per component: 4, 2, 1; 0 for an unassigned or unknown format.
int                         GetVertexFormatSize(int nFormat);
// "full-float", "half-float", "byte"; "unassigned" otherwise.
const char*                 GetVertexFormatName(int nFormat);

// One vertex attribute (14 single bytes).
struct SVertexAttribDesc
{
    unsigned char   m_uiReserved;
    unsigned char   m_uiFormat;
    unsigned char   m_auiProperties[4];     // property per component, 0xFF unused
    unsigned char   m_auiComponents[4];     // component of that property
    unsigned char   m_auiOffsets[4];        // byte offset of the component in the vertex

    bool            IsUsed(void) const;
    // Used components come first: the number before the first unused one.
    int             NumComponents(void) const;
};

// Where the components of one vertex property lie (13 single bytes).
struct SVertexPropertyDesc
{
    unsigned char   m_uiFormat;
    unsigned char   m_auiAttribs[4];            // attribute per component, 0xFF unused
    unsigned char   m_auiAttribComponents[4];   // component within that attribute
    unsigned char   m_auiOffsets[4];            // byte offset of the component in the vertex

    bool            IsPresent(void) const;
    // The components before the first unused attribute byte, at most 4.
    int             NumComponents(void) const;
};

// One row of the fixed description given to SVertexDecl::Set (12 bytes):
// reserved byte, attribute index (16 ends the list), format, component count,
// then property and property component of components 0 to 3.
struct SVertexAttribSetup
{
    unsigned char   m_uiReserved;
    unsigned char   m_uiAttrib;
    unsigned char   m_uiFormat;
    unsigned char   m_uiNumComponents;
    unsigned char   m_auiPropertyAndComponent[8];
};

// A vertex declaration: 472 single bytes, stored in render states as they are.
struct SVertexDecl
{
    SVertexAttribDesc   m_asAttribs[VERTEX_ATTRIB_COUNT];
    SVertexPropertyDesc m_asProperties[VERTEX_PROPERTY_COUNT];
    unsigned char       m_uiVertexSize;

    // An empty declaration: every format, property, component and attribute
    // byte 0xFF, reserved bytes and offsets 0, vertex size 0.
                        SVertexDecl(void);

    void                Clear(void);
    // Packs the described attributes one after the other without padding.
    void                Set(const SVertexAttribSetup* pAttribDesc);
};

static_assert(sizeof(SVertexAttribDesc) == 14, "attribute entry layout");
static_assert(sizeof(SVertexPropertyDesc) == 13, "property entry layout");
static_assert(sizeof(SVertexAttribSetup) == 12, "attribute description layout");
static_assert(sizeof(SVertexDecl) == 472 && alignof(SVertexDecl) == 1, "declaration layout");

} // namespace Verdaxion

#include "Core/VertexDecl_inl.h"
