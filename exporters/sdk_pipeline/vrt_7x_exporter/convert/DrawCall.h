#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Verdaxion
{

// Geometry kinds a draw call may hold (m_abGeometryKinds).
enum EGeometryKind
{
    GEOMETRY_KIND_BRANCHES = 0,
    GEOMETRY_KIND_FRONDS_AND_CAPS,
    GEOMETRY_KIND_LEAVES,
    GEOMETRY_KIND_FACING_LEAVES,
    GEOMETRY_KIND_RIGID_MESHES,
    GEOMETRY_KIND_COUNT
};

// One draw call of a run-time tree: per-vertex streams of one render state and
// a triangle list. Each stream is either empty or holds its property's
// component count of values for every vertex.
struct SDrawCall
{
    int                     m_nRenderStateIndex = -1;
    std::vector<float>      m_vPositions;                   // 3 per vertex
    std::vector<float>      m_vGeometryTypeHints;           // 1
    std::vector<float>      m_vLodPositions;                // 3
    std::vector<float>      m_vLeafCardCorners;             // 3
    std::vector<float>      m_vLeafCardLodScalars;          // 1
    std::vector<float>      m_vLeafCardSelfShadowOffsets;   // 1
    std::vector<float>      m_vNormals;                     // 3
    std::vector<float>      m_vTangents;                    // 3
    std::vector<float>      m_vAmbientOcclusions;           // 1
    std::vector<float>      m_vDiffuseTexCoords;            // 2
    std::vector<float>      m_vDetailTexCoords;             // 2
    std::vector<float>      m_vBranchSeamDiffuse;           // 3
    std::vector<float>      m_vBranchSeamDetail;            // 2
    std::vector<float>      m_vWindBranchData;              // 4
    std::vector<float>      m_vWindExtraData;               // 3
    std::vector<float>      m_vWindFlags;                   // 1
    std::vector<float>      m_vLeafAnchorPoints;            // 3
    std::vector<int32_t>    m_vBoneIDs;                     // 1
    std::vector<float>      m_vLightmapTexCoords;           // 2
    bool                    m_abGeometryKinds[GEOMETRY_KIND_COUNT] = { };
    std::vector<uint32_t>   m_vIndices;                     // triangle list
    bool                    m_b32BitIndices = false;        // an index exceeds 65535

    // The number of positions.
    int                         NumVertices(void) const;

    // The float stream of a vertex property (EVertexProperty); null for the
    // bone ids (integers) and for values that name no property.
    const std::vector<float>*   FloatStream(int nProperty) const;
    std::vector<float>*         FloatStream(int nProperty);
    // Number of values of a property's stream, float or integer.
    size_t                      StreamSize(int nProperty) const;
};

} // namespace Verdaxion
