#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A node's part in the ambient-occlusion bake over the finished geometry of
// one level: the sample points it hands the bake, the results it takes back
// (four floats per sample, in the order it gathered them) and the values
// that shape the bake on its surfaces. Each implementation visits the
// node's subtree in one fixed order, the same for both walks.
class NodeOcclusionPass
{
public:
    virtual ~NodeOcclusionPass() = default;

    // Appends a position, a normal and a two-sided flag per sample.
    virtual void GatherOcclusionGeometry(int nLod, int nMask, std::vector<float>& positions,
                                         std::vector<float>& normals, std::vector<uint8_t>& twoSided) = 0;
    // Takes the results from nIndex on and advances it past them.
    virtual void ApplyOcclusion(int nLod, int nMask, const std::vector<float>& results, size_t& nIndex) = 0;
    virtual void GetOcclusionParameters(float& fOffset, float& fContrast, float& fMinimum, float& fMaximum) const = 0;
};
