#pragma once

#include "Formats/RawTreeSchema.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One vertex of raw geometry. Its memory image is the 172-byte vertex record
// of a LOD geometry file (field k at byte 4k, little-endian), so a whole
// vertex array is read from a file in one piece.
struct SRawVertex
{
    float   m_afAnchor[3] = {0.0f, 0.0f, 0.0f};
    float   m_afOffset[3] = {0.0f, 0.0f, 0.0f};
    float   m_afLodOffset[3] = {0.0f, 0.0f, 0.0f};
    float   m_afNormal[3] = {0.0f, 0.0f, 0.0f};
    float   m_afTangent[3] = {0.0f, 0.0f, 0.0f};
    float   m_afBinormal[3] = {0.0f, 0.0f, 0.0f};
    float   m_afTexcoord[2] = {0.0f, 0.0f};
    float   m_afDetailTexcoord[2] = {0.0f, 0.0f};
    float   m_afLightmapTexcoord[2] = {0.0f, 0.0f};
    float   m_afWindBranch[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float   m_afWindNonBranch[3] = {0.0f, 0.0f, 0.0f};
    int32_t m_nBoneID = -1;
    float   m_fAmbientOcclusion = 1.0f;
    float   m_afBranchBlendTexCoord[3] = {0.0f, 0.0f, 1.0f};
    float   m_afBranchBlendDetailTexCoord[2] = {0.0f, 0.0f};
    // Set by the raw tree preparation, never read from the XML form.
    float   m_fWindFlag = 0.0f;
    // Carried along from LOD geometry files; no step uses them.
    float   m_afExtra[3] = {0.0f, 0.0f, 0.0f};
    float   m_fUOffset = 0.0f;
};

const size_t RAW_VERTEX_FIELD_COUNT = kRawLodVertexValues;
const size_t RAW_VERTEX_BYTES = kRawLodVertexBytes;
static_assert(sizeof(SRawVertex) == RAW_VERTEX_BYTES, "SRawVertex must match the 172-byte file record");
static_assert(offsetof(SRawVertex, m_nBoneID) == 124, "BoneID lies at byte 124 of the record");
static_assert(offsetof(SRawVertex, m_fWindFlag) == 152, "the wind flag lies at byte 152 of the record");
static_assert(offsetof(SRawVertex, m_fUOffset) == 168, "UOffset lies at byte 168 of the record");

// A vertex field that the XML form carries: the element holding its values,
// its byte offset in SRawVertex and whether it is the integer BoneID.
struct SRawVertexComponent
{
    const char* m_strElement;
    size_t      m_nOffset;
    bool        m_bInteger;
};

// The 39 components in field order (no wind flag and no extra values).
const std::vector<SRawVertexComponent>& RawVertexComponents();

// The kind whose word is exactly strWord; RAW_GEOMETRY_NONE when none is.
inline ERawGeometryKind RawGeometryKindOf(const std::string& strWord)
{
    return RawGeometryKindOf(strWord.c_str());
}

namespace VerdaxionExporter
{
// One geometry item of one material.
struct SGeometry
{
    SGeometry() = default;
    SGeometry(const SGeometry&) = default;
    SGeometry(SGeometry&&) noexcept = default;
    SGeometry& operator=(const SGeometry&) = default;
    SGeometry& operator=(SGeometry&&) noexcept = default;
    virtual ~SGeometry() = default;

    int32_t                 m_nKind = RAW_GEOMETRY_NONE;
    std::string             m_strGenerator;
    std::string             m_strNode;
    std::string             m_strParentNode;
    // The material's ID as the file states it.
    int32_t                 m_nMaterialID = -1;
    // Position in the tree's materials list.
    uint32_t                m_uiMaterialIndex = 0;
    std::vector<SRawVertex> m_vVertices;
    // Three per triangle.
    std::vector<uint32_t>   m_vIndices;
    // Four per quad.
    std::vector<uint32_t>   m_vQuadIndices;
};
} // namespace VerdaxionExporter
