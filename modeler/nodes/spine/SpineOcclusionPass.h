#pragma once

#include "node/NodeChildrenOcclusionPass.h"

class CSpineNode;

// A spine node's part in the ambient-occlusion bake: its sample points and
// their results, visited in the same order: children, then per part branch
// rings, cap border and cap rings, fronds.
class SpineOcclusionPass : public NodeChildrenOcclusionPass
{
public:
    explicit SpineOcclusionPass(CSpineNode& node);

    void GatherOcclusionGeometry(int nLod, int nMask, std::vector<float>& positions, std::vector<float>& normals,
                                 std::vector<uint8_t>& twoSided) override;
    void ApplyOcclusion(int nLod, int nMask, const std::vector<float>& results, size_t& nIndex) override;
    // The node's four "Ambient Occlusion" values.
    void GetOcclusionParameters(float& fOffset, float& fContrast, float& fMinimum, float& fMaximum) const override;

private:
    CSpineNode& m_node;
};
