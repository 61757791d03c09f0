#pragma once

#include <cstddef>

// One vertex of a node skin: 35 floats (140 bytes). The render batch uploads
// arrays of it unchanged with a stride of 140 bytes, so the member order is
// binding.
struct NodeSkinVertex
{
    float m_afPosition[3];           // 0-2, relative to the skin anchor when the skin says so
    float m_fAmbientOcclusion;       // 3, shading factor filled when copied for drawing
    float m_afTexCoord[2];           // 4-5, base texture coordinates
    float m_afWindNonBranch[2];      // 6-7, non-branch wind data X, Y
    float m_afTangent[3];            // 8-10
    float m_afBinormal[3];           // 11-13
    float m_afDetailTexCoord[2];     // 14-15
    float m_afBlendDetailTexCoord[2]; // 16-17, detail coordinates of the branch blend
    float m_afLodPosition[3];        // 18-20, position at the next lower level of detail
    float m_afBlendTexCoord[3];      // 21-23, W (23) is the blend weight, 1 = unblended
    float m_afWindBranch[4];         // 24-27, X and Z pack an integer part (value x 1000) and a fraction
    float m_afAnchor[3];             // 28-30, the vertex's own anchor
    float m_fWindNonBranchZ;         // 31, non-branch wind data Z
    float m_afNormal[3];             // 32-34, unit normal

    static constexpr int kNumFloats = 35;

    // Floats 3 and 31 are left unset; tangent (1,0,0), binormal (0,1,0),
    // normal (0,0,1), everything else 0.
    NodeSkinVertex();

    // Every float set: the defaults above with float 3 = 1, blend weight 1 and
    // float 31 = 1. (Also known as Clear.)
    void InitComplete();

    // Order for maps that weld vertices: float by float from 0 to 34, decided
    // at the first float where one is smaller; a NaN compares neither way.
    // (NodeSkinVertexLess.cpp)
    struct Less
    {
        bool operator()(const NodeSkinVertex& a, const NodeSkinVertex& b) const;
    };

    float* Floats() { return m_afPosition; }
    const float* Floats() const { return m_afPosition; }
};

static_assert(sizeof(NodeSkinVertex) == 140, "NodeSkinVertex is uploaded with a 140-byte stride");
static_assert(offsetof(NodeSkinVertex, m_afTexCoord) == 16, "layout");
static_assert(offsetof(NodeSkinVertex, m_afTangent) == 32, "layout");
static_assert(offsetof(NodeSkinVertex, m_afDetailTexCoord) == 56, "layout");
static_assert(offsetof(NodeSkinVertex, m_afLodPosition) == 72, "layout");
static_assert(offsetof(NodeSkinVertex, m_afBlendTexCoord) == 84, "layout");
static_assert(offsetof(NodeSkinVertex, m_afWindBranch) == 96, "layout");
static_assert(offsetof(NodeSkinVertex, m_afAnchor) == 112, "layout");
static_assert(offsetof(NodeSkinVertex, m_fWindNonBranchZ) == 124, "layout");
static_assert(offsetof(NodeSkinVertex, m_afNormal) == 128, "layout");
