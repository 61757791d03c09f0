#pragma once

#include "ZelBox.h"
#include "model/AmbientOcclusionSettings.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The sample points of one level of detail in gathering order, with their
// sums over the sample directions. Records are four floats: the bent-normal
// sum (x, y, z) and the count of directions that saw the point (w); after
// Normalise a unit bent normal and the occlusion value.
struct AmbientOcclusionPointSet
{
    std::vector<float> m_vPositions;    // 3 per point, world space
    std::vector<float> m_vNormals;      // 3 per point
    std::vector<uint8_t> m_vTwoSided;   // 1 per point: counts every direction
    std::vector<float> m_vCounted;      // directions the point faced
    std::vector<float> m_vAccumulated;  // 4 per point
    std::vector<float> m_vBlurred;      // 4 per point, empty unless blurred

    size_t GetCount() const { return m_vPositions.size() / 3; }
    // Zero counts and sums, one per gathered point.
    void ResetSums();
    // The sample counts of points nFirst on (nCount of them) seen from the
    // camera: a point facing it (or two-sided) counts the direction, and
    // when some of it passed the depth test the direction toward the camera
    // joins its bent normal.
    void AddQueryResults(const float afCamera[3], size_t nFirst, size_t nCount, const uint32_t* puiPassed);
    // Sums into results: the share of counted directions that saw the point,
    // limited near the bottom of the box, shifted by the global offset; the
    // bent normal at unit length (the point's normal when none saw it).
    void Normalise(const ZelBox& box, const AmbientOcclusionSettings& settings);
    // What the consumers receive.
    const std::vector<float>& GetResults() const { return m_vBlurred.empty() ? m_vAccumulated : m_vBlurred; }
};
