/*
 * Holds one level of detail in memory: its bones, its spines and six lists of geometry items, one
 * per kind. The LOD geometry loader picks the list for each block through GeometryList, and the
 * geometry check visits the same lists in RAW_LOD_LIST_ORDER.
 */
#pragma once

#include "raw/RawGeometry.h"

#include <cstdint>
#include <string>
#include <vector>

struct SRawBone
{
    int32_t     m_nID = -1;
    int32_t     m_nParentID = -1;
    std::string m_strGenerator;
    std::string m_strNode;
    float       m_afStart[3] = {0.0f, 0.0f, 0.0f};
    float       m_afEnd[3] = {0.0f, 0.0f, 0.0f};
    float       m_fRadius = 0.0f;
    float       m_fMass = 0.0f;
    float       m_fMassWithChildren = 0.0f;
    bool        m_bBreakable = false;
};

// Fifteen floats without padding, so element k of RAW_SPINE_VERTEX_ELEMENTS belongs to byte 4k:
// "RightX" is element 6, at byte 24. A new field needs its name at the same position in that
// array.
struct SRawSpineVertex
{
    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_afUp[3] = {0.0f, 0.0f, 0.0f};
    float m_afRight[3] = {0.0f, 0.0f, 0.0f};
    float m_afOut[3] = {0.0f, 0.0f, 0.0f};
    float m_fCumulativeLength = 0.0f;
    float m_fCumulativePercent = 0.0f;
    float m_fRadius = 0.0f;
};

// The elements of a spine's "Vertices" in SRawSpineVertex field order, one
// float each.
const char* const RAW_SPINE_VERTEX_ELEMENTS[] = {"PositionX", "PositionY", "PositionZ", "UpX", "UpY",
                                                 "UpZ", "RightX", "RightY", "RightZ", "OutX",
                                                 "OutY", "OutZ", "CumulativeLength", "CumulativePercent", "Radius"};
// Compares 60 bytes with 15 names of 4 bytes each. This catches a missing or surplus name, but not
// two names in the wrong order.
static_assert(sizeof(SRawSpineVertex) == sizeof(RAW_SPINE_VERTEX_ELEMENTS) / sizeof(const char*) * sizeof(float),
              "one element per spine vertex field");

struct SRawSpine
{
    int32_t                      m_nID = -1;
    int32_t                      m_nParentID = -1;
    std::string                  m_strGenerator;
    std::string                  m_strNode;
    int32_t                      m_nMaterialID = -1;
    // The default of 0 is also a valid list position, so it does not show whether an index was
    // ever set.
    uint32_t                     m_uiMaterialIndex = 0;
    std::vector<SRawSpineVertex> m_vVertices;
};

// One level of detail of a raw tree.
struct SRawLod
{
    std::vector<SRawBone>                      m_vBones;
    std::vector<SRawSpine>                     m_vSpines;
    // A further geometry list also needs a case in GeometryList and an entry in
    // RAW_LOD_LIST_ORDER; without the latter, the loader would not clear it and the check would
    // pass over it.
    std::vector<VerdaxionExporter::SGeometry>  m_vBranches;
    std::vector<VerdaxionExporter::SGeometry>  m_vFronds;
    std::vector<VerdaxionExporter::SGeometry>  m_vCaps;
    std::vector<VerdaxionExporter::SGeometry>  m_vLeaves;
    std::vector<VerdaxionExporter::SGeometry>  m_vFacingLeaves;
    std::vector<VerdaxionExporter::SGeometry>  m_vMeshes;

    // The list that holds geometry of the kind (RAW_GEOMETRY_BRANCH ...
    // RAW_GEOMETRY_MESH); null for any other number.
    std::vector<VerdaxionExporter::SGeometry>* GeometryList(int32_t nKind);
    const std::vector<VerdaxionExporter::SGeometry>* GeometryList(int32_t nKind) const;
};

// The kinds in the order of the six lists of SRawLod.
const ERawGeometryKind RAW_LOD_LIST_ORDER[] = {RAW_GEOMETRY_BRANCH, RAW_GEOMETRY_FROND,       RAW_GEOMETRY_CAP,
                                               RAW_GEOMETRY_LEAF,   RAW_GEOMETRY_FACING_LEAF, RAW_GEOMETRY_MESH};
