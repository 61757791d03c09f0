#pragma once

#include "node/NodeChildrenOcclusionPass.h"

class CSubDivNode;

// A subdivision branch's part in the ambient-occlusion bake: the children's
// samples first, then (active nodes, mask bit 0) one sample per branch-skin
// vertex and per cap-skin vertex, each with its material's two-sidedness.
class SubDivOcclusionPass : public NodeChildrenOcclusionPass
{
public:
    explicit SubDivOcclusionPass(CSubDivNode& node);

    void GatherOcclusionGeometry(int nLod, int nMask, std::vector<float>& positions, std::vector<float>& normals,
                                 std::vector<uint8_t>& twoSided) override;
    void ApplyOcclusion(int nLod, int nMask, const std::vector<float>& results, size_t& nIndex) override;
    // The node's four "Ambient Occlusion" values.
    void GetOcclusionParameters(float& fOffset, float& fContrast, float& fMinimum, float& fMaximum) const override;

private:
    CSubDivNode& m_node;
};
