#pragma once

#include "node/NodeChildrenOcclusionPass.h"

class CZoneNode;

// A zone's part in the ambient-occlusion bake, after its children's: with
// mask bit 3 (8) one sample per vertex of the level's mesh, when the mesh
// is in the model.
class ZoneOcclusionPass : public NodeChildrenOcclusionPass
{
public:
    explicit ZoneOcclusionPass(CZoneNode& node);

    void GatherOcclusionGeometry(int nLod, int nMask, std::vector<float>& positions, std::vector<float>& normals,
                                 std::vector<uint8_t>& twoSided) override;
    void ApplyOcclusion(int nLod, int nMask, const std::vector<float>& results, size_t& nIndex) override;
    // The node's four "Ambient Occlusion:" values.
    void GetOcclusionParameters(float& fOffset, float& fContrast, float& fMinimum, float& fMaximum) const override;

private:
    // The node takes part in the bake of a level.
    bool ContributesGeometry(int nLod) const;

    CZoneNode& m_node;
};
