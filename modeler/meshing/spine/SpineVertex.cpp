/*
 * Keeps the copy rule of a spine point in one place: both copy operations go through CopyFrom,
 * while the moves are memberwise and so carry the fields that copies leave out. The ring
 * directions are owned by the point, and their vector can be empty while the ring vertex count is
 * still set.
 */
#include "meshing/spine/SpineVertex.h"

#include <algorithm>
#include <utility>

SpineVertex::SpineVertex()
{
    m_mFrame.SetIdentity();
}

SpineVertex::SpineVertex(const SpineVertex& other) : SpineVertex()
{
    CopyFrom(other);
}

// Being noexcept matters: a growing std::vector would otherwise copy its points and lose the
// fields that copies skip.
SpineVertex::SpineVertex(SpineVertex&& other) noexcept = default;

SpineVertex& SpineVertex::operator=(const SpineVertex& other)
{
    // Self-assignment keeps the ring data: freeing first would copy from
    // what was just freed.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

SpineVertex& SpineVertex::operator=(SpineVertex&& other) noexcept = default;

void SpineVertex::CopyFrom(const SpineVertex& other)
{
    m_vPosition = other.m_vPosition;
    m_mFrame = other.m_mFrame;
    m_fDistance = other.m_fDistance;
    m_fPercent = other.m_fPercent;
    m_fGrowthScale = other.m_fGrowthScale;
    m_fRadius = other.m_fRadius;
    std::copy(other.m_afWind, other.m_afWind + 4, m_afWind);
    m_nFirstRingVertex = other.m_nFirstRingVertex;
    m_nRingVertexCount = other.m_nRingVertexCount;
    m_nFrondFirstVertex = other.m_nFrondFirstVertex;
    m_nFrondVertexCount = other.m_nFrondVertexCount;
    m_fTexV = other.m_fTexV;
    m_fDetailTexV = other.m_fDetailTexV;
    m_nFirstBandIndex = other.m_nFirstBandIndex;
    m_bFrondRowDropped = other.m_bFrondRowDropped;

    // A fresh copy of the source's m_nRingVertexCount directions, never more
    // than the source holds.
    std::vector<ZelVector3> ring;
    // A source whose directions were freed keeps its count, so the copy takes that count with no
    // directions; a count of 8 over 6 stored directions copies 6.
    if (other.HasRingData() && other.m_nRingVertexCount > 0)
    {
        const size_t nCount = std::min(other.m_vRingData.size(), static_cast<size_t>(other.m_nRingVertexCount));
        ring.assign(other.m_vRingData.begin(), other.m_vRingData.begin() + static_cast<std::ptrdiff_t>(nCount));
    }
    m_vRingData = std::move(ring);
}

void SpineVertex::AllocateRingData(int32_t nCount)
{
    m_nRingVertexCount = std::max<int32_t>(nCount, 0);
    std::vector<ZelVector3>(static_cast<size_t>(m_nRingVertexCount)).swap(m_vRingData);
}

void SpineVertex::FreeRingData()
{
    // Swapping with an empty temporary gives the memory back, which clear() would not.
    std::vector<ZelVector3>().swap(m_vRingData);
}
