#pragma once

#include "node/NodeChildrenOcclusionPass.h"

class CLeafNode;

// A leaf's part in the ambient-occlusion bake, after its children's: mask
// bit 2 (4) takes facing leaves as seven samples around the card, bit 3 (8)
// other leaves one sample per level-0 vertex. The results go into level 0
// and are carried over to the other levels.
class LeafOcclusionPass : public NodeChildrenOcclusionPass
{
public:
    explicit LeafOcclusionPass(CLeafNode& node);

    void GatherOcclusionGeometry(int nLod, int nMask, std::vector<float>& positions, std::vector<float>& normals,
                                 std::vector<uint8_t>& twoSided) override;
    void ApplyOcclusion(int nLod, int nMask, const std::vector<float>& results, size_t& nIndex) override;
    // The node's four "Ambient Occlusion" values.
    void GetOcclusionParameters(float& fOffset, float& fContrast, float& fMinimum, float& fMaximum) const override;

private:
    // The samples one leaf gathers (and consumes) for the mask: 7, the level-0
    // vertex count or 0.
    size_t CountOcclusionSamples(int nMask) const;
    // Level 0's values into the other levels: copied where the geometry is
    // the same, blended by distance where it is not.
    void CarryOcclusionToLods();

    CLeafNode& m_node;
};
