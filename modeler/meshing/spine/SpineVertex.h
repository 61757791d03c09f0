#pragma once

#include "ZelMatrix3.h"
#include "ZelVector3.h"

#include <cstdint>
#include <vector>

// One point of a spine: the skeleton parts of a spine node and, per level of
// detail, the resampled spine of every part are vectors of these. Besides the
// point and its frame it carries what the meshing stages leave on it (radius,
// wind data, the ranges of its ring and frond-row vertices, texture V values)
// and the unit radial direction of each of its ring vertices.
//
// Copying follows the record's own rule: a copy takes every field except
// m_fFullRadius, m_fRestTexV and m_vGrowthVelocity (a copy-constructed point
// has them at their defaults; an assigned one keeps its own), and gets its
// own copy of the ring directions. Moving relocates the whole record.
struct SpineVertex
{
    SpineVertex();
    SpineVertex(const SpineVertex& other);
    SpineVertex(SpineVertex&& other) noexcept;
    SpineVertex& operator=(const SpineVertex& other);
    SpineVertex& operator=(SpineVertex&& other) noexcept;
    ~SpineVertex() = default;

    // Ring directions: m_nRingVertexCount unit vectors, or none.
    bool HasRingData() const { return !m_vRingData.empty(); }
    // m_nRingVertexCount becomes nCount (0 for a negative count) and the
    // ring directions nCount zero vectors.
    void AllocateRingData(int32_t nCount);
    // Releases the ring directions; m_nRingVertexCount stays.
    void FreeRingData();

    ZelVector3 m_vPosition;          // model space
    ZelMatrix3 m_mFrame;             // row 2 the spine direction, rows 0 and 1 the cross-section
    float m_fDistance = 0.0f;        // arc length from the spine's base
    float m_fPercent = 0.0f;         // arc length as a fraction of the spine
    float m_fGrowthScale = 1.0f;     // weight of the radial displacement here
    float m_fRadius = 0.0f;          // branch radius at this level of detail
    float m_fFullRadius = 0.0f;      // radius without growth; not copied
    float m_afWind[4] = {};
    int32_t m_nFirstRingVertex = -1; // in the part's branch skin
    int32_t m_nRingVertexCount = 0;
    int32_t m_nFrondFirstVertex = -1; // -1 when the frond row was dropped
    int32_t m_nFrondVertexCount = 0;
    float m_fRestTexV = 0.0f;        // base V before the growth pull; not copied
    float m_fTexV = 0.0f;
    float m_fDetailTexV = 0.0f;
    int32_t m_nFirstBandIndex = 0;   // first triangle index of the band starting here
    std::vector<ZelVector3> m_vRingData; // unit radial direction per ring vertex; owned
    ZelVector3 m_vGrowthVelocity;    // not copied
    bool m_bFrondRowDropped = false;

private:
    // Every field but the three that copies leave alone, and the ring data.
    void CopyFrom(const SpineVertex& other);
};
