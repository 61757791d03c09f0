#pragma once

// Test-only writer of run-time (.vrt) files. It builds the byte image from a
// plain description, in either byte order, independently of the reader's
// record types, so that reader tests see files laid out as the exporter
// writes them.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VrtTest
{

// One attribute of a vertex declaration: its components are (property,
// property component) pairs; property 19 is padding.
struct Attrib
{
    int                                 m_nAttrib;
    int                                 m_nFormat;      // 0 float, 1 half, 2 byte
    std::vector<std::pair<int, int>>    m_vComponents;
};

struct RenderState
{
    std::array<std::string, 8>  m_asTextures;
    std::string                 m_strName;
    std::string                 m_strUserData;
    // 32-bit scalars by byte offset (floats go in as their bit patterns), and
    // single bytes by offset; everything else is zero.
    std::map<int, uint32_t>     m_mWords;
    std::map<int, uint8_t>      m_mBytes;
    // Packed one after the other, as the exporter does.
    std::vector<Attrib>         m_vAttribs;

    void    SetFloat(int nOffset, float fValue);
    void    SetInt(int nOffset, int32_t nValue)     { m_mWords[nOffset] = static_cast<uint32_t>(nValue); }
};

struct DrawCall
{
    int                             m_nRenderState = 0;
    uint32_t                        m_uiNumVertices = 0;
    // Values of each property, component by component for every vertex
    // (vertex-major); a property with no stream writes zeros.
    std::map<int, std::vector<float>> m_mStreams;
    std::vector<uint32_t>           m_vIndices;
    bool                            m_b32BitIndices = false;
};

struct Bone
{
    int32_t     m_nId = 0;
    int32_t     m_nParent = -1;
    float       m_afSpatial[7] = { };     // start, end, radius
    float       m_afMass[2] = { };
    uint8_t     m_uiBreakable = 0;
};

struct Lod
{
    std::vector<DrawCall>   m_vDrawCalls;
    std::vector<Bone>       m_vBones;
};

struct CollisionObject
{
    std::string     m_strName;
    float           m_afValues[7] = { };
};

struct Billboard
{
    float       m_afTexCoords[4] = { };
    uint8_t     m_uiRotated = 0;
};

struct Tree
{
    std::string             m_strHeader = "VRT 07.0.0";
    uint8_t                 m_uiCoordSys = 0;
    uint8_t                 m_uiPlatformFlag = 0;
    float                   m_afExtents[6] = { -1.0f, -2.0f, 0.0f, 1.0f, 2.0f, 10.0f };
    uint32_t                m_uiLodEnabled = 1;
    float                   m_afLod[4] = { 100.0f, 200.0f, 300.0f, 400.0f };
    std::vector<uint8_t>    m_vWind;            // 1332-byte little-endian image; empty writes zeros
    std::array<uint8_t, 28> m_auiWindOptions = { };
    float                   m_afWindAnchor[4] = { };
    // Strings put first into the table, before any text of the tree asks for one.
    std::vector<std::string> m_vLeadingStrings;
    std::vector<CollisionObject> m_vCollisionObjects;
    float                   m_afBillboardSize[3] = { 2.0f, 3.0f, 0.5f };
    std::vector<Billboard>  m_vBillboards;
    std::vector<float>      m_vCutoutVertices;  // x, y pairs
    std::vector<uint16_t>   m_vCutoutIndices;
    uint32_t                m_uiHorizontal = 0;
    float                   m_afHorizontalTexCoords[8] = { };
    float                   m_afHorizontalCorners[12] = { };
    std::array<std::string, 5> m_asUserData;
    std::string             m_strShaderPath;
    std::vector<RenderState> m_vRenderStates;
    std::vector<RenderState> m_vDepthStates;    // written when not empty
    std::vector<RenderState> m_vShadowStates;
    RenderState             m_sBillboardState;
    RenderState             m_sBillboardDepthState;
    RenderState             m_sBillboardShadowState;
    std::vector<Lod>        m_vLods;
};

// A 32-bit field of the written file that holds a count, an index or a length.
struct Field
{
    uint32_t        m_uiOffset;
    std::string     m_strWhat;
};

struct File
{
    std::vector<uint8_t>    m_vBytes;
    std::vector<Field>      m_vFields;
};

// The file image of the tree; bBigEndian writes every multi-byte value most
// significant byte first and sets the byte-order flag.
File    Write(const Tree& sTree, bool bBigEndian);

// Half float of a value: exponent rebased, mantissa truncated (no rounding).
uint16_t ToHalf(float fValue);
// Stored byte of a value in -1..1.
uint8_t ToByte(float fValue);

// Vertex size of a declaration packed from the attributes.
int     VertexSize(const std::vector<Attrib>& vAttribs);

} // namespace VrtTest
